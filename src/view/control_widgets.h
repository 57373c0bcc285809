// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widgets that show one control of the form model each. They keep no
// state of their own: user input becomes a call on the model, and every
// change of the model comes back through Mirror().
#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

#include "controls/choice.h"
#include "controls/control.h"
#include "controls/keyboard.h"
#include "controls/lists.h"
#include "controls/notebook.h"
#include "controls/spin_edit.h"
#include "controls/text.h"

class QAction;

namespace korvel::view {

// Implemented by the widget (or menu action) of each control.
class ControlView {
 public:
  virtual ~ControlView() = default;
  // Brings the widget in step with a changed property of its control.
  virtual void Mirror(controls::Property property) = 0;
};

using Beeper = std::function<void()>;

// The key of the form model a key event is, when it is one: Enter with any
// modifiers, Esc alone, the arrows and the page keys.
std::optional<controls::Key> ModelKey(const QKeyEvent& event);

// Enabled state, visibility, place, font and hint: what every widget shows
// of its control alike.
void MirrorCommon(QWidget& widget, const controls::Control& control,
                  controls::Property property);

// A caption that needs more room than its place widens the widget to the
// right, as a self-sizing label does: Qt draws a check mark and its gap a few
// pixels wider than the places were laid out for. The caption is measured
// only when the property can change the room it needs.
void FitCaption(QWidget& widget, const controls::Control& control,
                controls::Property property,
                const std::function<int()>& caption_width);

class CheckBoxWidget : public QCheckBox, public ControlView {
 public:
  CheckBoxWidget(controls::CheckBox& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 protected:
  // A click or Space asks the model, which decides the new state.
  void nextCheckState() override { model_.Click(); }

 private:
  controls::CheckBox& model_;
};

// Exclusivity within a group box is the model's: Qt's own auto-exclusive
// logic stays off.
class RadioButtonWidget : public QRadioButton, public ControlView {
 public:
  RadioButtonWidget(controls::RadioButton& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 protected:
  void nextCheckState() override { model_.Click(); }

 private:
  controls::RadioButton& model_;
};

// A spin box whose text is the model's: typed text stays as typed, out of
// range or empty, until the box is left; the model clamps it then.
class SpinBoxWidget : public QAbstractSpinBox, public ControlView {
 public:
  SpinBoxWidget(controls::SpinEdit& model, Beeper beep, QWidget* parent);
  void Mirror(controls::Property property) override;

  void stepBy(int steps) override { model_.Step(steps); }
  QValidator::State validate(QString&, int&) const override {
    return QValidator::Acceptable;
  }
  void fixup(QString&) const override {}

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  controls::SpinEdit& model_;
  Beeper beep_;
  char32_t decimal_separator_;
};

// Edit box and password box.
class EditWidget : public QLineEdit, public ControlView {
 public:
  EditWidget(controls::Edit& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  controls::Edit& model_;
};

// Editable drop-down box: any text can be typed; picking an entry copies it
// into the text line.
class ComboBoxWidget : public QComboBox, public ControlView {
 public:
  ComboBoxWidget(controls::ComboBox& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::ComboBox& model_;
};

// A label; a link label has the hand pointer. A click runs its handler.
class LabelWidget : public QLabel, public ControlView {
 public:
  LabelWidget(controls::Label& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  controls::Label& model_;
};

class ImageWidget : public QLabel, public ControlView {
 public:
  ImageWidget(controls::Image& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Image& model_;
};

// Push button and picture button: they take the focus, and a click or
// Space runs the handler; Enter goes to their window, which asks the model.
class PushButtonWidget : public QPushButton, public ControlView {
 public:
  PushButtonWidget(controls::Button& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Button& model_;
};

// Flat button: no frame until the mouse is over it, and it never takes the
// focus, so a spin box being typed into stays unfinished.
class SpeedButtonWidget : public QToolButton, public ControlView {
 public:
  SpeedButtonWidget(controls::Button& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Button& model_;
};

// Group box, panel and the placeholder of kinds not drawn yet: frames that
// hold other controls.
class GroupBoxWidget : public QGroupBox, public ControlView {
 public:
  GroupBoxWidget(controls::Control& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Control& model_;
};

class FrameWidget : public QFrame, public ControlView {
 public:
  FrameWidget(controls::Control& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Control& model_;
};

// The tabbed notebook. Each page's controls stand on a client widget of the
// notebook's own, placed where the page's client area starts, so that the
// controls' places hold whatever room the style gives the tabs.
class PageWidget;

class NotebookWidget : public QTabWidget, public ControlView {
 public:
  static constexpr QPoint kPageOrigin{4, 24};

  NotebookWidget(controls::TabbedNotebook& model, QWidget* parent);
  void Mirror(controls::Property property) override;

  // The widget on which the controls of the page stand.
  PageWidget& AddPage(controls::Page& page);

 private:
  void PlacePages();
  void ShowCurrentPage();

  controls::TabbedNotebook& model_;
  std::vector<QWidget*> clients_;
};

class PageWidget : public QWidget, public ControlView {
 public:
  PageWidget(controls::Page& model, NotebookWidget& notebook, int index);
  void Mirror(controls::Property property) override;

 private:
  controls::Page& model_;
  NotebookWidget& notebook_;
  int index_;
};

// The folder list: the way to the current folder with open-folder pictures,
// the folders inside it with closed ones. A click highlights a line; a
// double click opens it.
class FolderListWidget : public QListWidget, public ControlView {
 public:
  FolderListWidget(controls::FolderList& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::FolderList& model_;
};

// A drop-down list that only offers its items (the drives).
class DriveListWidget : public QComboBox, public ControlView {
 public:
  DriveListWidget(controls::DriveList& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::DriveList& model_;
};

class MenuBarWidget : public QMenuBar, public ControlView {
 public:
  MenuBarWidget(controls::Control& model, QWidget* parent);
  void Mirror(controls::Property property) override;

 private:
  controls::Control& model_;
};

// A menu item: an action of the menu bar or of a submenu.
class MenuItemView : public QObject, public ControlView {
 public:
  MenuItemView(controls::MenuItem& model, QAction& action);
  void Mirror(controls::Property property) override;

 private:
  controls::MenuItem& model_;
  QAction& action_;
};

}  // namespace korvel::view
