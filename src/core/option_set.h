// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the main window. Each field is named after its settings key
// and is the present state of one control: nothing else holds a copy. The
// fields are the rows of option_fields.h.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "core/option_fields.h"
#include "core/option_values.h"

namespace korvel::core {

// The kinds of the rows, as the program looks them up at run time.
enum class FieldKind {
  kFlag,
  kChoice,
  kNumber,
  kText,
  kPassword,
  kTextList,
  kLogDir,
  kEdge,
  kAvailable,
};

// One row of option_fields.h.
struct OptionField {
  Field id;
  std::string_view name;  // "ignore_context_lenght"
  FieldKind kind;
  std::string_view key;  // "ignore_context-lenght"; empty when not stored
  Stored stored;
  Shown control;
  std::string_view design;  // "1" or "0", a number, a text or a word
};

// The rows, in the order of the option pages.
std::span<const OptionField> OptionFields();
const OptionField& FieldRow(Field field);
const OptionField* FindFieldByKey(std::string_view key);

// `log_dir`: "wget" while its first button is on, "downloaddir" otherwise.
struct LogDirChoice {
  controls::RadioButton& wget;          // RadioButton3
  controls::RadioButton& download_dir;  // RadioButton4
  LogDir Value() const {
    return wget.checked() ? LogDir::kWget : LogDir::kDownloadDir;
  }
};

// `top` and `left`: an edge of the main window itself.
struct WindowEdge {
  controls::Form& window;
  bool is_top;
  int Value() const { return is_top ? window.top() : window.left(); }
  void Set(int value) const;
};

// Whether a control is enabled, which the composer asks of the two
// file-type boxes.
struct Availability {
  const controls::Control& control;
  bool Value() const { return control.enabled(); }
};

// The handle of each kind of field in the option set.
namespace handle_of {
using Flag = controls::CheckBox&;
using Choice = controls::RadioButton&;
using Number = controls::SpinEdit&;
using Text = controls::Edit&;
using Password = controls::Edit&;
using TextList = controls::ComboBox&;
using LogDir = LogDirChoice;
using Edge = WindowEdge;
using Available = Availability;
}  // namespace handle_of

// A field's handle, whatever its kind.
using FieldHandle =
    std::variant<controls::CheckBox*, controls::RadioButton*,
                 controls::SpinEdit*, controls::Edit*, controls::ComboBox*,
                 LogDirChoice*, WindowEdge*, Availability*>;

class OptionSet {
 public:
  // Creates the option controls in the window, each with its name and
  // design value, and the group boxes that make the radio buttons choices.
  // No handler runs.
  explicit OptionSet(controls::Form& window);

  OptionSet(const OptionSet&) = delete;
  OptionSet& operator=(const OptionSet&) = delete;

  // The values as they are now, for the composer.
  OptionValues Snapshot() const;

  FieldHandle HandleOf(Field field);

  controls::Form& window;

  // One member per row, named after its field: the control that shows it
  // (`controls::CheckBox& only_types`) or a handle of its own kind
  // (`LogDirChoice log_dir`, `WindowEdge top`).
#define KORVEL_HANDLE_MEMBER(kind, field, ...) handle_of::kind field;
  KORVEL_OPTION_FIELDS(KORVEL_HANDLE_MEMBER)
#undef KORVEL_HANDLE_MEMBER
};

}  // namespace korvel::core
