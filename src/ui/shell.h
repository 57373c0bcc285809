// SPDX-License-Identifier: GPL-3.0-or-later
// The program's frame around its windows: what happens when the main window
// is created and when it is asked to close, and what its menu items, pickers
// and buttons do with the desktop.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/history.h"
#include "core/start.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/file_picker.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/seal.h"
#include "platform/wget_starter.h"
#include "settings/held_passwords.h"
#include "ui/about_box.h"
#include "ui/folder_chooser.h"
#include "ui/main_window.h"

namespace korvel::ui {

// The desktop, the system's services and the places the shell works with.
struct ShellServices {
  platform::MessageBoxes& messages;
  platform::ProcessLauncher& launcher;  // opens files and web pages
  platform::Clipboard& clipboard;
  platform::FilePicker& file_picker;
  platform::WgetStarter& wget;
  platform::Sealer& sealer;
  platform::Folders& folders;
  platform::ProgramFiles files;
  platform::Files file_layer = {};
  // Where the help texts are looked for, in this order, when the current
  // folder has none: a portable folder, the installed copies (see
  // platform::OpenHelpText).
  std::vector<std::filesystem::path> help_folders = {};
  // What the system's 8-bit text holds, and so every field of the windows.
  const platform::CodePage& code_page = platform::kUtf8CodePage;
};

class Shell {
 public:
  // Creates the three windows in their design-time state, hidden, with
  // every action wired. Nothing is read yet.
  explicit Shell(ShellServices services);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  MainWindow& main_window() { return main_window_; }
  FolderChooser& folder_chooser() { return folder_chooser_; }
  AboutBox& about_box() { return about_box_; }
  std::size_t url_history_limit() const { return url_limit_.value(); }

  // Reads the settings, fixes the URL history's limit, loads both histories,
  // takes the folder from the newest folder and the first line of the URL
  // argument, and aligns the command log's name with its check box. A file
  // that exists but cannot be read is reported, and creation goes on
  // without it; that file is then not replaced at close.
  void FormCreate(const std::optional<std::string>& url_argument);

  // Saves the URL history when `save_links` is on, the folder history
  // always, and the settings when `save_options` is on, each unless its file
  // could not be read at creation. An error is shown, the remaining steps
  // are skipped and the window stays open.
  bool FormCloseQuery();

  // "Сохранить установки" (mnu_SaveOptClick): writes korvel.ini now,
  // whatever `save_options` says.
  void SaveSettings();
  // The three Integration items (mnu_IEaddClick).
  void ShowIntegrationNotice();
  // "Инструкции" (N1Click) and "Что такое WGet" (mnu_WgetClick).
  void OpenInstructions() { OpenHelpText("readme.txt"); }
  void OpenWgetHelp() { OpenHelpText("wget.txt"); }
  // The "..." beside the folder (Button4Click): the folder chooser.
  void ChooseFolder();
  // The "..." beside the URL-list file (Button2Click): the open-file
  // dialog, only while `view_url_from_file` is on.
  void ChooseUrlListFile();
  // The picture button beside the URL (BitBtn1Click): the clipboard's first
  // line becomes the URL.
  void PasteUrl();
  // "Копировать команду" (mnu_CopyCommandClick), in the menu of a right
  // click on "Старт": wget's command for the present options, as a user
  // may paste it into a shell, without a password, onto the clipboard.
  // What Start refuses in the values is refused with Start's message, and
  // so is a control character in the command.
  void CopyCommand();
  // A URL dropped anywhere on the main window becomes the URL as the paste
  // button makes it: the first URI of a URI list, else the text, up to its
  // first line break.
  void DropUrl(const controls::Dropped& dropped);

 private:
  MainWindowActions Actions();
  // Every text field of the main window keeps only what the code page
  // holds: the URL field with the other characters percent-encoded, the
  // others with "?" in their place.
  void KeepTextsInCodePage();
  // Loads a history file that may not exist; false after a reported error,
  // when the file must not be replaced.
  bool LoadHistory(core::HistoryList& history,
                   const std::filesystem::path& path);
  platform::MissingFolders FoldersToMake() const;
  platform::Status WriteSettingsFile();
  // The URL field takes the text's first line.
  void SetUrlFrom(std::string_view text);
  // Finds the downloader, once for each Start or copy, which uses what it
  // found throughout, and has the window show what it lacks.
  platform::DownloaderFound FollowDownloader();
  // Asking runs the downloader, which takes a while: at window creation it
  // is asked only when what it may lack is on the shown page, else when
  // that page is first shown (or by Start and the copy).
  void FollowDownloaderOnceShown();
  // Unseals the held passwords that the downloader's arguments carry, or
  // the one whose field takes the focus for the first time; false after
  // telling which could not be unsealed.
  bool UnsealPasswordsFor(platform::Downloader downloader);
  void UnsealOnFocus(core::Field password);
  bool Unseal(std::span<const core::Field> passwords);
  void Open(const std::string& target);
  void Launch(const platform::LaunchRequest& request);
  void OpenHelpText(const char* name);
  void ShowError(const platform::Error& error);

  ShellServices services_;
  MainWindow main_window_;
  FolderChooser folder_chooser_;
  AboutBox about_box_;
  bool downloader_followed_ = false;
  // The stored passwords, sealed until Start, the copy or the focus needs
  // them.
  settings::HeldPasswords passwords_;
  // Which of the program's files closing may replace: not one that exists
  // but could not be read, whose content the window never held.
  struct Replaceable {
    bool settings = true;
    bool url_history = true;
    bool folder_history = true;
  };
  Replaceable may_replace_;
  core::UrlHistoryLimit url_limit_;
  core::HistoryList url_history_;
  core::HistoryList folder_history_;
  core::DownloadActions download_;
};

}  // namespace korvel::ui
