// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interlocks.h"

#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/switching.h"

namespace korvel::ui {
namespace {

using controls::CheckBox;
using controls::Control;
using controls::Form;
using controls::RadioButton;

Control& Named(Form& window, const char* name) {
  return window.Get<Control>(name);
}

// "Файл": the single-file options on, the folder options off.
void AttachFileModeRule(Form& window) {
  window.Get<RadioButton>("RadioButton1").SetOnClick([&window] {
    Named(window, "CheckBox2").SetEnabled(true);
    Named(window, "CheckBox1").SetEnabled(false);
    Named(window, "Label3").SetEnabled(false);
    controls::Grey(Named(window, "SpinEdit1"));
    Named(window, "CheckBox11").SetEnabled(false);
    Named(window, "CheckBox15").SetEnabled(false);
    controls::Grey(Named(window, "Edit5"));
    controls::Grey(Named(window, "Edit6"));
  });
}

// "Папку": the folder options on, each input live while its box is checked.
void AttachFolderModeRule(Form& window) {
  window.Get<RadioButton>("RadioButton2").SetOnClick([&window] {
    Named(window, "CheckBox2").SetEnabled(false);
    Named(window, "CheckBox1").SetEnabled(true);
    if (window.Get<CheckBox>("CheckBox1").checked()) {
      Named(window, "Label3").SetEnabled(true);
      controls::MakeLive(Named(window, "SpinEdit1"));
    }
    Named(window, "CheckBox11").SetEnabled(true);
    Named(window, "CheckBox15").SetEnabled(true);
    if (window.Get<CheckBox>("CheckBox11").checked()) {
      controls::MakeLive(Named(window, "Edit5"));
    }
    if (window.Get<CheckBox>("CheckBox15").checked()) {
      controls::MakeLive(Named(window, "Edit6"));
    }
  });
}

// Inputs that are live while their check box is checked, greyed otherwise,
// in the order given. A label has no background: it is only enabled.
struct TiedInputs {
  const char* box;
  std::vector<const char*> inputs;
};

void AlignInputs(Form& window, const TiedInputs& tie) {
  const bool on = window.Get<CheckBox>(tie.box).checked();
  for (const char* name : tie.inputs) {
    Control& input = Named(window, name);
    if (input.kind() == controls::Kind::kLabel) {
      input.SetEnabled(on);
    } else if (on) {
      controls::MakeLive(input);
    } else {
      controls::Grey(input);
    }
  }
}

void AttachTiedInputRules(Form& window) {
  static const std::vector<TiedInputs> kTies = {
      {"CheckBox1", {"Label3", "SpinEdit1"}},
      {"CheckBox3", {"SpinEdit2"}},
      {"CheckBox4", {"SpinEdit3"}},
      {"CheckBox6", {"SpinEdit4"}},
      {"CheckBox13", {"Edit3", "MaskEdit2"}},
      {"CheckBox10", {"Edit2", "MaskEdit1"}},
      {"CheckBox14", {"Edit4"}},
      {"CheckBox17", {"ComboBox2"}},
      {"CheckBox21", {"SpinEdit5"}},
      {"CheckBox25", {"Edit1"}},
  };
  for (const TiedInputs& tie : kTies) {
    window.Get<CheckBox>(tie.box).SetOnClick(
        [&window, &tie] { AlignInputs(window, tie); });
  }
  // "комм. строку" completes the caption of CheckBox25 and aligns its input
  // with it on every click, without toggling it.
  window.Get<controls::Label>("Label5").SetOnClick(
      [&window] { AlignInputs(window, kTies.back()); });
}

// Controls that a check box only enables or disables, without colour.
struct Switches {
  const char* box;
  std::vector<const char*> controls;
  bool enabled_when_checked;
};

void AttachSwitchRules(Form& window) {
  static const std::vector<Switches> kSwitches = {
      {"CheckBox20", {"CheckBox22"}, true},
      {"CheckBox24", {"RadioButton3", "RadioButton4"}, true},
      {"CheckBox7", {"CheckBox9"}, false},
      {"CheckBox9", {"CheckBox7"}, false},
  };
  for (const Switches& row : kSwitches) {
    window.Get<CheckBox>(row.box).SetOnClick([&window, &row] {
      const bool checked = window.Get<CheckBox>(row.box).checked();
      for (const char* name : row.controls) {
        Named(window, name).SetEnabled(checked == row.enabled_when_checked);
      }
    });
  }
}

// The two file-type lists exclude each other; their own boxes grey them
// with the button-face background.
void AttachTypeListRule(Form& window, const char* box, const char* list,
                        const char* other_box, const char* other_list) {
  window.Get<CheckBox>(box).SetOnClick(
      [&window, box, list, other_box, other_list] {
        if (window.Get<CheckBox>(box).checked()) {
          controls::MakeLive(Named(window, list));
          window.Get<CheckBox>(other_box).SetChecked(false);
          controls::GreyAsButtonFace(Named(window, other_list));
        } else {
          controls::GreyAsButtonFace(Named(window, list));
        }
      });
}

void AttachHintRule(Form& window) {
  window.Get<CheckBox>("CheckBox23").SetOnClick([&window] {
    window.SetShowHint(window.Get<CheckBox>("CheckBox23").checked());
  });
}

}  // namespace

void AttachClickRules(Form& window) {
  AttachFileModeRule(window);
  AttachFolderModeRule(window);
  AttachTiedInputRules(window);
  AttachSwitchRules(window);
  AttachTypeListRule(window, "CheckBox11", "Edit5", "CheckBox15", "Edit6");
  AttachTypeListRule(window, "CheckBox15", "Edit6", "CheckBox11", "Edit5");
  AttachHintRule(window);
}

}  // namespace korvel::ui
