// SPDX-License-Identifier: GPL-3.0-or-later
// The generic Qt renderer of the form model: one window per form, one widget
// per control at the control's place, kept in step with every change of the
// model, with user input turned into calls on the model.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/form.h"
#include "controls/form_renderer.h"
#include "view/control_widgets.h"

class QEventLoop;
class QMenu;
class QMenuBar;

namespace korvel::view {

class FormView : public controls::FormRenderer {
 public:
  struct Options {
    // Sounds when a key is refused; the system's beep when empty.
    Beeper beep = {};
    // Builds the window only when the form is first shown, as it is then: a
    // window that may never open costs nothing until it does.
    bool build_when_shown = false;
    Pages pages = Pages::kShown;
  };

  // Builds the window of the form, hidden until the form is shown (or
  // waits for that with `build_when_shown`), and becomes the form's modal
  // runner. The form must outlive the view.
  explicit FormView(controls::Form& form);
  FormView(controls::Form& form, Options options);
  ~FormView() override;

  // The top-level window. Its objectName is the form's name; every control's
  // widget (or menu action) carries the control's name as objectName. Throws
  // std::logic_error while a window built when shown has not been yet.
  QWidget& window() const;

  // The widget of a control; nullptr for menu items, unknown controls and
  // a window not built yet.
  QWidget* WidgetOf(const controls::Control& control) const;
  // The control whose widget is or holds the widget (a spin box's line, a
  // notebook's tab row); nullptr for none.
  controls::Control* ControlOf(const QWidget* widget) const;

 private:
  struct Entry {
    QWidget* widget = nullptr;
    ControlView* view = nullptr;
  };

  void MakeWindow() override;
  void Make(controls::Control& control) override;
  void MakeMenu(controls::Control& main_menu) override;
  void FinishWindow() override;
  void FinishPage(const controls::Control& page) override;
  void MirrorNew(controls::Control& control,
                 std::span<const controls::Property> properties) override;
  bool MirrorControl(controls::Control& control,
                     controls::Property property) override;
  void MirrorWindow(controls::Property property) override;
  void RunModal() override;

  // The widget on which the controls of the container stand.
  QWidget& HostOf(const controls::Control& container) const;
  // The widget of a control of the model type, registered.
  template <class Widget, class Model, class... Extra>
  Widget& Create(controls::Control& control, QWidget& parent, Extra&&... extra);
  void MakeMenuItem(controls::MenuItem& item, QWidget& menu);
  // A right click on the widget (or the menu key) opens the popup menu.
  void OpenOnRightClick(QWidget& widget, controls::PopupMenu& menu);
  QMenu& PopupMenu(controls::PopupMenu& menu);
  void Register(controls::Control& control, QWidget* widget, ControlView& view);
  void Centre();
  // Returns the widget first in the order; nullptr for none.
  QWidget* SetUpTabOrder();
  // Drops anywhere on the window reach the form, none of the widgets on
  // `widget` (the window or a page).
  void TakeDropsForTheWholeWindow(const QWidget& widget);

  Options options_;
  std::unique_ptr<QWidget> window_;
  QWidget* client_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QEventLoop* modal_loop_ = nullptr;
  std::unordered_map<const controls::Control*, Entry> entries_;
  std::unordered_map<const QWidget*, controls::Control*> controls_;
  std::unordered_map<const controls::PopupMenu*, QMenu*> popup_menus_;
};

}  // namespace korvel::view
