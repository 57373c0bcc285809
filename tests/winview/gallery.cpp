// SPDX-License-Identifier: GPL-3.0-or-later
// Shows forms of the model with the Win32 renderer, to look at them under
// Wine: `gallery kinds` (the default) a window with every kind of control,
// `gallery main` the main window, `gallery about` the about box. The window
// of each closes the program.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/lists.h"
#include "controls/notebook.h"
#include "controls/spin_edit.h"
#include "controls/switching.h"
#include "controls/text.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "winview/form_window.h"
#include "winview/message_loop.h"

namespace {

using korvel::controls::Button;
using korvel::controls::CheckBox;
using korvel::controls::Colour;
using korvel::controls::ComboBox;
using korvel::controls::Container;
using korvel::controls::Control;
using korvel::controls::DriveList;
using korvel::controls::Edit;
using korvel::controls::FolderList;
using korvel::controls::Font;
using korvel::controls::Form;
using korvel::controls::Image;
using korvel::controls::Kind;
using korvel::controls::Label;
using korvel::controls::MenuItem;
using korvel::controls::Page;
using korvel::controls::Place;
using korvel::controls::RadioButton;
using korvel::controls::SpinEdit;
using korvel::controls::TabbedNotebook;
using korvel::controls::TextColour;

// Adds a control, places it and sets its caption, then returns it as its own type so that the
// caller can go on with setters in the same statement. The extra arguments go to the constructor
// after name and parent: a Kind for buttons and containers, a range for a spin box. They come
// after the caption, so a caller that passes any must write the caption out, even as "".
template <class T, class... Extra>
T& Put(Form& form, const char* name, Control* parent, Place place,
       const char* caption = "", Extra... extra) {
  T& control = form.Add<T>(name, parent, extra...);
  control.SetPlace(place);
  control.SetCaption(caption);
  return control;
}

// A window with one control of every kind the renderer draws.
void BuildKinds(Form& form) {
  // Held in a variable, so that it lasts until the function returns and covers all the building
  // below.
  const Form::DesignScope design(form);
  form.SetCaption("Галерея элементов");
  // Left, top, width and height; MoveTo below takes the top first.
  form.SetPlace({0, 0, 427, 300});
  form.MoveTo(20, 20);

  // Menu entries nest through their parent, the bar holding "Файл" and that holding "Выход". They
  // have no place of their own, hence the empty braces.
  auto& menu = form.Add<Container>("MainMenu1", nullptr, Kind::kMainMenu);
  auto& file = Put<MenuItem>(form, "mnu_File", &menu, {}, "Файл");
  // Keeps a reference to the form, which therefore has to outlive its menu. Closing it is what
  // lets the program end.
  Put<MenuItem>(form, "mnu_Exit", &file, {}, "Выход").SetOnClick([&form] {
    form.Close();
  });
  Put<MenuItem>(form, "mnu_Help", &menu, {}, "Справка");

  // Takes the form's width of 427 but for a pixel on each side and ends at 193, which leaves the
  // strip from 200 down for the controls that stand on the form itself.
  auto& notebook =
      Put<TabbedNotebook>(form, "TabbedNotebook1", nullptr, {1, 0, 425, 193});
  notebook.SetFont(Font{.name = "MS Sans Serif",
                        .height = 11,
                        .colour = TextColour::kButtonText});
  notebook.SetTabOrder(0);
  const char* captions[] = {"Главная", "HTTP, FTP", "Дополнительно",
                            "Для маньяков", "Управление"};
  // Kept by number, because the controls further down are put on their pages by it.
  Page* pages[5];
  for (int i = 0; i < 5; ++i) {
    pages[i] = &Put<Page>(form, ("TabPage" + std::to_string(i + 1)).c_str(),
                          &notebook, {}, captions[i]);
    // The pages take the default font and not the one just given to the notebook.
    pages[i]->SetFont(Font{});
  }

  // Places are counted from the parent: the radio button at 8, 20 in this box at 8, 9 stands at
  // 16, 29 on the page. Tab orders start again from 0 inside the box as well.
  auto& group = Put<Container>(form, "GroupBox1", pages[0], {8, 9, 257, 104},
                               "Закачать", Kind::kGroupBox);
  group.SetTabOrder(0);
  auto& file_mode =
      Put<RadioButton>(form, "RadioButton1", &group, {8, 20, 57, 17}, "Файл");
  file_mode.SetFont(Font{.bold = true});
  file_mode.SetChecked(true);
  file_mode.SetTabOrder(0);
  auto& folder_mode =
      Put<RadioButton>(form, "RadioButton2", &group, {8, 44, 57, 17}, "Папку");
  folder_mode.SetFont(Font{.bold = true});
  folder_mode.SetTabOrder(1);
  auto& resume = Put<CheckBox>(form, "CheckBox2", &group, {72, 20, 177, 17},
                               "Докачать существующий");
  resume.SetTabOrder(2);
  auto& subfolders = Put<CheckBox>(form, "CheckBox1", &group, {72, 44, 121, 17},
                                   "С подкаталогами");
  // Checked and disabled at once, a pair of states that has its own look.
  subfolders.SetChecked(true);
  subfolders.SetEnabled(false);
  Put<Label>(form, "Label3", &group, {20, 74, 135, 16}, "Уровень вложенности ")
      .SetEnabled(false);
  // The empty caption is written out only to reach the range of 1 to 100 behind it. The value 5
  // lies inside that range.
  auto& level =
      Put<SpinEdit>(form, "SpinEdit1", &group, {184, 68, 49, 23}, "", 1, 100);
  level.SetValue(5);
  level.SetFont(Font{.height = 11, .bold = true});
  korvel::controls::Grey(level);
  level.SetTabOrder(3);

  auto& proxy = Put<CheckBox>(form, "CheckBox5", pages[0], {276, 21, 133, 20},
                              "Параметры прокси");
  proxy.SetChecked(true);
  // Two lines, to see that the hint breaks where the text does.
  proxy.SetHint(
      "Отключение этого значка заставит WGet НИКОГДА\r\n"
      "не использовать прокси (НЕ рекомендуется).");
  proxy.SetTabOrder(1);
  Put<Label>(form, "Label4", pages[0], {303, 41, 86, 16}, "по умолчанию");
  Put<Button>(form, "Button1", pages[0], {279, 79, 130, 26}, "По умолчанию",
              Kind::kPushButton)
      .SetTabOrder(2);
  Put<Label>(form, "Label2", pages[0], {7, 133, 51, 16}, "В папку ");
  auto& folder = Put<ComboBox>(form, "ComboBox1", pages[0], {64, 129, 313, 24});
  // The text is not one of the items in the list, which a box with an editable line may show.
  folder.SetText("[текущая]");
  folder.SetItems({"C:\\Загрузки", "D:\\"});
  folder.SetTabOrder(3);
  auto& browse = Put<Button>(form, "Button4", pages[0], {380, 128, 28, 24},
                             "...", Kind::kPushButton);
  browse.SetFont(Font{.bold = true});
  browse.SetTabOrder(4);

  auto& login_group =
      Put<Container>(form, "GroupBox4", pages[1], {3, 0, 406, 52},
                     "Вход на HTTP", Kind::kGroupBox);
  Put<CheckBox>(form, "CheckBox13", &login_group, {9, 25, 144, 17},
                "    Логин/пароль");
  auto& login = Put<Edit>(form, "Edit3", &login_group, {177, 21, 109, 20});
  login.SetText("anonimous");
  // The same type as the login field; the Kind passed after the empty caption makes it a password
  // field.
  auto& password = Put<Edit>(form, "MaskEdit2", &login_group,
                             {289, 21, 109, 20}, "", Kind::kPasswordEdit);
  password.SetText("user@example.org");

  auto& types = Put<Edit>(form, "Edit5", pages[2], {284, 42, 116, 22});
  types.SetText("html,jpg,gif");
  korvel::controls::GreyAsButtonFace(types);
  auto& panel = Put<Container>(form, "Panel1", pages[2], {8, 8, 200, 120}, "",
                               Kind::kPanel);
  Put<Image>(form, "ProgramIcon", &panel, {24, 16, 32, 32}).SetPicture("icon");
  // The look of a link comes from its font, blue and underlined, and the address from SetLink, so
  // the two have to be given separately.
  auto& link = Put<Label>(form, "Label6", &panel, {20, 70, 150, 15},
                          "korvel.example.org");
  link.SetFont(Font{.name = "Times New Roman",
                    .height = 13,
                    .italic = true,
                    .underline = true,
                    .colour = TextColour::kBlue});
  link.SetLink("https://korvel.example.org/");
  auto& title = Put<Label>(form, "ProductName", &panel, {70, 20, 120, 23},
                           "Korvel v.1.0b");
  title.SetFont(Font{.name = "Comic Sans MS",
                     .height = 16,
                     .bold = true,
                     .colour = TextColour::kNavy});

  auto& folders =
      Put<FolderList>(form, "DirectoryListBox1", pages[3], {8, 5, 169, 120});
  // Each row has the name shown, the full path, its depth and a flag. The depth grows with the
  // path: 0 for the drive, 1 for the folder in it, 2 for the two folders inside that one.
  folders.SetItems({{"C:\\", "C:\\", 0, true},
                    {"Загрузки", "C:\\Загрузки", 1, true},
                    {"музыка", "C:\\Загрузки\\музыка", 2, false},
                    {"фото", "C:\\Загрузки\\фото", 2, false}},
                   1);
  auto& drives =
      Put<DriveList>(form, "DriveComboBox1", pages[3], {190, 5, 170, 22});
  drives.SetFont(Font{.name = "MS Sans Serif", .height = 13});
  drives.SetItems({"c: [system]", "d: [data]"});
  // Picks by position from the items just set, so it comes after them: 0 is "c: [system]".
  drives.SetSelected(0);
  Put<Button>(form, "OKButton", pages[3], {190, 40, 77, 27}, "Принять",
              Kind::kBitBtn)
      .SetPicture("ok");
  Put<Button>(form, "CancelButton", pages[3], {275, 40, 75, 27}, "Отмена",
              Kind::kBitBtn)
      .SetPicture("cancel");

  // From here on the parent is null: these controls stand on the form, below the notebook, and
  // stay in view whichever page is open.
  Put<Label>(form, "Label1", nullptr, {5, 203, 31, 19}, "URL:")
      .SetFont(Font{.name = "Comic Sans MS", .height = 13, .bold = true});
  auto& url = Put<ComboBox>(form, "UrlEdit", nullptr, {42, 200, 354, 24});
  url.SetText("http://");
  url.SetHint("Адрес файла для скачивания");
  // The tab order on the form does not follow the order of these calls: the notebook is 0,
  // btn_Start 1, this box 2, the paste button 3 and the live edit 4.
  url.SetTabOrder(2);
  auto& paste = Put<Button>(form, "BitBtn1", nullptr, {398, 200, 27, 24}, "",
                            Kind::kBitBtn);
  paste.SetPicture("paste");
  paste.SetHint("Вставить из буфера");
  paste.SetTabOrder(3);
  // The same picture as the button above but disabled, so that the two can be compared.
  auto& disabled_paste = Put<Button>(form, "BitBtn2", nullptr,
                                     {398, 260, 27, 24}, "", Kind::kBitBtn);
  disabled_paste.SetPicture("paste");
  disabled_paste.SetEnabled(false);
  // Only 8 high, it ends at 238, exactly where the speed button of the same width begins. This one
  // has a place in the tab order; the speed buttons are given none.
  Put<Button>(form, "btn_Start", nullptr, {2, 230, 142, 8}, "",
              Kind::kPushButton)
      .SetTabOrder(1);
  Put<Button>(form, "SpeedButton1", nullptr, {2, 238, 142, 17}, "Старт",
              Kind::kSpeedButton);
  Put<Button>(form, "SpeedButton3", nullptr, {286, 238, 140, 17}, "Закрыть",
              Kind::kSpeedButton)
      .SetOnClick([&form] { form.Close(); });
  // Greyed and live edits stand side by side on one line, so that their backgrounds can be
  // compared.
  auto& greyed = Put<Edit>(form, "Edit1", nullptr, {2, 262, 120, 22});
  greyed.SetText("option.log");
  korvel::controls::Grey(greyed);
  auto& live = Put<Edit>(form, "Edit2", nullptr, {130, 262, 120, 22});
  live.SetText("живое поле");
  live.SetTabOrder(4);
}

}  // namespace

// Picks one form, builds a window on it and runs until that form is hidden. The three forms are
// reached through one pointer, so the last lines are the same for all.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  // For a program with this entry point the command line comes without the program's name. It is
  // compared whole, so an empty line or any other word shows the kinds.
  const std::wstring shown = command_line;
  // Both owners stand outside the branches and before the window, so the form they hold outlives
  // the window built on it.
  std::unique_ptr<korvel::ui::MainWindow> main_window;
  std::unique_ptr<korvel::ui::AboutBox> about_box;
  Form kinds("Gallery");
  Form* form = &kinds;
  if (shown == L"main") {
    main_window = std::make_unique<korvel::ui::MainWindow>();
    form = &main_window->form();
    form->MoveTo(127, 197);
  } else if (shown == L"about") {
    // The callback does nothing, so a click on a link in the box opens no address.
    about_box =
        std::make_unique<korvel::ui::AboutBox>([](const std::string&) {});
    form = &about_box->form();
  } else {
    BuildKinds(kinds);
  }
  // Made only after the chosen form is complete, and shown before the loop starts, which waits for
  // the form to be hidden.
  korvel::winview::FormWindow window(*form);
  form->Show();
  return korvel::winview::RunUntilHidden(*form);
}
