// SPDX-License-Identifier: GPL-3.0-or-later
// The probe of the Win32 renderer: it reads the Windows controls and drives
// them with window messages through the program's own message loop, where
// the dialog manager sees the keys.
#pragma once

#include <windows.h>

#include <memory>

#include "view_probe.h"
#include "winview/form_window.h"

namespace korvel::testing {

class Win32Probe : public ViewProbe {
 public:
  // Probes the window of a renderer the caller keeps.
  explicit Win32Probe(const winview::FormWindow& window);
  // A ShowForm of the Win32 renderer.
  static std::unique_ptr<ViewProbe> Show(controls::Form& form,
                                         std::function<void()> beep,
                                         controls::FormRenderer::Pages pages);
  Win32Probe(const Win32Probe&) = delete;
  Win32Probe& operator=(const Win32Probe&) = delete;
  ~Win32Probe() override;

  bool Exists(std::string_view name) const override;
  std::string Text(std::string_view name) const override;
  bool Checked(std::string_view name) const override;
  bool Enabled(std::string_view name) const override;
  bool Shown(std::string_view name) const override;
  bool Masked(std::string_view name) const override;
  Rgb Background(std::string_view name) const override;
  Rgb ColourOf(controls::Colour colour) const override;
  controls::Font FontOf(std::string_view name) const override;
  std::string Hint(std::string_view name) const override;
  ShownPlace Place(std::string_view name) const override;
  std::vector<std::string> Items(std::string_view name) const override;
  bool ShowsHand(std::string_view name) const override;
  std::string DecimalSeparator() const override;
  std::string Focused() const override;

  void Click(std::string_view name) override;
  void PickItem(std::string_view name, std::size_t index) override;
  void DoubleClickItem(std::string_view name, std::size_t index) override;
  void Focus(std::string_view name) override;
  void Press(Key key) override;
  void Type(std::string_view text) override;
  void TypeInto(std::string_view name, std::string_view text) override;
  void CloseBox() override;
  void Later(std::function<void()> action) override;

  // The window that stands for the control.
  HWND WindowOf(std::string_view name) const;

 private:
  Win32Probe(std::unique_ptr<winview::FormWindow> window);

  controls::Control& Named(std::string_view name) const;
  // A left click at a point of a window, as the mouse sends it.
  void ClickAt(HWND window, POINT point, bool twice = false);

  std::unique_ptr<winview::FormWindow> own_;
  const winview::FormWindow& window_;
  // Runs the actions handed to Later() when its message arrives.
  HWND later_;
};

}  // namespace korvel::testing
