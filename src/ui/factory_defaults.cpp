// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/factory_defaults.h"

#include <initializer_list>
#include <string>

#include "controls/choice.h"
#include "controls/switching.h"
#include "controls/text.h"
#include "core/option_values.h"

namespace korvel::ui {
namespace {

using controls::CheckBox;
using controls::Colour;
using controls::Control;
using controls::Form;
using controls::RadioButton;

class Steps {
 public:
  explicit Steps(Form& window) : window_(window) {}

  void Check(std::initializer_list<const char*> names, bool checked) {
    for (const char* name : names) {
      window_.Get<CheckBox>(name).SetChecked(checked);
    }
  }
  void Select(const char* name, bool selected) {
    window_.Get<RadioButton>(name).SetChecked(selected);
  }
  void Enable(std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names) named(name).SetEnabled(enabled);
  }
  void Paint(std::initializer_list<const char*> names, Colour colour) {
    for (const char* name : names) named(name).SetColour(colour);
  }
  Control& named(const char* name) { return window_.Get<Control>(name); }

 private:
  Form& window_;
};

}  // namespace

void ResetToFactoryDefaults(Form& window) {
  Steps s(window);
  s.Select("RadioButton1", true);
  s.Check({"CheckBox2"}, false);
  s.Select("RadioButton2", false);
  s.Check({"CheckBox1"}, true);
  s.Check({"CheckBox5"}, true);
  s.Enable({"CheckBox2"}, true);
  s.Enable({"CheckBox1"}, false);
  s.Enable({"Label3"}, false);
  s.Enable({"SpinEdit1"}, false);
  s.Paint({"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"},
          Colour::clActiveBorder);
  s.Paint({"SpinEdit5"}, Colour::clWindow);
  s.Paint({"MaskEdit1", "MaskEdit2", "Edit2", "Edit3", "Edit4", "Edit5",
           "Edit6", "ComboBox2"},
          Colour::clActiveBorder);
  window.Get<controls::ComboBox>("ComboBox1")
      .SetText(std::string(core::kCurrentFolderMarker));
  s.Check({"CheckBox13", "CheckBox10", "CheckBox18", "CheckBox19"}, false);
  s.Enable({"MaskEdit1", "MaskEdit2", "Edit2", "Edit3"}, false);
  s.Check({"CheckBox3", "CheckBox4", "CheckBox6"}, false);
  s.Check({"CheckBox7"}, true);
  s.Check({"CheckBox11", "CheckBox15"}, false);
  s.Enable({"CheckBox11", "CheckBox15", "Edit5", "Edit6"}, false);
  s.Enable({"CheckBox7"}, true);
  s.Check({"CheckBox8", "CheckBox9", "CheckBox12", "CheckBox16", "CheckBox14"},
          false);
  s.Enable({"CheckBox9", "CheckBox14"}, true);
  s.Enable({"Edit4"}, false);
  s.Check({"CheckBox17"}, false);
  s.Enable({"ComboBox2"}, false);
  s.Check({"CheckBox20", "CheckBox21", "CheckBox22"}, true);
  s.Enable({"CheckBox22", "SpinEdit5"}, true);
  s.Check({"CheckBox23", "CheckBox26"}, true);
  s.Check({"CheckBox24"}, false);
  s.Enable({"RadioButton3", "RadioButton4"}, false);
  s.Select("RadioButton4", true);
  s.Check({"CheckBox25"}, false);
  controls::Grey(s.named("Edit1"));
}

}  // namespace korvel::ui
