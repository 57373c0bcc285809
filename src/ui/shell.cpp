// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell.h"

#include <filesystem>
#include <utility>

#include "core/code_page_text.h"
#include "core/compose.h"
#include "core/lines.h"
#include "core/url_login.h"
#include "platform/shell_command.h"
#include "settings/writer.h"
#include "ui/messages.h"
#include "ui/read_settings.h"
#include "ui/web_addresses.h"

namespace korvel::ui {

// Members are built in their declared order, which matters here: the passwords and histories are
// given the main window's fields, and the download actions are given both histories. The callbacks
// capture this, so the shell must stay at one address, which is why it cannot be copied.
Shell::Shell(ShellServices services)
    : services_(std::move(services)),
      folder_chooser_(
          services_.folders,
          [this](const platform::Error& error) { ShowError(error); }),
      about_box_([this](const std::string& address) { Open(address); }),
      passwords_(main_window_.options(), services_.sealer),
      url_history_(main_window_.options().url, url_limit_.value(),
                   services_.file_layer, &core::WithoutUrlPassword),
      folder_history_(main_window_.options().download_folder,
                      core::kFolderHistoryLimit, services_.file_layer),
      download_(main_window_.options(), url_history_, folder_history_,
                services_.wget, services_.launcher, services_.file_layer) {
  // The rules are set before any settings, history or argument is read, so the texts that
  // FormCreate puts into the fields meet them too.
  KeepTextsInCodePage();
  main_window_.SetActions(Actions());
  main_window_.form().SetCloseQuery([this] { return FormCloseQuery(); });
  main_window_.form().SetOnDrop(
      [this](const controls::Dropped& dropped) { DropUrl(dropped); });
  core::OptionSet& options = main_window_.options();
  options.http_passw.SetOnEnter(
      [this] { UnsealOnFocus(core::Field::http_passw); });
  options.proxy_passw.SetOnEnter(
      [this] { UnsealOnFocus(core::Field::proxy_passw); });
}

MainWindowActions Shell::Actions() {
  const auto open = [this](std::string_view address) {
    return [this, address] { Open(std::string(address)); };
  };
  return MainWindowActions{
      .start =
          [this] {
            const platform::DownloaderFound downloader = FollowDownloader();
            if (!UnsealPasswordsFor(downloader.kind)) return;
            if (const auto problem = download_.Start(downloader)) {
              Show(services_.messages, *problem);
            }
          },
      .view_log =
          [this] {
            if (const auto problem = download_.ViewLog()) {
              Show(services_.messages, *problem);
            }
          },
      .save_settings = [this] { SaveSettings(); },
      .show_integration_notice = [this] { ShowIntegrationNotice(); },
      .open_instructions = [this] { OpenInstructions(); },
      .open_wget_help = [this] { OpenWgetHelp(); },
      .open_home_page = open(kHomePage),
      .open_wget_page = open(kWgetPage),
      .open_russian_docs = open(kRussianDocs),
      .write_to_author = open(kAuthorMail),
      .show_about = [this] { about_box_.Show(); },
      .choose_folder = [this] { ChooseFolder(); },
      .choose_url_list_file = [this] { ChooseUrlListFile(); },
      .paste_url = [this] { PasteUrl(); },
      .copy_command = [this] { CopyCommand(); },
  };
}

void Shell::KeepTextsInCodePage() {
  const platform::CodePage& code_page = services_.code_page;
  const controls::Edit& url = main_window_.options().url;
  for (const auto& control : main_window_.form().controls()) {
    // The cast gives null for a control that is not a text field, and such a control is skipped.
    // Fields are found by type, so one added to the form later gets a rule without a change here.
    auto* field = dynamic_cast<controls::Edit*>(control.get());
    if (!field) continue;
    // The URL field is recognised by its address: the option is the very object that the form
    // lists among its controls.
    if (field == &url) {
      field->SetTextRule([&code_page](std::string_view text) {
        return core::UrlInCodePage(text, code_page);
      });
    } else {
      field->SetTextRule([&code_page](std::string_view text) {
        return core::TextInCodePage(text, code_page);
      });
    }
  }
}

// The order decides which value stays: the settings come first, then the newest folder from the
// history, then the URL argument. The downloader comes last, because whether to ask it now depends
// on the page that is shown by then.
void Shell::FormCreate(const std::optional<std::string>& url_argument) {
  core::OptionSet& options = main_window_.options();
  const settings::ReadResult read = ReadSettings(
      main_window_, services_.files.settings, services_.file_layer);
  if (read.error) {
    ShowError(*read.error);
    // Closing will not overwrite a file whose content was never taken over. A successful
    // SaveSettings lifts this again.
    may_replace_.settings = false;
  }
  // The passwords are handed over still sealed. UnsealPasswordsFor or UnsealOnFocus opens them
  // when they are needed.
  passwords_.Hold(read.sealed_passwords);
  url_limit_.SetFromStored(read.url_history_limit);

  // The history was constructed before the settings were read, so it still has the earlier limit.
  // The new one is set before the history file is loaded.
  url_limit_.ApplyFallback();
  url_history_.SetLimit(url_limit_.value());
  may_replace_.url_history =
      LoadHistory(url_history_, services_.files.url_history);
  may_replace_.folder_history =
      LoadHistory(folder_history_, services_.files.folder_history);

  const auto& folders = folder_history_.items();
  // With no stored folder, or with an empty newest one, the field keeps what it already has.
  if (!folders.empty() && !folders.front().empty()) {
    options.download_folder.SetText(folders.front());
  }
  if (url_argument && !url_argument->empty()) {
    SetUrlFrom(*url_argument);
  }
  main_window_.live_inputs().AlignCommandLogName();
  FollowDownloaderOnceShown();
}

// The flag records that the window has been brought up to date; it does not store the answer.
// Start and the copy come here each time and so ask again.
platform::DownloaderFound Shell::FollowDownloader() {
  const platform::DownloaderFound downloader = services_.wget.Downloader();
  main_window_.live_inputs().ShowDownloader(downloader.kind);
  downloader_followed_ = true;
  return downloader;
}

void Shell::FollowDownloaderOnceShown() {
  const LiveInputs& live = main_window_.live_inputs();
  if (live.DownloaderOptionsShown()) {
    FollowDownloader();
    return;
  }
  // The observer stays on the form after it has done its work. The flag keeps later page changes
  // from asking again, also when Start or the copy has asked in the meantime.
  main_window_.form().AddObserver(
      [this, &live](controls::Control&, controls::Property property) {
        if (property == controls::Property::kPage && !downloader_followed_ &&
            live.DownloaderOptionsShown()) {
          FollowDownloader();
        }
      });
}

// Composes the arguments once just to see which password fields they carry, then unseals those. A
// password that the present options do not use stays sealed, and its failure cannot hold up the
// download.
bool Shell::UnsealPasswordsFor(platform::Downloader downloader) {
  const core::OptionValues values = main_window_.options().Snapshot();
  return Unseal(
      core::PasswordFieldsIn(core::ComposeArguments(values, downloader)));
}

void Shell::UnsealOnFocus(core::Field password) {
  // Only once: the message box that tells of a failure hands the focus back
  // to the field when it closes.
  if (passwords_.Untried(password)) Unseal(std::span(&password, 1));
}

// Returns true when there was no failure. Otherwise one message box tells of all the passwords
// that failed in this call, and the caller stops.
bool Shell::Unseal(std::span<const core::Field> passwords) {
  const auto failure = passwords_.Unseal(passwords);
  if (failure) {
    platform::ShowError(services_.messages, UnsealFailureText(*failure));
  }
  return !failure;
}

bool Shell::LoadHistory(core::HistoryList& history,
                        const std::filesystem::path& path) {
  const platform::Status error = history.LoadFromFile(path);
  // A file that does not exist yet, as on a first run, counts as loaded, so closing may create it.
  // Any other error is shown and protects the file from being replaced.
  if (!error || platform::IsNoFile(*error)) return true;
  ShowError(*error);
  return false;
}

// False keeps the window open. Each step that fails returns at once, but files saved by an earlier
// step stay saved: if the settings fail, both histories may already be written.
bool Shell::FormCloseQuery() {
  const core::OptionSet& options = main_window_.options();
  if (options.save_links.checked() && may_replace_.url_history) {
    if (const auto error = url_history_.SaveToFile(services_.files.url_history,
                                                   FoldersToMake())) {
      ShowError(*error);
      return false;
    }
  }
  if (may_replace_.folder_history) {
    if (const auto error = folder_history_.SaveToFile(
            services_.files.folder_history, FoldersToMake())) {
      ShowError(*error);
      return false;
    }
  }
  if (options.save_options.checked() && may_replace_.settings) {
    if (const auto error = WriteSettingsFile()) {
      platform::ShowError(services_.messages, SettingsErrorText(*error));
      return false;
    }
  }
  return true;
}

platform::MissingFolders Shell::FoldersToMake() const {
  // The XDG folders appear on the first write; a portable folder is the
  // executable's own and exists.
  return services_.files.portable ? platform::MissingFolders::kFail
                                  : platform::MissingFolders::kCreate;
}

// Shared by closing and by the menu item. The passwords still held go along with the options,
// because a password not yet unsealed is not in its field.
platform::Status Shell::WriteSettingsFile() {
  return settings::WriteSettings(main_window_.options(),
                                 services_.files.settings, services_.sealer,
                                 services_.file_layer, passwords_.Kept());
}

void Shell::SaveSettings() {
  // After a failure may_replace_.settings stays as it was, so a file that could not be read at
  // creation is still left alone at close.
  if (const auto error = WriteSettingsFile()) {
    platform::ShowError(services_.messages, SettingsErrorText(*error));
    return;
  }
  // Written on purpose: the file now holds this window's options.
  may_replace_.settings = true;
}

void Shell::ShowIntegrationNotice() {
  services_.messages.Show(kIntegrationNotice, platform::MessageIcon::kNone);
}

void Shell::ChooseFolder() {
  const auto folder = folder_chooser_.Choose();
  // No choice was made, so the field keeps its folder.
  if (!folder) return;
  // One-line fields: a line break would split the histories' lines and
  // wget's command log.
  if (core::HasLineBreak(*folder)) {
    return platform::ShowError(services_.messages, kFolderNameLineBreakMessage);
  }
  main_window_.options().download_folder.SetText(*folder);
}

void Shell::ChooseUrlListFile() {
  core::OptionSet& options = main_window_.options();
  // Without the option the button does nothing, and no dialog opens.
  if (!options.view_url_from_file.checked()) return;
  const auto file = services_.file_picker.ChooseFile(kOpenDialog1Filter);
  if (!file) return;
  if (core::HasLineBreak(*file)) {
    return platform::ShowError(services_.messages, kFileNameLineBreakMessage);
  }
  options.file_with_links.SetText(*file);
}

void Shell::PasteUrl() {
  // A URL copied with its line end, or several lines, gives its first line.
  SetUrlFrom(services_.clipboard.Text().value_or(std::string()));
}

void Shell::DropUrl(const controls::Dropped& dropped) {
  // The plain text is the fallback for a drop without a URI list, or with a list in which no URI
  // is found. A drop with neither gives an empty text.
  std::string_view url = dropped.text ? *dropped.text : std::string_view();
  if (dropped.uri_list) {
    if (const auto listed = core::FirstListedUri(*dropped.uri_list);
        !listed.empty()) {
      url = listed;
    }
  }
  SetUrlFrom(url);
}

void Shell::SetUrlFrom(std::string_view text) {
  main_window_.options().url.SetText(std::string(core::FirstLine(text)));
}

void Shell::CopyCommand() {
  const platform::DownloaderFound downloader = FollowDownloader();
  if (!UnsealPasswordsFor(downloader.kind)) return;
  const core::OptionValues values = main_window_.options().Snapshot();
  const platform::WgetArguments arguments =
      core::ComposeArguments(values, downloader.kind);
  if (const auto refusal =
          core::ArgumentRefusal(values, arguments, downloader.kind)) {
    return platform::ShowError(services_.messages, RefusalText(*refusal));
  }
  const platform::ShellCommand command = platform::WgetShellCommand(
      arguments, platform::kSystemShell, downloader.name);
  if (platform::HasControlCharacter(command.text)) {
    return platform::ShowError(services_.messages, kControlCharacterMessage);
  }
  services_.clipboard.SetText(CopiedCommandText(command, downloader.kind));
}

void Shell::OpenHelpText(const char* name) {
  const auto request = platform::OpenHelpText(name, services_.help_folders);
  // The request is either one to launch or the error of finding the text. The error is shown and
  // nothing is launched.
  if (!request) return ShowError(request.error());
  Launch(*request);
}

void Shell::Open(const std::string& target) {
  Launch(platform::OpenWithDesktop(target));
}

// A failed launch is shown here and not passed on, so callers cannot tell whether the target
// opened.
void Shell::Launch(const platform::LaunchRequest& request) {
  if (const auto error = services_.launcher.Launch(request)) ShowError(*error);
}

void Shell::ShowError(const platform::Error& error) {
  // The namespace must be named: inside the class, ShowError finds this member and hides the
  // function that takes the message boxes.
  ui::ShowError(services_.messages, error);
}

}  // namespace korvel::ui
