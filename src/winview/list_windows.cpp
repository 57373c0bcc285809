// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "winview/control_families.h"
#include "winview/look.h"
#include "winview/typed.h"

namespace korvel::winview {

using controls::Property;
using platform::Widen;

namespace {

// ---------------------------------------------------------------------------
// Drop-down boxes and the folder list.

constexpr int kFolderItemHeight = 16;
constexpr int kFolderIndent = 8;

// The height of a drop-down box with its list open.
constexpr int kDropDownHeight = 160;

// A drop-down box's list follows the model's items; its place is the closed
// box.
class DropDownWindow : public ControlWindow {
 protected:
  DropDownWindow(controls::Control& model, const Site& site, DWORD type)
      : ControlWindow(model) {
    Adopt(Create(site, WC_COMBOBOXW, type | WS_VSCROLL | TabStop(model)), true);
  }

  void ShowItems(const std::vector<std::string>& items) {
    ++listing_;
    SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
      SendMessageW(hwnd(), CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
    --listing_;
  }
  // Whether the list is being filled from the model.
  bool listing() const { return listing_ > 0; }
  // The item the user chose from the list; none while the list is filled.
  std::optional<std::size_t> Chosen() const {
    const LRESULT index = SendMessageW(hwnd(), CB_GETCURSEL, 0, 0);
    if (listing() || index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
  }

  void Place() override {
    const controls::Place& place = model().place();
    MoveWindow(hwnd(), place.left, place.top, place.width, kDropDownHeight,
               TRUE);
    FitSelectionField(place.height);
  }

 private:
  // The closed box is as high as its selection field and the field's
  // frame, one pixel for one. The height read back for the field need not
  // be the one set (Wine adds two), so a first setting is corrected once.
  void FitSelectionField(int height) {
    const auto closed_height = [this] {
      RECT closed;
      GetWindowRect(hwnd(), &closed);
      return static_cast<int>(closed.bottom - closed.top);
    };
    auto field = static_cast<int>(
        SendMessageW(hwnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int tries = 0; tries < 2; ++tries) {
      const int missing = height - closed_height();
      if (missing == 0 || field + missing <= 0) return;
      field += missing;
      SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
  }

  int listing_ = 0;
};

// Editable drop-down box: any text can be typed; picking an item copies it
// into the text line through the model.
class ComboBoxWindow : public DropDownWindow {
 public:
  ComboBoxWindow(controls::ComboBox& model, const Site& site)
      : DropDownWindow(model, site, CBS_DROPDOWN | CBS_AUTOHSCROLL),
        combo_(model) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(hwnd(), &info) && info.hwndItem) {
      Adopt(info.hwndItem, false);
    }
  }

  void Mirror(Property property) override {
    DropDownWindow::Mirror(property);
    if (property == Property::kItems) ShowItems(combo_.items());
    // Emptying the list empties the text line too.
    if (property == Property::kItems || property == Property::kText) {
      SetTextQuietly(hwnd(), Widen(combo_.text()));
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (quiet() || listing()) return;
    if (code == CBN_EDITCHANGE) {
      const Typed typed(hwnd(), true);
      combo_.SetText(typed.text());
      typed.PutCaretBack();
    } else if (code == CBN_SELCHANGE) {
      if (const auto item = Chosen()) combo_.PickItem(*item);
    }
  }

 private:
  controls::ComboBox& combo_;
};

// A drop-down list that only offers its items (the drives).
class DriveListWindow : public DropDownWindow {
 public:
  DriveListWindow(controls::DriveList& model, const Site& site)
      : DropDownWindow(model, site, CBS_DROPDOWNLIST), drives_(model) {}

  void Mirror(Property property) override {
    DropDownWindow::Mirror(property);
    if (property == Property::kItems) ShowItems(drives_.items());
    if (property == Property::kItems || property == Property::kSelection) {
      const auto selected = drives_.selected();
      SendMessageW(
          hwnd(), CB_SETCURSEL,
          selected ? static_cast<WPARAM>(*selected) : static_cast<WPARAM>(-1),
          0);
    }
  }

  void OnCommand(WORD code, HWND) override {
    if (code != CBN_SELCHANGE) return;
    if (const auto item = Chosen()) drives_.Choose(*item);
  }

 private:
  controls::DriveList& drives_;
};

// The folder list: the way to the current folder with open-folder pictures,
// the folders inside it with closed ones. A click highlights a line; a
// double click opens it.
class FolderListWindow : public ControlWindow {
 public:
  FolderListWindow(controls::FolderList& model, const Site& site)
      : ControlWindow(model), folders_(model) {
    Adopt(Create(site, WC_LISTBOXW,
                 LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                     LBS_NOINTEGRALHEIGHT | WS_VSCROLL | TabStop(model),
                 WS_EX_CLIENTEDGE),
          true);
    SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, kFolderItemHeight);
  }

  void Mirror(Property property) override {
    ControlWindow::Mirror(property);
    if (property == Property::kItems) {
      SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
      SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
      for (const controls::FolderItem& folder : folders_.items()) {
        SendMessageW(hwnd(), LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(folder.caption).c_str()));
      }
      SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd(), nullptr, TRUE);
    }
    if (property == Property::kItems || property == Property::kSelection) {
      SendMessageW(hwnd(), LB_SETCURSEL, folders_.highlighted(), 0);
    }
  }

  void OnCommand(WORD code, HWND) override {
    const LRESULT line = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0);
    if (line < 0) return;
    if (code == LBN_SELCHANGE) {
      folders_.Highlight(static_cast<std::size_t>(line));
    } else if (code == LBN_DBLCLK) {
      folders_.Open(static_cast<std::size_t>(line));
    }
  }

  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    if (item.itemID == static_cast<UINT>(-1) ||
        item.itemID >= folders_.items().size()) {
      return true;
    }
    const controls::FolderItem& folder = folders_.items()[item.itemID];
    const bool selected = item.itemState & ODS_SELECTED;
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect,
             GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int left = rect.left + 1 + folder.level * kFolderIndent;
    DrawIconEx(item.hDC, left,
               rect.top + (rect.bottom - rect.top - kPictureSize) / 2,
               FolderPicture(folder.open), kPictureSize, kPictureSize, 0,
               nullptr, DI_NORMAL);
    left += kPictureSize + 3;
    RECT text{left, rect.top, rect.right, rect.bottom};
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, Widen(folder.caption).c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &rect);
    return true;
  }

 private:
  // The shell's folder pictures, as its folder views show them.
  static HICON FolderPicture(bool open) {
    static HMODULE shell =
        LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    constexpr int kClosedFolder = 4;
    constexpr int kOpenFolder = 5;
    return static_cast<HICON>(
        LoadImageW(shell, MAKEINTRESOURCEW(open ? kOpenFolder : kClosedFolder),
                   IMAGE_ICON, kPictureSize, kPictureSize, LR_SHARED));
  }

  controls::FolderList& folders_;
};

}  // namespace

std::unique_ptr<ControlWindow> MakeComboBoxWindow(controls::ComboBox& model,
                                                  const Site& site) {
  return std::make_unique<ComboBoxWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeDriveListWindow(controls::DriveList& model,
                                                   const Site& site) {
  return std::make_unique<DriveListWindow>(model, site);
}

std::unique_ptr<ControlWindow> MakeFolderListWindow(controls::FolderList& model,
                                                    const Site& site) {
  return std::make_unique<FolderListWindow>(model, site);
}

}  // namespace korvel::winview
