// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell_rig.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace korvel::testing {
namespace fs = std::filesystem;

namespace {

// Drives a whole shell on recording services up to the point where one chosen file is about to be
// written. This table ties each Written value to its file name, for lookups both ways and for
// laying all five files out in one folder. The constructor makes the wget starter and the sealer
// before the shell that is handed them, then fills in the form. Attempt() does the one remaining
// step, and TakeMessages() hands over what was shown on the way.
constexpr std::array<std::pair<Written, const char*>, 5> kNames = {{
    {Written::kSettings, "korvel.ini"},
    {Written::kUrlHistory, "urlcache.vss"},
    {Written::kFolderHistory, "dircache.vss"},
    {Written::kCommandLog, "option.log"},
    {Written::kSealKey, "seal.key"},
}};

// wget is found; no terminal window is, so none could ever open.
std::optional<fs::path> OnlyWget(std::string_view name) {
  if (name == "wget") return fs::path("/usr/bin/wget");
  return std::nullopt;
}

}  // namespace

std::string NameOf(Written file) {
  for (const auto& [each, name] : kNames) {
    if (each == file) return name;
  }
  // Reached only by a value that is not in the table, such as an enumerator added without a row.
  throw std::logic_error("unnamed file");
}

Written WrittenNamed(const std::string& name) {
  for (const auto& [each, each_name] : kNames) {
    // name is a std::string, so this compares the characters and not the pointers; case counts.
    if (each_name == name) return each;
  }
  throw std::invalid_argument("no file " + name);
}

FilePlaces FilePlaces::In(const fs::path& folder) {
  FilePlaces places;
  // operator[] returns a reference to the member, so the assignment fills the path itself.
  for (const auto& [file, name] : kNames) places[file] = folder / name;
  return places;
}

fs::path& FilePlaces::operator[](Written file) {
  switch (file) {
    case Written::kSettings:
      return settings;
    case Written::kUrlHistory:
      return url_history;
    case Written::kFolderHistory:
      return folder_history;
    case Written::kCommandLog:
      return command_log;
    case Written::kSealKey:
      return seal_key;
  }
  throw std::logic_error("no such file");
}

ShellRig::ShellRig(const FilePlaces& places, Written file,
                   platform::Files file_layer)
    : file_(file) {
  // The command log has no place here; its path reaches the shell through the commandstring_file
  // field below.
  const platform::ProgramFiles program_files{
      places.settings, places.url_history, places.folder_history, true};
  wget_ = std::make_unique<platform::PosixWgetStarter>(launcher_, &OnlyWget);
  sealer_ = std::make_unique<platform::SodiumSealer>(places.seal_key);
  shell_ = std::make_unique<ui::Shell>(ui::ShellServices{
      messages_, launcher_, clipboard_, picker_, *wget_, *sealer_, folders_,
      program_files, std::move(file_layer)});
  shell_->FormCreate(std::nullopt);
  controls::Form& window = shell_->main_window().form();
  window.Show();
  core::OptionSet& options = shell_->main_window().options();
  options.url.SetText("http://new/");
  options.download_folder.SetText("/srv/new");
  if (file == Written::kCommandLog) {
    // A click toggles the box, so clicking one that is already ticked would turn the log off.
    if (!options.save_command.checked()) {
      window.Get<controls::Control>("CheckBox25").Click();
    }
    options.commandstring_file.SetText(places.command_log.string());
    // Returns before Start is pressed, so that the first press, and with it the first log entry,
    // is left to Attempt().
    return;
  }
  if (file == Written::kSealKey) options.http_passw.SetText("secret");
  window.Get<controls::Control>("SpeedButton1").Click();
}

bool ShellRig::Attempt() {
  if (file_ == Written::kCommandLog) {
    // Start itself returns no result, so success is read from the launcher: one more recorded
    // request than before means that wget was started.
    const std::size_t before = launcher_.requests.size();
    shell_->main_window().form().Get<controls::Control>("SpeedButton1").Click();
    return launcher_.requests.size() > before;
  }
  return shell_->main_window().form().Close();
}

std::vector<RecordingMessageBoxes::Shown> ShellRig::TakeMessages() {
  // Leaves an empty list behind; the first call also returns the boxes shown while the constructor
  // ran.
  return std::exchange(messages_.shown, {});
}

}  // namespace korvel::testing
