// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/drop_target.h"

#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace korvel::winview {
namespace {

// Asks for the whole content (index -1) as global memory, the one medium TextOf reads.
FORMATETC FormatOf(CLIPFORMAT format) {
  return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool Offers(IDataObject& data, CLIPFORMAT format) {
  FORMATETC wanted = FormatOf(format);
  // Compared with S_OK because S_FALSE would also pass a SUCCEEDED test.
  return data.QueryGetData(&wanted) == S_OK;
}

// The text in the offered memory up to its first NUL, within its size.
template <typename Char>
std::optional<std::basic_string<Char>> TextOf(IDataObject& data,
                                              CLIPFORMAT format) {
  FORMATETC wanted = FormatOf(format);
  STGMEDIUM medium{};
  if (data.GetData(&wanted, &medium) != S_OK) return std::nullopt;
  std::optional<std::basic_string<Char>> text;
  // On another medium the text stays unset, but the medium is still released below.
  if (medium.tymed == TYMED_HGLOBAL) {
    if (const auto* chars =
            static_cast<const Char*>(GlobalLock(medium.hGlobal))) {
      // The block may be larger than the text, or lack a NUL. Both bounds are needed: 10 bytes of
      // wchar_t allow at most 5 characters.
      const std::size_t limit = GlobalSize(medium.hGlobal) / sizeof(Char);
      std::size_t length = 0;
      while (length < limit && chars[length] != Char{}) ++length;
      text.emplace(chars, length);
      GlobalUnlock(medium.hGlobal);
    }
  }
  // Comes last, as it may free the memory that chars points into; text holds its own copy by then.
  ReleaseStgMedium(&medium);
  return text;
}

std::string FromCodePage(const std::string& text) {
  // The first call measures and the second fills. An empty text gives length 0 and so an empty
  // result.
  const int length = MultiByteToWideChar(
      CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return platform::Narrow(wide);
}

// The shell's names of a URL's formats (CFSTR_INETURLW, CFSTR_SHELLURL).
constexpr wchar_t kUrlW[] = L"UniformResourceLocatorW";
constexpr wchar_t kUrl[] = L"UniformResourceLocator";

// Registering a name again returns the same number, so calling this for each query is harmless.
// Registered formats lie in 0xC000 to 0xFFFF and fit a CLIPFORMAT.
CLIPFORMAT Registered(const wchar_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

}  // namespace

// A format that cannot be read falls through to the next one, but one that reads as an empty
// string still counts as found and ends the search.
std::optional<controls::Dropped> DroppedFrom(IDataObject& data) {
  if (Offers(data, CF_HDROP)) return std::nullopt;
  if (auto url = TextOf<wchar_t>(data, Registered(kUrlW))) {
    return controls::Dropped{.uri_list = {}, .text = platform::Narrow(*url)};
  }
  if (auto url = TextOf<char>(data, Registered(kUrl))) {
    return controls::Dropped{.uri_list = {}, .text = FromCodePage(*url)};
  }
  if (auto text = TextOf<wchar_t>(data, CF_UNICODETEXT)) {
    return controls::Dropped{.uri_list = {}, .text = platform::Narrow(*text)};
  }
  return std::nullopt;
}

// No AddRef before handing out the pointer, since the counts here are constant and the window
// decides the lifetime.
HRESULT DropTarget::QueryInterface(REFIID id, void** object) {
  if (id == IID_IUnknown || id == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// With copy and link allowed the answer is copy; with move alone the mask leaves 0, which is
// DROPEFFECT_NONE.
DWORD DropTarget::EffectFor(bool takes, DWORD allowed) {
  if (!takes) return DROPEFFECT_NONE;
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return allowed & DROPEFFECT_LINK;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Tests the same formats as DroppedFrom without fetching data, so the two lists must change
  // together. The answer is stored because DragOver is given no data object.
  offered_ = data && !Offers(*data, CF_HDROP) &&
             (Offers(*data, Registered(kUrlW)) ||
              Offers(*data, Registered(kUrl)) || Offers(*data, CF_UNICODETEXT));
  *effect = EffectFor(offered_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = EffectFor(offered_, *effect);
  return S_OK;
}

HRESULT DropTarget::DragLeave() {
  offered_ = false;
  return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // A drop ends the drag without a DragLeave, so the flag is cleared here too. The effect then
  // follows what could really be read, not what DragEnter was offered.
  offered_ = false;
  const auto dropped = data ? DroppedFrom(*data) : std::nullopt;
  *effect = EffectFor(dropped.has_value(), *effect);
  if (dropped) form_.Drop(*dropped);
  return S_OK;
}

}  // namespace korvel::winview
