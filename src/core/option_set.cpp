// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/option_set.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "controls/number.h"

namespace korvel::core {
namespace {

using controls::Colour;
using enum FieldKind;

constexpr Colour kLive = Colour::clWindow;
constexpr Colour kGrey = Colour::clActiveBorder;

// The design-time password text: a placeholder in e-mail form.
constexpr std::string_view kPasswordPlaceholder = "user@example.org";

// Radio buttons of one choice sit in one group box.
constexpr std::string_view kDownloadModeGroup = "GroupBox1";
constexpr std::string_view kLogPlaceGroup = "GroupBox9";

constexpr std::array kFields = {
    FieldSpec{"url", "", kText, "UrlEdit", "http://", true, kLive},
    // Page "Главная".
    FieldSpec{"downfile", "downfile", kChoice, "RadioButton1", "1", true},
    FieldSpec{"downdir", "downdir", kChoice, "RadioButton2", "0", true},
    FieldSpec{"continue_exist", "continue_exist", kFlag, "CheckBox2", "0",
              true},
    FieldSpec{"include_subdirs", "include_subdirs", kFlag, "CheckBox1", "1",
              false},
    FieldSpec{"recurse", "recurse", kInteger, "SpinEdit1", "5", false, kGrey, 1,
              100},
    FieldSpec{"download_folder", "", kText, "ComboBox1", kCurrentFolderMarker,
              true, kLive},
    FieldSpec{"def_proxy", "def_proxy", kFlag, "CheckBox5", "1", true},
    // Page "HTTP, FTP".
    FieldSpec{"enable_http_passw", "enable_http_passw", kFlag, "CheckBox13",
              "0", true},
    FieldSpec{"http_login", "http_login", kText, "Edit3", "anonimous", false,
              kGrey},
    FieldSpec{"http_passw", "http_passw", kPassword, "MaskEdit2",
              kPasswordPlaceholder, false, kGrey},
    FieldSpec{"passive_connect", "passive_connect", kFlag, "CheckBox18", "0",
              true},
    FieldSpec{"no_local_links", "no_local_links", kFlag, "CheckBox19", "0",
              true},
    FieldSpec{"enable_proxy_passw", "enable_proxy_passw", kFlag, "CheckBox10",
              "0", true},
    FieldSpec{"proxy_login", "proxy_login", kText, "Edit2", "anonimous", false,
              kGrey},
    FieldSpec{"proxy_passw", "proxy_passw", kPassword, "MaskEdit1",
              kPasswordPlaceholder, false, kGrey},
    // Page "Дополнительно".
    FieldSpec{"user_connects_number", "user_connects_number", kFlag,
              "CheckBox3", "0", true},
    FieldSpec{"connects_number", "connects_number", kInteger, "SpinEdit2",
              "300", false, kGrey, 1, 1000},
    FieldSpec{"user_wait_time", "user_wait_time", kFlag, "CheckBox4", "0",
              true},
    FieldSpec{"wait_time", "wait_time", kInteger, "SpinEdit3", "30", false,
              kGrey, 0, 10000},
    FieldSpec{"user_quote", "user_quote", kFlag, "CheckBox6", "0", true},
    FieldSpec{"quote", "quote", kInteger, "SpinEdit4", "0", false, kGrey, 0,
              30000},
    FieldSpec{"only_types", "only_types", kFlag, "CheckBox11", "0", false},
    FieldSpec{"string_only_types", "string_only_types", kText, "Edit5",
              "html,jpg,gif", false, kGrey},
    FieldSpec{"no_types", "no_types", kFlag, "CheckBox15", "0", false},
    FieldSpec{"string_no_types", "string_no_types", kText, "Edit6",
              "mp3,zip,avi", false, kGrey},
    FieldSpec{"view_url_from_file", "view_url_from_file", kFlag, "CheckBox17",
              "0", true},
    FieldSpec{"file_with_links", "file_with_links", kText, "ComboBox2", "",
              false, kGrey},
    // Page "Для маньяков".
    FieldSpec{"no_sitename_dirs", "no_sitename_dirs", kFlag, "CheckBox8", "0",
              true},
    FieldSpec{"no_local_subdirs", "no_local_subdirs", kFlag, "CheckBox7", "1",
              true},
    FieldSpec{"always_create_dirs", "always_create_dirs", kFlag, "CheckBox9",
              "0", true},
    FieldSpec{"absolute_links_convert", "absolute_links_convert", kFlag,
              "CheckBox12", "0", true},
    FieldSpec{"user_agent", "user_agent", kFlag, "CheckBox14", "0", true},
    FieldSpec{"name_user_agent", "name_user_agent", kText, "Edit4",
              "Wget/1.7.1", false, kGrey},
    FieldSpec{"ignore_context_lenght", "ignore_context-lenght", kFlag,
              "CheckBox16", "0", true},
    FieldSpec{"save_command", "save_command", kFlag, "CheckBox25", "0", true},
    FieldSpec{"commandstring_file", "commandstring_file", kText, "Edit1",
              "option.log", false, kGrey},
    // Page "Управление".
    FieldSpec{"save_options", "save_options", kFlag, "CheckBox20", "1", true},
    FieldSpec{"save_window_pos", "save_window_pos", kFlag, "CheckBox22", "1",
              true},
    FieldSpec{"show_hint", "show_hint", kFlag, "CheckBox23", "1", true},
    FieldSpec{"save_links", "save_links", kFlag, "CheckBox21", "1", true},
    FieldSpec{"num_of_saved_links", "num_of_saved_links", kInteger, "SpinEdit5",
              "25", true, kLive, 5, 100},
    FieldSpec{"save_log", "save_log", kFlag, "CheckBox24", "0", true},
    FieldSpec{"log_dir", "log_dir", kChoice, "RadioButton3", "0", false},
    FieldSpec{"log_dir", "", kChoice, "RadioButton4", "1", false},
    FieldSpec{"run_wget_minimize", "run_wget_minimize", kFlag, "CheckBox26",
              "1", true},
    // The main window itself.
    FieldSpec{"top", "top", kPosition, "", "127", true},
    FieldSpec{"left", "left", kPosition, "", "197", true},
};

std::string_view ChoiceGroup(std::string_view control) {
  return control == "RadioButton1" || control == "RadioButton2"
             ? kDownloadModeGroup
             : kLogPlaceGroup;
}

const FieldSpec& Spec(std::string_view field) {
  const auto spec = std::ranges::find(kFields, field, &FieldSpec::field);
  if (spec == kFields.end()) {
    throw std::logic_error("no field " + std::string(field));
  }
  return *spec;
}

std::int32_t DesignNumber(const FieldSpec& spec) {
  return controls::ParseInteger(spec.design).value();
}

controls::Control& CreateControl(controls::Form& window,
                                 const FieldSpec& spec) {
  const std::string name(spec.control);
  switch (spec.kind) {
    case kFlag: {
      auto& box = window.Add<controls::CheckBox>(name, nullptr);
      box.SetChecked(spec.design == "1");
      return box;
    }
    case kChoice: {
      auto* group = window.Find(std::string(ChoiceGroup(spec.control)));
      if (!group) {
        group = &window.Add<controls::Container>(
            std::string(ChoiceGroup(spec.control)), nullptr,
            controls::Kind::kGroupBox);
      }
      auto& button = window.Add<controls::RadioButton>(name, group);
      button.SetChecked(spec.design == "1");
      return button;
    }
    case kInteger: {
      auto& spin =
          window.Add<controls::SpinEdit>(name, nullptr, spec.min, spec.max);
      spin.SetValue(DesignNumber(spec));
      return spin;
    }
    case kText:
    case kPassword: {
      controls::Edit* edit = nullptr;
      if (name == "UrlEdit" || name.starts_with("ComboBox")) {
        edit = &window.Add<controls::ComboBox>(name, nullptr);
      } else {
        edit = &window.Add<controls::Edit>(name, nullptr,
                                           spec.kind == kPassword
                                               ? controls::Kind::kPasswordEdit
                                               : controls::Kind::kEdit);
      }
      edit->SetText(std::string(spec.design));
      return *edit;
    }
    case kPosition:
      break;
  }
  throw std::logic_error("no control for " + std::string(spec.field));
}

void CreateControls(controls::Form& window) {
  const controls::Form::DesignScope design(window);
  for (const FieldSpec& spec : kFields) {
    if (spec.kind == kPosition) continue;
    controls::Control& control = CreateControl(window, spec);
    control.SetEnabled(spec.available);
    control.SetColour(spec.colour);
  }
  window.MoveTo(DesignNumber(Spec("top")), DesignNumber(Spec("left")));
}

template <class T>
T& Bind(controls::Form& window, std::string_view field) {
  return window.Get<T>(std::string(Spec(field).control));
}

controls::Form& CreatedIn(controls::Form& window) {
  CreateControls(window);
  return window;
}

}  // namespace

std::span<const FieldSpec> FieldSpecs() { return kFields; }

const FieldSpec* FindFieldByKey(std::string_view key) {
  if (key.empty()) return nullptr;
  const auto spec = std::ranges::find(kFields, key, &FieldSpec::key);
  return spec == kFields.end() ? nullptr : &*spec;
}

void WindowEdge::Set(int value) const {
  if (is_top) {
    window.MoveTo(value, window.left());
  } else {
    window.MoveTo(window.top(), value);
  }
}

using controls::CheckBox;
using controls::ComboBox;
using controls::Edit;
using controls::RadioButton;
using controls::SpinEdit;

OptionSet::OptionSet(controls::Form& form)
    : window(CreatedIn(form)),
      url(Bind<ComboBox>(window, "url")),
      downfile(Bind<RadioButton>(window, "downfile")),
      downdir(Bind<RadioButton>(window, "downdir")),
      continue_exist(Bind<CheckBox>(window, "continue_exist")),
      include_subdirs(Bind<CheckBox>(window, "include_subdirs")),
      recurse(Bind<SpinEdit>(window, "recurse")),
      download_folder(Bind<ComboBox>(window, "download_folder")),
      def_proxy(Bind<CheckBox>(window, "def_proxy")),
      enable_http_passw(Bind<CheckBox>(window, "enable_http_passw")),
      http_login(Bind<Edit>(window, "http_login")),
      http_passw(Bind<Edit>(window, "http_passw")),
      passive_connect(Bind<CheckBox>(window, "passive_connect")),
      no_local_links(Bind<CheckBox>(window, "no_local_links")),
      enable_proxy_passw(Bind<CheckBox>(window, "enable_proxy_passw")),
      proxy_login(Bind<Edit>(window, "proxy_login")),
      proxy_passw(Bind<Edit>(window, "proxy_passw")),
      user_connects_number(Bind<CheckBox>(window, "user_connects_number")),
      connects_number(Bind<SpinEdit>(window, "connects_number")),
      user_wait_time(Bind<CheckBox>(window, "user_wait_time")),
      wait_time(Bind<SpinEdit>(window, "wait_time")),
      user_quote(Bind<CheckBox>(window, "user_quote")),
      quote(Bind<SpinEdit>(window, "quote")),
      only_types(Bind<CheckBox>(window, "only_types")),
      string_only_types(Bind<Edit>(window, "string_only_types")),
      no_types(Bind<CheckBox>(window, "no_types")),
      string_no_types(Bind<Edit>(window, "string_no_types")),
      view_url_from_file(Bind<CheckBox>(window, "view_url_from_file")),
      file_with_links(Bind<ComboBox>(window, "file_with_links")),
      no_sitename_dirs(Bind<CheckBox>(window, "no_sitename_dirs")),
      no_local_subdirs(Bind<CheckBox>(window, "no_local_subdirs")),
      always_create_dirs(Bind<CheckBox>(window, "always_create_dirs")),
      absolute_links_convert(Bind<CheckBox>(window, "absolute_links_convert")),
      user_agent(Bind<CheckBox>(window, "user_agent")),
      name_user_agent(Bind<Edit>(window, "name_user_agent")),
      ignore_context_lenght(Bind<CheckBox>(window, "ignore_context_lenght")),
      save_command(Bind<CheckBox>(window, "save_command")),
      commandstring_file(Bind<Edit>(window, "commandstring_file")),
      save_options(Bind<CheckBox>(window, "save_options")),
      save_window_pos(Bind<CheckBox>(window, "save_window_pos")),
      show_hint(Bind<CheckBox>(window, "show_hint")),
      save_links(Bind<CheckBox>(window, "save_links")),
      num_of_saved_links(Bind<SpinEdit>(window, "num_of_saved_links")),
      save_log(Bind<CheckBox>(window, "save_log")),
      log_dir{window.Get<RadioButton>("RadioButton3"),
              window.Get<RadioButton>("RadioButton4")},
      run_wget_minimize(Bind<CheckBox>(window, "run_wget_minimize")),
      top{window, true},
      left{window, false} {}

OptionValues OptionSet::Snapshot() const {
  return OptionValues{
      .url = url.text(),
      .downfile = downfile.checked(),
      .downdir = downdir.checked(),
      .continue_exist = continue_exist.checked(),
      .include_subdirs = include_subdirs.checked(),
      .recurse = recurse.Value(),
      .download_folder = download_folder.text(),
      .def_proxy = def_proxy.checked(),
      .enable_http_passw = enable_http_passw.checked(),
      .http_login = http_login.text(),
      .http_passw = http_passw.text(),
      .passive_connect = passive_connect.checked(),
      .no_local_links = no_local_links.checked(),
      .enable_proxy_passw = enable_proxy_passw.checked(),
      .proxy_login = proxy_login.text(),
      .proxy_passw = proxy_passw.text(),
      .user_connects_number = user_connects_number.checked(),
      .connects_number = connects_number.Value(),
      .user_wait_time = user_wait_time.checked(),
      .wait_time = wait_time.Value(),
      .user_quote = user_quote.checked(),
      .quote = quote.Value(),
      .only_types = only_types.checked(),
      .only_types_available = only_types.enabled(),
      .string_only_types = string_only_types.text(),
      .no_types = no_types.checked(),
      .no_types_available = no_types.enabled(),
      .string_no_types = string_no_types.text(),
      .view_url_from_file = view_url_from_file.checked(),
      .file_with_links = file_with_links.text(),
      .no_sitename_dirs = no_sitename_dirs.checked(),
      .no_local_subdirs = no_local_subdirs.checked(),
      .always_create_dirs = always_create_dirs.checked(),
      .absolute_links_convert = absolute_links_convert.checked(),
      .user_agent = user_agent.checked(),
      .name_user_agent = name_user_agent.text(),
      .ignore_context_lenght = ignore_context_lenght.checked(),
      .save_command = save_command.checked(),
      .commandstring_file = commandstring_file.text(),
      .save_options = save_options.checked(),
      .save_window_pos = save_window_pos.checked(),
      .show_hint = show_hint.checked(),
      .save_links = save_links.checked(),
      .num_of_saved_links = num_of_saved_links.Value(),
      .save_log = save_log.checked(),
      .log_dir_wget = log_dir.wget.checked(),
      .run_wget_minimize = run_wget_minimize.checked(),
      .top = top.Value(),
      .left = left.Value(),
  };
}

}  // namespace korvel::core
