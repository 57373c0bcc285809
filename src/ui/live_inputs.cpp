// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/live_inputs.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

#include "controls/notebook.h"
#include "controls/switching.h"
#include "core/compose.h"
#include "ui/messages.h"

namespace korvel::ui {
namespace {

using controls::CheckBox;
using controls::Control;
using core::Field;

void Align(Control& input, bool live) {
  if (input.kind() == controls::Kind::kLabel) {
    input.SetEnabled(live);
  } else if (live) {
    controls::MakeLive(input);
  } else {
    controls::Grey(input);
  }
}

// The switches whose line in korvel.ini repeats the switch's own rule in
// one state, also when the line leaves the state as it was: the inputs of
// a login, a count or a user agent come alive for 1, and the window's
// position, the URL history's size and the hints switch off for 0.
struct RepeatedRule {
  Field field;
  bool on;
};
constexpr RepeatedRule kRepeatedRules[] = {
    {Field::save_options, false},      {Field::save_links, false},
    {Field::show_hint, false},         {Field::enable_http_passw, true},
    {Field::enable_proxy_passw, true}, {Field::user_connects_number, true},
    {Field::user_wait_time, true},     {Field::user_quote, true},
    {Field::no_local_subdirs, true},   {Field::always_create_dirs, true},
    {Field::view_url_from_file, true}, {Field::user_agent, true},
};

}  // namespace

std::vector<LiveInputs::Tie> LiveInputs::TiesOf(core::OptionSet& o,
                                                const MainWindowControls& c) {
  return {
      {o.include_subdirs, {&c.depth_label, &o.recurse}},
      {o.user_connects_number, {&o.connects_number}},
      {o.user_wait_time, {&o.wait_time}},
      {o.user_quote, {&o.quote}},
      {o.enable_http_passw, {&o.http_login, &o.http_passw}},
      {o.enable_proxy_passw, {&o.proxy_login, &o.proxy_passw}},
      {o.user_agent, {&o.name_user_agent}},
      {o.view_url_from_file, {&o.file_with_links}},
      {o.save_links, {&o.num_of_saved_links}},
      {o.save_command, {&o.commandstring_file}},
  };
}

std::vector<LiveInputs::Switch> LiveInputs::SwitchesOf(core::OptionSet& o) {
  return {
      {o.save_options, {&o.save_window_pos}, true},
      {o.save_log, {&o.log_dir.wget, &o.log_dir.download_dir}, true},
      {o.no_local_subdirs, {&o.always_create_dirs}, false},
      {o.always_create_dirs, {&o.no_local_subdirs}, false},
  };
}

LiveInputs::LiveInputs(core::OptionSet& options,
                       const MainWindowControls& controls)
    : options_(options),
      controls_(controls),
      ties_(TiesOf(options, controls)),
      switches_(SwitchesOf(options)) {
  ApplyDesignState();
  core::OptionSet& o = options_;
  Attach(o.downfile, [this] { ChooseFileMode(); });
  Attach(o.downdir,
         [this] { OpenFolderOptions(TypeLists::kWhoseBoxIsChecked); });
  for (const Tie& tie : ties_) {
    Attach(tie.box, [&tie] {
      for (Control* input : tie.inputs) Align(*input, tie.box.checked());
    });
  }
  // "комм. строку" completes the caption of its check box and aligns the
  // command log's name with it on every click, without toggling it.
  Attach(controls_.command_log_label,
         [this] { RunRuleOf(options_.save_command); });
  for (const Switch& row : switches_) {
    Attach(row.box, [&row] {
      for (Control* target : row.targets) {
        target->SetEnabled(row.box.checked() == row.enabled_when_checked);
      }
    });
  }
  Attach(o.only_types, [this, &o] {
    ChooseTypeList(o.only_types, o.string_only_types, o.no_types,
                   o.string_no_types);
  });
  Attach(o.no_types, [this, &o] {
    ChooseTypeList(o.no_types, o.string_no_types, o.only_types,
                   o.string_only_types);
  });
  Attach(o.show_hint, [&o] { o.window.SetShowHint(o.show_hint.checked()); });
}

// As designed, everything is live but the folder options of "Папку", the
// place of wget's log and the inputs whose switches start unchecked, which
// are greyed. "Не создавать дерево каталогов" starts checked and
// "Создавать каталоги ВСЕГДА" enabled nonetheless: no rule has run.
void LiveInputs::ApplyDesignState() {
  core::OptionSet& o = options_;
  for (Control* off : std::initializer_list<Control*>{
           &o.include_subdirs, &controls_.depth_label, &o.only_types,
           &o.no_types, &o.log_dir.wget, &o.log_dir.download_dir}) {
    off->SetEnabled(false);
  }
  for (Control* input : std::initializer_list<Control*>{
           &o.recurse, &o.http_login, &o.http_passw, &o.proxy_login,
           &o.proxy_passw, &o.connects_number, &o.wait_time, &o.quote,
           &o.string_only_types, &o.string_no_types, &o.file_with_links,
           &o.name_user_agent, &o.commandstring_file}) {
    controls::Grey(*input);
  }
}

void LiveInputs::Attach(Control& control, std::function<void()> rule) {
  control.SetOnClick(rule);
  rules_.emplace(&control, std::move(rule));
}

void LiveInputs::RunRuleOf(const Control& control) { rules_.at (&control)(); }

void LiveInputs::ShowDownloader(platform::Downloader downloader) {
  const auto left_out = core::OptionsLeftOut(downloader);
  // Wget 1.x lacks none of them.
  for (const Field field : core::OptionsLeftOut(platform::Downloader::kWget2)) {
    CheckBox& box = *std::get<CheckBox*>(options_.HandleOf(field));
    const bool lacked =
        std::find(left_out.begin(), left_out.end(), field) != left_out.end();
    box.SetEnabled(!lacked);
    box.SetHint(lacked ? std::string(kLeftOutByWget2Hint) : std::string());
  }
}

bool LiveInputs::DownloaderOptionsShown() const {
  const auto left_out = core::OptionsLeftOut(platform::Downloader::kWget2);
  return std::any_of(left_out.begin(), left_out.end(), [this](Field field) {
    return controls::OnShownPage(
        *std::get<CheckBox*>(options_.HandleOf(field)));
  });
}

void LiveInputs::AlignCommandLogName() { RunRuleOf(options_.save_command); }

// Each effect is made whether or not the line changed the field's state.
void LiveInputs::AfterSettingsLine(Field field, bool on) {
  core::OptionSet& o = options_;
  switch (field) {
    case Field::downdir:
      // Unlike a click, which leaves a type list alone while its box is
      // unchecked, the line makes both lists live; the lines of the two
      // boxes come later in the file and settle them.
      if (on) OpenFolderOptions(TypeLists::kBoth);
      return;
    // A click greys the other type list with the button face, the line
    // with `clActiveBorder`.
    case Field::only_types:
      if (on) {
        TakeTypeList(o.string_only_types, o.no_types, o.string_no_types,
                     controls::Grey);
      }
      return;
    case Field::no_types:
      if (on) {
        TakeTypeList(o.string_no_types, o.only_types, o.string_only_types,
                     controls::Grey);
      }
      return;
    case Field::save_command:
      // Only the background: the name's enabled state follows once the
      // whole file is read (AlignCommandLogName).
      if (on) o.commandstring_file.SetColour(controls::Colour::clWindow);
      return;
    default:
      break;
  }
  for (const RepeatedRule& repeated : kRepeatedRules) {
    if (repeated.field == field && repeated.on == on) {
      RunRuleOf(*std::get<CheckBox*>(o.HandleOf(field)));
    }
  }
}

// "Файл": the single-file options on, the folder options off; no check box
// changes.
void LiveInputs::ChooseFileMode() {
  core::OptionSet& o = options_;
  o.continue_exist.SetEnabled(true);
  o.include_subdirs.SetEnabled(false);
  controls_.depth_label.SetEnabled(false);
  controls::Grey(o.recurse);
  o.only_types.SetEnabled(false);
  o.no_types.SetEnabled(false);
  controls::Grey(o.string_only_types);
  controls::Grey(o.string_no_types);
}

// "Папку": the folder options on, the depth live while its box is checked.
void LiveInputs::OpenFolderOptions(TypeLists lists) {
  core::OptionSet& o = options_;
  o.continue_exist.SetEnabled(false);
  o.include_subdirs.SetEnabled(true);
  if (o.include_subdirs.checked()) {
    controls_.depth_label.SetEnabled(true);
    controls::MakeLive(o.recurse);
  }
  o.only_types.SetEnabled(true);
  o.no_types.SetEnabled(true);
  const bool both = lists == TypeLists::kBoth;
  if (both || o.only_types.checked()) controls::MakeLive(o.string_only_types);
  if (both || o.no_types.checked()) controls::MakeLive(o.string_no_types);
}

// The two file-type lists exclude each other; their own boxes switch them
// off with the button-face background.
void LiveInputs::ChooseTypeList(CheckBox& box, controls::Edit& list,
                                CheckBox& other_box,
                                controls::Edit& other_list) {
  if (box.checked()) {
    TakeTypeList(list, other_box, other_list, controls::GreyAsButtonFace);
  } else {
    controls::GreyAsButtonFace(list);
  }
}

void LiveInputs::TakeTypeList(controls::Edit& list, CheckBox& other_box,
                              controls::Edit& other_list,
                              void (*switch_off)(Control&)) {
  controls::MakeLive(list);
  other_box.SetChecked(false);
  switch_off(other_list);
}

}  // namespace korvel::ui
