// SPDX-License-Identifier: GPL-3.0-or-later
// The generic Qt renderer of the form model: one window per form, one widget
// per control at the control's place, kept in step with every change of the
// model, with user input turned into calls on the model.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/form.h"
#include "view/control_widgets.h"

class QEventLoop;
class QMenu;
class QMenuBar;

namespace korvel::view {

class FormView {
 public:
  struct Options {
    // Sounds when a key is refused; the system's beep when empty.
    Beeper beep = {};
    // Builds the window only when the form is first shown, as it is then: a
    // window that may never open costs nothing until it does.
    bool build_when_shown = false;
  };

  // Builds the window of the form, hidden until the form is shown (or
  // waits for that with `build_when_shown`), and becomes the form's modal
  // runner. The form must outlive the view.
  explicit FormView(controls::Form& form);
  FormView(controls::Form& form, Options options);
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;
  ~FormView();

  controls::Form& form() const { return form_; }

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

  void BuildWindow();
  void Build(controls::Control& control, QWidget& parent);
  void BuildChildren(const controls::Control& container, QWidget& parent);
  void BuildContainer(controls::Control& container, QWidget& widget);
  // The widget of a control of the model type, registered.
  template <class Widget, class Model, class... Extra>
  Widget& Create(controls::Control& control, QWidget& parent, Extra&&... extra);
  void BuildMenu(controls::Control& main_menu);
  void BuildMenuItem(controls::MenuItem& item, QWidget& menu);
  // A right click on the widget (or the menu key) opens the popup menu.
  void OpenOnRightClick(QWidget& widget, controls::PopupMenu& menu);
  QMenu& PopupMenu(controls::PopupMenu& menu);
  void Register(controls::Control& control, QWidget* widget, ControlView& view);
  void MirrorAll(controls::Control& control);
  void Mirror(controls::Control& control, controls::Property property);
  void MirrorForm(controls::Property property);
  void MirrorDescendants(const controls::Control& control,
                         controls::Property property);
  void Centre();
  // Shows the window modally until the form hides it.
  void RunModal();
  void SetUpTabOrder();
  // Drops anywhere on the window reach the form, none its controls.
  void TakeDropsForTheWholeWindow();

  controls::Form& form_;
  Options options_;
  bool built_ = false;
  std::unique_ptr<QWidget> window_;
  QWidget* client_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QEventLoop* modal_loop_ = nullptr;
  std::unordered_map<const controls::Control*, Entry> entries_;
  std::unordered_map<const QWidget*, controls::Control*> controls_;
  std::unordered_map<const controls::PopupMenu*, QMenu*> popup_menus_;
  controls::Form::ObserverId observer_;
};

}  // namespace korvel::view
