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

// Works through the boxes in the order given. A box already in the wanted state runs no click
// rule, so callers cannot count on the rule to align its inputs.
void Check(std::initializer_list<CheckBox*> boxes, bool checked) {
  for (CheckBox* box : boxes) box->SetChecked(checked);
}

void Enable(std::initializer_list<Control*> controls, bool enabled) {
  for (Control* control : controls) control->SetEnabled(enabled);
}

// Changes the background alone; whether a control is enabled is set separately.
void Paint(std::initializer_list<Control*> controls, Colour colour) {
  for (Control* control : controls) control->SetColour(colour);
}

}  // namespace

// A list whose box was checked ends with the button-face background: that
// box's own rule runs last, when the box is unchecked.
void ResetToFactoryDefaults(core::OptionSet& o, const MainWindowControls& c) {
  o.downfile.SetChecked(true);
  o.continue_exist.SetChecked(false);
  o.downdir.SetChecked(false);
  o.include_subdirs.SetChecked(true);
  o.def_proxy.SetChecked(true);
  o.continue_exist.SetEnabled(true);
  // Checking include_subdirs just above may have run its rule, which makes the depth label and
  // recurse live. File mode needs them off, so these lines must come after it.
  o.include_subdirs.SetEnabled(false);
  c.depth_label.SetEnabled(false);
  o.recurse.SetEnabled(false);
  Paint({&o.recurse, &o.connects_number, &o.wait_time, &o.quote},
        Colour::clActiveBorder);
  o.num_of_saved_links.SetColour(Colour::clWindow);
  Paint({&o.proxy_passw, &o.http_passw, &o.proxy_login, &o.http_login,
         &o.name_user_agent, &o.string_only_types, &o.string_no_types,
         &o.file_with_links},
        Colour::clActiveBorder);
  o.download_folder.SetText(std::string(core::kCurrentFolderMarker));
  Check({&o.enable_http_passw, &o.enable_proxy_passw, &o.passive_connect,
         &o.no_local_links},
        false);
  Enable({&o.proxy_passw, &o.http_passw, &o.proxy_login, &o.http_login}, false);
  // The three counts get no Enable call here: when a box goes from checked to unchecked, its rule
  // greys the count beside it.
  Check({&o.user_connects_number, &o.user_wait_time, &o.user_quote}, false);
  o.no_local_subdirs.SetChecked(true);
  Check({&o.only_types, &o.no_types}, false);
  Enable({&o.only_types, &o.no_types, &o.string_only_types, &o.string_no_types},
         false);
  o.no_local_subdirs.SetEnabled(true);
  Check({&o.no_sitename_dirs, &o.always_create_dirs, &o.absolute_links_convert,
         &o.ignore_context_lenght, &o.user_agent},
        false);
  // Checking no_local_subdirs disables always_create_dirs through its rule. The reset state has
  // both enabled, so this has to follow that check.
  Enable({&o.always_create_dirs, &o.user_agent}, true);
  o.name_user_agent.SetEnabled(false);
  o.view_url_from_file.SetChecked(false);
  o.file_with_links.SetEnabled(false);
  Check({&o.save_options, &o.save_links, &o.save_window_pos}, true);
  // Repeats what the rules do on a change, for the case where save_options or save_links was
  // already checked and no rule ran.
  Enable({&o.save_window_pos, &o.num_of_saved_links}, true);
  Check({&o.show_hint, &o.run_wget_minimize}, true);
  o.save_log.SetChecked(false);
  Enable({&o.log_dir.wget, &o.log_dir.download_dir}, false);
  o.log_dir.download_dir.SetChecked(true);
  o.save_command.SetChecked(false);
  // Greyed outright, so the name ends disabled and grey even if save_command was already
  // unchecked.
  controls::Grey(o.commandstring_file);
}

}  // namespace korvel::ui
