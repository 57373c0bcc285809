// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "view/look.h"
#include "view/qt_text.h"

namespace korvel::testing {
namespace {

using controls::Kind;

// A caption as the user reads it: a doubled "&" shows as one.
std::string ShownCaption(const QString& caption) {
  // A caption "Save && Close" comes out as "Save & Close"; a lone "&" stays as it is.
  QString shown = caption;
  shown.replace(QLatin1String("&&"), QLatin1String("&"));
  return view::ToStdString(shown);
}

// A page's tab index is its position among its parent's children, so the tab widget must hold its
// tabs in that same order. The third child gives 2. The page must have a parent.
std::size_t PageIndex(const controls::Control& page) {
  const auto& pages = page.parent()->children();
  return static_cast<std::size_t>(std::find(pages.begin(), pages.end(), &page) -
                                  pages.begin());
}

// kEnter maps to the main keyboard's Return, which Qt keeps apart from the keypad's Key_Enter.
// kDelete leaves the switch by its break, so that the function ends in a return on whatever path
// it takes.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::kTab:
      return Qt::Key_Tab;
    case Key::kEnter:
      return Qt::Key_Return;
    case Key::kEscape:
      return Qt::Key_Escape;
    case Key::kSpace:
      return Qt::Key_Space;
    case Key::kUp:
      return Qt::Key_Up;
    case Key::kDown:
      return Qt::Key_Down;
    case Key::kPageUp:
      return Qt::Key_PageUp;
    case Key::kPageDown:
      return Qt::Key_PageDown;
    case Key::kBackspace:
      return Qt::Key_Backspace;
    case Key::kDelete:
      break;
  }
  return Qt::Key_Delete;
}

// QColor::rgb() carries the alpha in its top byte. The mask drops it: opaque red 0xFFFF0000
// becomes 0xFF0000.
Rgb ToRgb(const QColor& colour) { return colour.rgb() & 0xFFFFFFu; }

// The line a user types into: an edit box's own, a drop-down box's or a
// spin box's.
QLineEdit* LineOf(QWidget& widget) {
  if (auto* line = qobject_cast<QLineEdit*>(&widget)) return line;
  // Null for a drop-down box that can't be edited, so callers must test the result.
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) return combo->lineEdit();
  return widget.findChild<QLineEdit*>();
}

// The list a drop-down box drops, or the list itself.
QAbstractItemView& ListOf(QWidget& widget) {
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    // The items can be clicked once the popup is on the screen, so this waits for its window
    // before handing out the view.
    combo->showPopup();
    if (!QTest::qWaitForWindowExposed(combo->view()->window())) {
      throw std::runtime_error("the list did not drop down");
    }
    return *combo->view();
  }
  // Not checked: the caller must name a drop-down box or an item view.
  return *qobject_cast<QAbstractItemView*>(&widget);
}

// Reads the widgets of a Qt renderer's window and drives them with Qt's own
// mouse and key events, which go through the widgets' event handlers as a
// user's do.
class QtProbe : public ViewProbe {
 public:
  // The probe keeps a reference here, so the caller's view must outlive it.
  explicit QtProbe(const view::FormView& view) : view_(view) {}
  explicit QtProbe(std::unique_ptr<view::FormView> view)
      : own_(std::move(view)), view_(*own_) {}

  // Throws on an unknown name, so a misspelt control stops the test instead of reading as an
  // absent or empty one.
  controls::Control& Named(std::string_view name) const {
    controls::Control* control = view_.form().Find(std::string(name));
    if (!control) throw std::logic_error("no control " + std::string(name));
    return *control;
  }

  QWidget& WidgetOf(std::string_view name) const {
    const controls::Control& control = Named(name);
    // The form itself is answered with the window, before the view is asked for a control's
    // widget.
    if (control.kind() == Kind::kForm) return Window();
    QWidget* widget = view_.WidgetOf(control);
    if (!widget) throw std::logic_error("no widget for " + std::string(name));
    return *widget;
  }

  QAction& ActionOf(std::string_view name) const {
    // Menu items are found by the QAction's object name, which must equal the control's name.
    auto* action = Window().findChild<QAction*>(view::ToQString(name));
    if (!action) throw std::logic_error("no action for " + std::string(name));
    return *action;
  }

  // Looked up afresh for each key. The application's focus widget comes first, as it may belong to
  // another window such as a dialog; then the widget this window would focus once active; then the
  // window, so that a key has somewhere to go.
  QWidget& KeyTarget() const {
    if (QWidget* focus = QApplication::focusWidget()) return *focus;
    if (QWidget* focus = Window().focusWidget()) return *focus;
    return Window();
  }

  bool Exists(std::string_view name) const override {
    // A name the form doesn't know throws even here; false means a known control that has no
    // action or widget in the window.
    const controls::Control& control = Named(name);
    if (control.kind() == Kind::kMenuItem) {
      return Window().findChild<QAction*>(view::ToQString(name)) != nullptr;
    }
    return control.kind() == Kind::kForm || view_.WidgetOf(control) != nullptr;
  }

  std::string Text(std::string_view name) const override {
    const controls::Control& control = Named(name);
    switch (control.kind()) {
      case Kind::kForm:
        return view::ToStdString(Window().windowTitle());
      case Kind::kMenuItem:
        return ShownCaption(ActionOf(name).text());
      case Kind::kPage:
        // A page's caption is on its tab, so it is read from the parent's tab widget and not from
        // the page's own widget.
        return ShownCaption(
            qobject_cast<QTabWidget*>(&WidgetOf(control.parent()->name()))
                ->tabText(static_cast<int>(PageIndex(control))));
      case Kind::kGroupBox:
      case Kind::kCheckBox:
      case Kind::kRadioButton:
      case Kind::kPushButton:
      case Kind::kBitBtn:
      case Kind::kSpeedButton: {
        QWidget& widget = WidgetOf(name);
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
          return ShownCaption(button->text());
        }
        // A widget of these kinds that is no button, such as a QGroupBox, has its caption in the
        // "title" property. Without that property the result is empty.
        return ShownCaption(widget.property("title").toString());
      }
      case Kind::kLabel:
        // Returned as the label holds it: doubled ampersands aren't reduced here, unlike in the
        // captions above.
        return view::ToStdString(
            qobject_cast<QLabel*>(&WidgetOf(name))->text());
      default:
        break;
    }
    QWidget& widget = WidgetOf(name);
    // Must come before LineOf, which gives null for a drop-down box that can't be edited;
    // currentText() works for both sorts.
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
      return view::ToStdString(combo->currentText());
    }
    if (QLineEdit* line = LineOf(widget))
      return view::ToStdString(line->text());
    return {};
  }

  bool Checked(std::string_view name) const override {
    return qobject_cast<QAbstractButton*>(&WidgetOf(name))->isChecked();
  }

  // What the user can work: a window that a modal window blocks is not.
  bool Enabled(std::string_view name) const override {
    const controls::Control& control = Named(name);
    if (control.kind() == Kind::kMenuItem) return ActionOf(name).isEnabled();
    if (control.kind() == Kind::kForm) {
      // Null when no modal window is open. The form also counts as enabled when it is itself the
      // modal window.
      const QWidget* modal = QApplication::activeModalWidget();
      return Window().isEnabled() && (!modal || modal == &Window());
    }
    // Qt sets this attribute on the children of a disabled widget too, so a control in a disabled
    // group reads as disabled.
    return !WidgetOf(name).testAttribute(Qt::WA_Disabled);
  }

  bool Shown(std::string_view name) const override {
    // False as well when an ancestor is hidden, even if the widget itself was not.
    return WidgetOf(name).isVisible();
  }

  bool Masked(std::string_view name) const override {
    const QLineEdit* line = LineOf(WidgetOf(name));
    return line && line->echoMode() == QLineEdit::Password;
  }

  Rgb Background(std::string_view name) const override {
    const QWidget& widget = WidgetOf(name);
    // The colour group follows the widget's state, because a palette can hold a different Base
    // colour for disabled widgets.
    return ToRgb(widget.palette().color(
        widget.isEnabled() ? QPalette::Active : QPalette::Disabled,
        QPalette::Base));
  }

  Rgb ColourOf(controls::Colour colour) const override {
    return ToRgb(view::Background(colour, QApplication::palette()));
  }

  // The height is in pixels; Qt gives -1 for a font whose size was set in points.
  controls::Font FontOf(std::string_view name) const override {
    const QFont font = WidgetOf(name).font();
    return controls::Font{.name = view::ToStdString(font.family()),
                          .height = font.pixelSize(),
                          .bold = font.bold(),
                          .italic = font.italic(),
                          .underline = font.underline()};
  }

  std::string Hint(std::string_view name) const override {
    QString hint = WidgetOf(name).toolTip();
    // Line ends are brought to a bare LF, so a hint compares equal whichever of the two it was set
    // with.
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return view::ToStdString(hint);
  }

  ShownPlace Place(std::string_view name) const override {
    QWidget& widget = WidgetOf(name);
    // The client area is the window's widget below the menu bar.
    QWidget* client = Window().layout()->itemAt(0)->widget();
    if (&widget == &Window()) return {0, 0, client->width(), client->height()};
    // Both positions are relative to the window, so their difference is relative to the client
    // area. With the client at y 22, a widget at y 52 in the window is reported at 30.
    const QPoint at = widget.mapTo(&Window(), QPoint(0, 0)) - client->pos();
    return {at.x(), at.y(), widget.width(), widget.height()};
  }

  std::vector<std::string> Items(std::string_view name) const override {
    QWidget& widget = WidgetOf(name);
    // Stays empty for a widget that is neither a drop-down box nor a QListWidget.
    std::vector<std::string> items;
    if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
      for (int i = 0; i < combo->count(); ++i) {
        items.push_back(view::ToStdString(combo->itemText(i)));
      }
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
      for (int i = 0; i < list->count(); ++i) {
        items.push_back(view::ToStdString(list->item(i)->text()));
      }
    }
    return items;
  }

  bool ShowsHand(std::string_view name) const override {
    return WidgetOf(name).cursor().shape() == Qt::PointingHandCursor;
  }

  std::string DecimalSeparator() const override {
    return view::ToStdString(QLocale().decimalPoint());
  }

  std::string Focused() const override {
    const controls::Control* control =
        view_.ControlOf(QApplication::focusWidget());
    // Empty when the focus is on no control or on the form itself.
    return control && control->kind() != Kind::kForm ? control->name() : "";
  }

  void Click(std::string_view name) override {
    const controls::Control& control = Named(name);
    if (control.kind() == Kind::kMenuItem) {
      // The action is triggered directly, without opening the menu or sending mouse events.
      ActionOf(name).trigger();
      return;
    }
    if (control.kind() == Kind::kPage) {
      QTabBar* tabs =
          qobject_cast<QTabWidget*>(&WidgetOf(control.parent()->name()))
              ->tabBar();
      // The tab bar takes the click, at the middle of the page's tab, so the page changes through
      // Qt's own handling.
      QTest::mouseClick(
          tabs, Qt::LeftButton, {},
          tabs->tabRect(static_cast<int>(PageIndex(control))).center());
      return;
    }
    // Without a position QTest clicks the middle of the widget.
    QTest::mouseClick(&WidgetOf(name), Qt::LeftButton);
  }

  void PickItem(std::string_view name, std::size_t index) override {
    QAbstractItemView& list = ListOf(WidgetOf(name));
    const QRect item =
        list.visualRect(list.model()->index(static_cast<int>(index), 0));
    // visualRect() is in the viewport's coordinates, and the viewport is what receives an item
    // view's mouse events, so the click goes there and not to the list.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
  }

  // As the system sends a double click: a click, then the second press as a
  // double click, then its release.
  void DoubleClickItem(std::string_view name, std::size_t index) override {
    QAbstractItemView& list = ListOf(WidgetOf(name));
    // Worked out once, so that the three calls below hit the same spot even if the first click
    // changes the list.
    const QPoint at =
        list.visualRect(list.model()->index(static_cast<int>(index), 0))
            .center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
  }

  void Focus(std::string_view name) override {
    // In an inactive window setFocus() merely notes the widget, and QApplication::focusWidget()
    // would not report it. The window is therefore made active first, and a failure to become so
    // throws.
    if (!Window().isActiveWindow()) {
      Window().activateWindow();
      if (!QTest::qWaitForWindowActive(&Window())) {
        throw std::runtime_error("the window did not become active");
      }
    }
    WidgetOf(name).setFocus(Qt::OtherFocusReason);
  }

  // Goes to whatever has the focus, so call Focus first to reach a particular control.
  void Press(Key key) override { QTest::keyClick(&KeyTarget(), QtKey(key)); }

  // Each character arrives as the text of a key, as a keyboard layout with
  // that letter types it.
  void Type(std::string_view text) override {
    // Split by code point, so a character outside the 16-bit range arrives as one key and not as
    // two surrogate halves. If a character moves the focus, the next one goes to the new widget.
    for (char32_t c : view::ToQString(text).toUcs4()) {
      QTest::sendKeyEvent(QTest::Click, &KeyTarget(), Qt::Key_unknown,
                          QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
  }

  // The old text is selected, so the first character typed replaces it. An empty text types
  // nothing and leaves the old contents in place.
  void TypeInto(std::string_view name, std::string_view text) override {
    Focus(name);
    QWidget& widget = WidgetOf(name);
    // Asked before LineOf, which would find the spin box's inner line; the spin box's own
    // selectAll() leaves out its prefix and suffix.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&widget)) {
      spin->selectAll();
    } else if (QLineEdit* line = LineOf(widget)) {
      line->selectAll();
    }
    Type(text);
  }

  // Sends the window a close event, which its handlers may refuse.
  void CloseBox() override { Window().close(); }

  void Later(std::function<void()> action) override {
    // Queued, so the action runs from the event loop and not inside this call. A test can thus
    // queue work for a modal window before making the call that opens it and blocks.
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
  }

 private:
  QWidget& Window() const { return view_.window(); }

  // Null when the caller keeps the view. Must stay declared before view_, which the owning
  // constructor binds to *own_.
  std::unique_ptr<view::FormView> own_;
  const view::FormView& view_;
};

}  // namespace

std::unique_ptr<ViewProbe> ProbeOf(const view::FormView& view) {
  return std::make_unique<QtProbe>(view);
}

std::unique_ptr<ViewProbe> ShowWithQt(controls::Form& form,
                                      std::function<void()> beep,
                                      controls::FormRenderer::Pages pages) {
  // The probe owns the renderer made here, so destroying the probe destroys the renderer too.
  return std::make_unique<QtProbe>(std::make_unique<view::FormView>(
      form, view::FormView::Options{.beep = std::move(beep), .pages = pages}));
}

}  // namespace korvel::testing
