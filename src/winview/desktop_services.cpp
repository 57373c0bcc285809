// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/desktop_services.h"

#include <windows.h>

#include <commdlg.h>

#include <cstring>

#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"

namespace korvel::winview {

using platform::MessageIcon;
using platform::Narrow;
using platform::Widen;

void Win32MessageBoxes::Show(std::string_view text, MessageIcon icon) {
  UINT style = MB_OK;
  if (icon == MessageIcon::kError) style |= MB_ICONERROR;
  if (icon == MessageIcon::kInformation) style |= MB_ICONINFORMATION;
  // Null when no window of the calling thread is active. MB_TASKMODAL then stands in for the
  // missing owner and keeps the thread's other top-level windows disabled while the box is open.
  const HWND owner = GetActiveWindow();
  MessageBoxW(owner, Widen(text).c_str(),
              Widen(platform::kApplicationTitle).c_str(),
              style | (owner ? 0 : MB_TASKMODAL));
}

// Nullopt covers a clipboard that cannot be opened, holds no text or cannot be locked; an empty
// text comes back as an empty string.
std::optional<std::string> Win32Clipboard::Text() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::string> text;
  // The handle stays the clipboard's: it is unlocked but not freed, and the text is copied out
  // before CloseClipboard, after which the handle may no longer be used.
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Up to its NUL, within the memory the clipboard holds.
      const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
      std::size_t length = 0;
      while (length < limit && wide[length] != L'\0') ++length;
      text = Narrow(std::wstring_view(wide, length));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void Win32Clipboard::SetText(std::string_view text) {
  const std::wstring wide = Widen(text);
  // Counts the closing NUL, which CF_UNICODETEXT requires: "ab" takes (2 + 1) * 2 = 6 bytes.
  const std::size_t size = (wide.size() + 1) * sizeof(wchar_t);
  // SetClipboardData wants moveable memory. It is filled before the clipboard is opened, so a
  // failed allocation leaves the old contents in place.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return;
  std::memcpy(GlobalLock(memory), wide.c_str(), size);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  // The clipboard owns the memory once it takes it.
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

std::wstring DialogFilter(std::string_view filter) {
  std::wstring parts = Widen(filter);
  for (wchar_t& c : parts) {
    if (c == L'|') c = L'\0';
  }
  // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL. The result has NULs inside, so its length
  // must come from the string and not from a NUL search.
  return parts + L'\0' + L'\0';
}

namespace {

using OpenDialog = decltype(&GetOpenFileNameW);

// The common dialogs come with the printing system: they are loaded the
// first time a file is chosen.
OpenDialog OpenFileDialog() {
  // The lookup runs once and its result is kept, a null one included, so a failed load is not
  // tried again.
  static const auto dialog =
      platform::SystemFunction<OpenDialog>(L"comdlg32.dll", "GetOpenFileNameW");
  return dialog;
}

}  // namespace

std::optional<std::string> Win32FilePicker::ChooseFile(
    std::string_view filter) {
  const OpenDialog open_dialog = OpenFileDialog();
  if (!open_dialog) return std::nullopt;
  // The dialog structure holds bare pointers into this string and into file, so both must outlive
  // the call.
  const std::wstring filters = DialogFilter(filter);
  // Filled with NULs, so the dialog opens with no file name proposed.
  std::wstring file(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
  // Zero means cancelled or failed; the caller sees nullopt for both.
  if (!open_dialog(&dialog)) return std::nullopt;
  file.resize(file.find(L'\0'));
  return Narrow(file);
}

}  // namespace korvel::winview
