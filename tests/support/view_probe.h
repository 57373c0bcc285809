// SPDX-License-Identifier: GPL-3.0-or-later
// Reaches what a renderer shows of a form by the controls' names, as a user
// sees and works it: what stands where, with which text, state, colour and
// hint, and clicks and keys through the renderer's own input path. Each
// renderer has its probe, so that one table of cases (view_cases.h) runs
// against every renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/control.h"
#include "controls/form.h"
#include "controls/form_renderer.h"

namespace korvel::testing {

// Left, top, width and height in pixels, in the client area of the form's
// window; for the form itself, its client area.
struct ShownPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ShownPlace&, const ShownPlace&) = default;
};

enum class Key {
  kTab,
  kEnter,
  kEscape,
  kSpace,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kBackspace,
  kDelete,
};

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

class ViewProbe {
 public:
  virtual ~ViewProbe() = default;

  // What the user sees of a control; the form goes by its own name. A name
  // that the renderer does not show is a fault of the test and throws.
  virtual bool Exists(std::string_view name) const = 0;
  // The caption as shown, the text of an input, a page's tab caption, the
  // chosen item of a drop-down list.
  virtual std::string Text(std::string_view name) const = 0;
  virtual bool Checked(std::string_view name) const = 0;
  virtual bool Enabled(std::string_view name) const = 0;
  // On screen now: itself, its containers and its page shown.
  virtual bool Shown(std::string_view name) const = 0;
  // Whether the typed characters show as masking characters.
  virtual bool Masked(std::string_view name) const = 0;
  virtual Rgb Background(std::string_view name) const = 0;
  // How the renderer shows the model's colour names.
  virtual Rgb ColourOf(controls::Colour colour) const = 0;
  // The font's name, character height and style; the colour is not read.
  virtual controls::Font FontOf(std::string_view name) const = 0;
  // The text that pops up over the control, lines joined by "\n"; empty
  // when none does.
  virtual std::string Hint(std::string_view name) const = 0;
  virtual ShownPlace Place(std::string_view name) const = 0;
  virtual std::vector<std::string> Items(std::string_view name) const = 0;
  // Whether the mouse pointer is a hand over the control.
  virtual bool ShowsHand(std::string_view name) const = 0;
  // The control with the keyboard focus; empty for none.
  virtual std::string Focused() const = 0;
  // The decimal separator of the user's language, which a spin box takes.
  virtual std::string DecimalSeparator() const = 0;

  // What the user does. A click is the mouse's: on a page, its tab; on a
  // menu item, choosing it.
  virtual void Click(std::string_view name) = 0;
  // Picks an item from a drop-down box's list or a list's line.
  virtual void PickItem(std::string_view name, std::size_t index) = 0;
  virtual void DoubleClickItem(std::string_view name, std::size_t index) = 0;
  virtual void Focus(std::string_view name) = 0;
  // A key pressed and released on the focused control.
  virtual void Press(Key key) = 0;
  // Characters typed into the focused control at its caret.
  virtual void Type(std::string_view text) = 0;
  // Focuses an input, selects all its text and types over it.
  virtual void TypeInto(std::string_view name, std::string_view text) = 0;
  // The window's close box.
  virtual void CloseBox() = 0;
  // Runs the action once the event loop next runs, as inside a modal
  // window's loop.
  virtual void Later(std::function<void()> action) = 0;
};

// Shows a form with a renderer: makes its window (shown when the form is)
// with `beep` sounding a refused key and the controls of `pages`, and
// returns its probe, which keeps the window.
using ShowForm = std::unique_ptr<ViewProbe> (*)(
    controls::Form& form, std::function<void()> beep,
    controls::FormRenderer::Pages pages);

struct Renderer {
  const char* name;
  ShowForm show;
};

}  // namespace korvel::testing
