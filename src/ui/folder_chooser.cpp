// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/folder_chooser.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace korvel::ui {
namespace {

using controls::Font;
using controls::Kind;
using controls::ModalResult;
using controls::Place;

const Font kChooserFont{.name = "MS Sans Serif", .height = 11};

// A button with a standard picture that closes the chooser with its result.
controls::Button& AddModalButton(controls::Form& form, const char* name,
                                 Place place, const char* caption,
                                 const char* picture, ModalResult result,
                                 int tab_order) {
  auto& button = form.Add<controls::Button>(name, nullptr, Kind::kBitBtn);
  button.SetPlace(place);
  button.SetCaption(caption);
  button.SetPicture(picture);
  button.SetModalResult(result);
  button.SetTabOrder(tab_order);
  return button;
}

// Creates every control of the chooser and returns the same form, so that the constructor can lay
// it out and look up a list in one initialiser. The design scope ends on return, before any
// handler is attached.
controls::Form& LaidOut(controls::Form& form) {
  const controls::Form::DesignScope design(form);
  form.SetCaption("Выбор папки");
  form.SetPlace(Place{0, 0, 169, 253});
  form.MoveTo(119, 318);
  form.SetBorder(controls::Border::kSizeable);
  form.SetFont(kChooserFont);

  auto& list = form.Add<controls::FolderList>("DirectoryListBox1", nullptr);
  list.SetPlace(Place{0, 2, 169, 191});
  list.SetTabOrder(0);
  auto& drives = form.Add<controls::DriveList>("DriveComboBox1", nullptr);
  drives.SetPlace(Place{0, 198, 170, 22});
  drives.SetFont(Font{.name = "MS Sans Serif", .height = 13});
  drives.SetTabOrder(1);

  AddModalButton(form, "BitBtn1", Place{5, 225, 77, 25}, "Принять", "ok",
                 ModalResult::kOk, 2)
      .SetDefault(true);
  AddModalButton(form, "BitBtn2", Place{88, 225, 75, 25}, "Отмена", "cancel",
                 ModalResult::kCancel, 3)
      .SetCancel(true);
  return form;
}

}  // namespace

// Members are initialised in the order the class declares them: form_, then folders_, whose
// initialiser runs LaidOut and creates both lists, then drives_, which looks up a list made by
// that call. Declaring drives_ before folders_ would look it up too early.
FolderChooser::FolderChooser(platform::Folders& folders,
                             ErrorReporter report_error)
    : system_folders_(folders),
      report_error_(std::move(report_error)),
      form_("DirSelect"),
      folders_(LaidOut(form_).Get<controls::FolderList>("DirectoryListBox1")),
      drives_(form_.Get<controls::DriveList>("DriveComboBox1")),
      current_(folders.Current()) {
  folders_.SetOnOpen([this](std::size_t line) { OpenFolder(line); });
  drives_.SetOnChange([this] { ChooseDrive(); });
}

std::optional<std::string> FolderChooser::Choose() {
  // The folders are listed on the first call alone. Later calls reopen on the lines as they were
  // left, even after a cancel.
  if (!listed_) {
    Show(current_);
    listed_ = true;
  }
  if (form_.ShowModal() != ModalResult::kOk) return std::nullopt;
  return current_;
}

void FolderChooser::OpenFolder(std::size_t line) {
  // Copied, because Show replaces the items this path comes from. A line past the end makes at()
  // throw.
  const std::string path = folders_.items().at(line).path;
  // The process changes folder first; if that fails, the list and current_ still describe the old
  // folder.
  if (const platform::Status error = system_folders_.ChangeTo(path)) {
    report_error_(*error);
    return;
  }
  Show(path);
}

void FolderChooser::ChooseDrive() {
  if (!drives_.selected()) return;
  const std::string& drive = drives_.items()[*drives_.selected()];
  // A drive not shown before opens at its own path; otherwise its last folder is used. With
  // "/mnt/usb" remembered at "/mnt/usb/docs", choosing it goes to "/mnt/usb/docs".
  const auto remembered = drive_folders_.find(drive);
  const std::string target =
      remembered == drive_folders_.end() ? drive : remembered->second;
  if (const platform::Status error = system_folders_.ChangeTo(target)) {
    report_error_(*error);
    // The user's pick has already moved the selection in the drive list; showing the old folder
    // again moves it back.
    Show(current_);
    return;
  }
  Show(target);
}

// The argument may be current_ itself, so FolderLines must finish reading it before current_ is
// assigned. The path is also taken from lines before they are moved into the list.
void FolderChooser::Show(const std::string& folder) {
  std::size_t current = 0;
  auto lines = FolderLines(folder, current);
  current_ = lines[current].path;
  folders_.SetItems(std::move(lines), current);

  // The drives are refreshed before DriveOf, which searches this same list.
  drives_.SetItems(system_folders_.Drives());
  const std::string drive = DriveOf(current_);
  const auto& items = drives_.items();
  drives_.SetSelected(static_cast<std::size_t>(
      std::find(items.begin(), items.end(), drive) - items.begin()));
  drive_folders_[drive] = current_;
}

// The root, each folder on the way to the folder, the folder itself, then
// the folders inside it.
std::vector<controls::FolderItem> FolderChooser::FolderLines(
    const std::string& folder, std::size_t& current) const {
  const char separator = system_folders_.Separator();
  std::string path = system_folders_.RootOf(folder);
  std::vector<controls::FolderItem> lines = {{path, path, 0, true}};
  // The min keeps substr from throwing when the folder is shorter than its root.
  std::string_view rest =
      std::string_view(folder).substr(std::min(path.size(), folder.size()));
  while (!rest.empty()) {
    // Skips runs of separators, so "/srv//data/" gives the lines "/", "srv" and "data" at depths
    // 0, 1 and 2, and folders inside get depth 3. If only separators remain, the search returns
    // npos and the min clamps it to the length left.
    rest.remove_prefix(
        std::min(rest.find_first_not_of(separator), rest.size()));
    if (rest.empty()) break;
    const std::string_view name = rest.substr(0, rest.find(separator));
    rest.remove_prefix(name.size());
    path = Joined(path, name);
    lines.push_back(
        {std::string(name), path, static_cast<int>(lines.size()), true});
  }
  current = lines.size() - 1;
  const int inside = static_cast<int>(lines.size());
  for (const std::string& name : system_folders_.Inside(path)) {
    lines.push_back({name, Joined(path, name), inside, false});
  }
  return lines;
}

// Adds a separator only where the folder lacks one: "/" and "srv" give "/srv". An empty name
// yields the folder with its closing separator, which DriveOf relies on.
std::string FolderChooser::Joined(const std::string& folder,
                                  std::string_view name) const {
  std::string path = folder;
  if (!path.ends_with(system_folders_.Separator())) {
    path += system_folders_.Separator();
  }
  return path += name;
}

// The longest drive path containing the folder wins, and the root stands if no longer one does.
// With drives "/" and "/mnt/usb", "/mnt/usb/docs" belongs to "/mnt/usb", but "/mnt/usb2" to "/",
// because the prefix compared is "/mnt/usb/".
std::string FolderChooser::DriveOf(const std::string& folder) const {
  std::string best = system_folders_.RootOf(folder);
  for (const std::string& drive : drives_.items()) {
    const bool inside =
        folder == drive || folder.starts_with(Joined(drive, ""));
    if (inside && drive.size() > best.size()) best = drive;
  }
  return best;
}

}  // namespace korvel::ui
