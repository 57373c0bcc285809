// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_form.h"

#include "controls/notebook.h"
#include "controls/switching.h"

namespace korvel::testing {

using controls::Container;
using controls::Control;
using controls::Kind;

// Builds the demo window from the top down, since a control needs its parent to exist: menu,
// notebook with two pages, the first page's controls, a password box on the second, then the
// controls below the notebook. The pointers it returns refer to controls made by the form. The
// click handlers keep a reference to `runs`, so the vector must outlive them.
DemoControls LayOutDemoForm(controls::Form& form,
                            std::vector<std::string>& runs) {
  DemoControls demo;
  // The handler looks the name up when it runs, and holds the control by reference, not the
  // short-lived lambda parameter itself.
  const auto record = [&runs](Control& control) {
    control.SetOnClick([&runs, &control] { runs.push_back(control.name()); });
  };

  form.SetCaption("Demo & window");
  form.SetPlace({0, 0, 320, 220});
  form.MoveTo(40, 50);

  auto& menu = form.Add<Container>("MainMenu1", nullptr, Kind::kMainMenu);
  auto& file = form.Add<controls::MenuItem>("mnu_File", &menu);
  file.SetCaption("Файл");
  auto& save = form.Add<controls::MenuItem>("mnu_Save", &file);
  save.SetCaption("Save & go");
  record(save);

  auto& notebook =
      form.Add<controls::TabbedNotebook>("TabbedNotebook1", nullptr);
  notebook.SetPlace({1, 0, 318, 150});
  notebook.SetTabOrder(0);
  auto& page1 = form.Add<controls::Page>("TabPage1", &notebook);
  page1.SetCaption("Главная");
  auto& page2 = form.Add<controls::Page>("TabPage2", &notebook);
  page2.SetCaption("HTTP, FTP");

  auto& group = form.Add<Container>("GroupBox1", &page1, Kind::kGroupBox);
  group.SetPlace({8, 4, 150, 90});
  group.SetCaption("Закачать");
  group.SetTabOrder(1);
  demo.radio1 = &form.Add<controls::RadioButton>("RadioButton1", &group);
  demo.radio1->SetPlace({8, 20, 60, 17});
  demo.radio1->SetCaption("Файл");
  demo.radio1->SetChecked(true);
  // The tab order runs against the order of creation: the first radio button has 1 and the second
  // 0. A renderer that simply followed creation would be found out.
  demo.radio1->SetTabOrder(1);
  demo.radio2 = &form.Add<controls::RadioButton>("RadioButton2", &group);
  demo.radio2->SetPlace({8, 44, 60, 17});
  demo.radio2->SetCaption("Папку");
  demo.radio2->SetTabOrder(0);
  record(*demo.radio1);
  record(*demo.radio2);

  demo.box = &form.Add<controls::CheckBox>("CheckBox1", &page1);
  demo.box->SetPlace({170, 10, 120, 17});
  demo.box->SetCaption("Квота, Кб");
  demo.box->SetTabOrder(0);
  demo.spin = &form.Add<controls::SpinEdit>("SpinEdit1", &page1, 1, 1000);
  demo.spin->SetPlace({170, 40, 50, 23});
  demo.spin->SetValue(300);
  demo.spin->SetTabOrder(2);
  // Starts greyed, the same state the handler below gives the spin box when the check box is off.
  controls::Grey(*demo.spin);
  // The pointers are copied into the handler, because `demo` is a local that is gone once the
  // function returns. The handler records the name itself, as `record` would set a handler of its
  // own.
  demo.box->SetOnClick([&runs, box = demo.box, spin = demo.spin] {
    runs.push_back("CheckBox1");
    if (box->checked()) {
      controls::MakeLive(*spin);
    } else {
      controls::Grey(*spin);
    }
  });
  auto& label = form.Add<controls::Label>("Label4", &page1);
  label.SetPlace({170, 70, 90, 16});
  label.SetCaption("по умолчанию");
  label.SetHint("first line\r\nsecond line");
  label.SetOwnHintSwitch(true);
  record(label);
  auto& link = form.Add<controls::Label>("Label2", &page1);
  link.SetPlace({170, 90, 90, 16});
  link.SetCaption("example.org");
  link.SetLink("http://example.org/");

  auto& password =
      form.Add<controls::Edit>("MaskEdit1", &page2, Kind::kPasswordEdit);
  password.SetPlace({10, 10, 100, 20});
  password.SetText("user@example.org");
  password.SetTabOrder(0);

  demo.combo = &form.Add<controls::ComboBox>("UrlEdit", nullptr);
  demo.combo->SetPlace({40, 155, 240, 24});
  demo.combo->SetText("http://");
  demo.combo->SetItems({"http://one/", "http://two/"});
  demo.combo->SetHint("Адрес файла для скачивания");
  demo.combo->SetTabOrder(2);
  auto& paste = form.Add<controls::Button>("BitBtn1", nullptr, Kind::kBitBtn);
  paste.SetPlace({285, 155, 27, 24});
  paste.SetPicture("paste");
  paste.SetTabOrder(3);
  auto& bar =
      form.Add<controls::Button>("btn_Start", nullptr, Kind::kPushButton);
  bar.SetPlace({2, 185, 140, 8});
  // Among the controls without a parent the tab order is notebook 0, this bar 1, combo box 2 and
  // paste button 3, although the bar is made after the other three.
  bar.SetTabOrder(1);
  record(bar);
  auto& flat =
      form.Add<controls::Button>("SpeedButton1", nullptr, Kind::kSpeedButton);
  flat.SetPlace({2, 193, 140, 17});
  flat.SetCaption("Старт");
  record(flat);
  return demo;
}

}  // namespace korvel::testing
