// SPDX-License-Identifier: GPL-3.0-or-later
// The probe of the Qt renderer: it reads the widgets and drives them with
// Qt's own mouse and key events, which go through the widgets' event
// handlers as a user's do.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "view/form_view.h"
#include "view_probe.h"

class QAction;

namespace korvel::testing {

class QtProbe : public ViewProbe {
 public:
  // Probes the window of a renderer the caller keeps.
  explicit QtProbe(const view::FormView& view);
  // A ShowForm of the Qt renderer.
  static std::unique_ptr<ViewProbe> Show(controls::Form& form,
                                         std::function<void()> beep);
  QtProbe(const QtProbe&) = delete;
  QtProbe& operator=(const QtProbe&) = delete;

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

  // The widget that stands for the control.
  QWidget& WidgetOf(std::string_view name) const;

 private:
  explicit QtProbe(std::unique_ptr<view::FormView> view);

  controls::Control& Named(std::string_view name) const;
  QAction& ActionOf(std::string_view name) const;
  QWidget& Window() const { return view_.window(); }
  // The widget the keys go to: the one with the focus in the window.
  QWidget& KeyTarget() const;

  std::unique_ptr<view::FormView> own_;
  const view::FormView& view_;
};

}  // namespace korvel::testing
