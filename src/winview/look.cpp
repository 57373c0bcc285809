// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/look.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

#include "platform/win32/wide_text.h"

namespace korvel::winview {
namespace {

using FontKey = std::tuple<std::string, int, bool, bool, bool>;

// The standard button pictures as lines on a 16 x 16 grid.
struct Stroke {
  // Grid units, not pixels: DrawStrokes scales both ends by size / 16, so one table serves each
  // icon size.
  POINT from;
  POINT to;
};
const std::vector<Stroke> kCheckMark = {{{3, 8}, {6, 11}}, {{6, 11}, {12, 4}}};
const std::vector<Stroke> kCross = {{{4, 4}, {12, 12}}, {{12, 4}, {4, 12}}};

void DrawStrokes(HDC dc, const std::vector<Stroke>& strokes, int size,
                 COLORREF colour) {
  // The pen grows with the icon but is at least 2 pixels wide: size 16 gives 2, size 32 gives 4.
  HPEN pen = CreatePen(PS_SOLID, std::max(2, size / 8), colour);
  HGDIOBJ old = SelectObject(dc, pen);
  for (const Stroke& stroke : strokes) {
    // Multiplying before dividing keeps the integer arithmetic exact for longer: at size 24 the
    // grid point 3 becomes 72 / 16 = 4, where 24 / 16 first would give 3.
    MoveToEx(dc, stroke.from.x * size / 16, stroke.from.y * size / 16, nullptr);
    LineTo(dc, stroke.to.x * size / 16, stroke.to.y * size / 16);
  }
  // The old pen goes back first, as GDI objects must not be deleted while a device context has
  // them selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// An icon of the strokes in the colour on a transparent ground.
HICON DrawnIcon(const std::vector<Stroke>& strokes, int size, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's context: a fresh memory context holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the colour.
  HBITMAP picture = CreateCompatibleBitmap(screen, size, size);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  const RECT all{0, 0, size, size};

  HGDIOBJ old = SelectObject(dc, picture);
  // Where the mask is white, the picture is combined with the screen by XOR, so the ground has to
  // be black to leave the screen as it is.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawStrokes(dc, strokes, size, colour);
  SelectObject(dc, mask);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Black in the mask marks the opaque pixels, so the same strokes at the same width are drawn
  // again to cover exactly the coloured ones.
  DrawStrokes(dc, strokes, size, RGB(0, 0, 0));
  SelectObject(dc, old);

  ICONINFO info{TRUE, 0, 0, mask, picture};
  // The icon gets copies of both bitmaps, so they are deleted here; the icon itself passes to the
  // caller.
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(picture);
  DeleteObject(mask);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return icon;
}

// The resource name of a compiled-in picture: "paste-disabled" is
// PASTE_DISABLED.
std::wstring ResourceName(std::string_view name) {
  std::wstring resource = platform::Widen(name);
  for (wchar_t& c : resource) {
    c = c == L'-' ? L'_' : static_cast<wchar_t>(std::towupper(c));
  }
  return resource;
}

// Gives null when there is no such resource, which MakePicture relies on to find out whether a
// disabled variant exists.
HICON CompiledIn(std::string_view name, int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       ResourceName(name).c_str(), IMAGE_ICON,
                                       size, size, 0));
}

HICON MakePicture(std::string_view name, int size, bool disabled) {
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  if (name == "ok") {
    return DrawnIcon(kCheckMark, size, disabled ? grey : RGB(0, 128, 0));
  }
  if (name == "cancel") {
    return DrawnIcon(kCross, size, disabled ? grey : RGB(192, 0, 0));
  }
  if (name == kProgramPicture) return CompiledIn("korvel", size);
  if (disabled) {
    // A missing variant falls through to the plain picture: "paste" disabled tries PASTE_DISABLED,
    // then PASTE.
    if (HICON variant = CompiledIn(std::string(name) + "-disabled", size)) {
      return variant;
    }
  }
  return CompiledIn(name, size);
}

}  // namespace

HFONT FontOf(const controls::Font& font) {
  static std::map<FontKey, HFONT> fonts;
  // The key has to hold each property that CreateFontW gets below; one left out would let two
  // different fonts share a handle.
  const FontKey key{font.name, font.height, font.bold, font.italic,
                    font.underline};
  auto [found, added] = fonts.try_emplace(key, nullptr);
  if (added) {
    // A negative height asks for the character height, without the
    // internal leading, as the windows give it.
    found->second = CreateFontW(
        -font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
        font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        platform::Widen(font.name).c_str());
  }
  return found->second;
}

COLORREF TextColourOf(controls::TextColour colour) {
  switch (colour) {
    case controls::TextColour::kBlack:
      return RGB(0, 0, 0);
    case controls::TextColour::kNavy:
      return RGB(0, 0, 0x80);
    case controls::TextColour::kBlue:
      return RGB(0, 0, 0xFF);
    case controls::TextColour::kButtonText:
      break;
  }
  // Read from the system at each call and not kept, so a change of the user's colours shows at the
  // next call.
  return GetSysColor(COLOR_BTNTEXT);
}

int SystemColourIndex(controls::Colour colour) {
  switch (colour) {
    case controls::Colour::clWindow:
      return COLOR_WINDOW;
    case controls::Colour::clActiveBorder:
      return COLOR_ACTIVEBORDER;
    case controls::Colour::clBtnFace:
      break;
  }
  return COLOR_BTNFACE;
}

COLORREF ColourOf(controls::Colour colour) {
  return GetSysColor(SystemColourIndex(colour));
}

HBRUSH BrushOf(controls::Colour colour) {
  // The system owns this brush, so callers must not delete it.
  return GetSysColorBrush(SystemColourIndex(colour));
}

// Doubles each '&', so that "Save & go" becomes "Save && go" and the control draws one '&' instead
// of an underlined letter. ShownCaption turns the result back.
std::wstring CaptionText(std::string_view caption) {
  std::wstring text;
  for (wchar_t c : platform::Widen(caption)) {
    if (c == L'&') text += L'&';
    text += c;
  }
  return text;
}

std::wstring ShownCaption(std::wstring_view text) {
  std::wstring shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Steps over the mark and keeps what follows it: "&&" gives "&" and "&Open" gives "Open". A
    // lone '&' at the end is dropped, and the break keeps the index within the text.
    if (text[i] == L'&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

HICON PictureOf(std::string_view name, int size, bool disabled) {
  static std::map<std::tuple<std::string, int, bool>, HICON> pictures;
  auto [found, added] =
      pictures.try_emplace({std::string(name), size, disabled}, nullptr);
  // A null result stays in the map as well, so an unknown name is looked up once for each size and
  // state.
  if (added) found->second = MakePicture(name, size, disabled);
  return found->second;
}

}  // namespace korvel::winview
