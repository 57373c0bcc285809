// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/form_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "controls/keyboard.h"
#include "view/look.h"
#include "view/qt_text.h"

namespace korvel::view {
namespace {

using controls::Control;
using controls::Kind;
using controls::Property;

// The concrete model type is checked at run time, because Make chooses it from kind() alone. A
// control whose kind and class disagree ends in an exception naming it, not in a bad reference.
template <class T>
T& As(Control& control) {
  auto* typed = dynamic_cast<T*>(&control);
  if (!typed) throw std::logic_error("unexpected type of " + control.name());
  return *typed;
}

Qt::WindowFlags FlagsFor(controls::Border border) {
  // Qt::CustomizeWindowHint turns off the default decorations, so a fixed window has just the
  // hints listed here and offers no maximise button.
  const Qt::WindowFlags fixed = Qt::Window | Qt::CustomizeWindowHint |
                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint;
  switch (border) {
    case controls::Border::kSingle:
      return fixed | Qt::WindowMinimizeButtonHint;
    case controls::Border::kDialog:
      return fixed;
    case controls::Border::kSizeable:
      break;
  }
  return Qt::Window;
}

// The top-level window of a form. Closing asks the form, which hides the
// window when it agrees; moving it tells the form where it is; the keys its
// controls leave go to the form.
class FormWidget : public QWidget {
 public:
  using ControlOfWidget = std::function<Control*(QWidget*)>;

  // The window keeps a reference to the form and a way back from a widget to its control, since
  // that map belongs to the view.
  FormWidget(controls::Form& form, ControlOfWidget control_of)
      : QWidget(nullptr, FlagsFor(form.border())),
        form_(form),
        control_of_(std::move(control_of)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event stops Qt from hiding the window by itself. It is hidden through
    // MirrorWindow(kVisible), which also ends a running modal loop.
    event->ignore();
    form_.Close();
  }

  // A minimised window may stand where the desktop keeps its icon; the
  // form's place stays where the window will be restored.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    // MoveTo takes the top before the left. Both values include the window frame, just as move()
    // in MirrorWindow expects them, so a position handed back and forth does not drift.
    if (isVisible() && !isMinimized()) form_.MoveTo(y(), x());
  }

  void keyPressEvent(QKeyEvent* event) override {
    const auto key = ModelKey(*event);
    // The focus widget may be null or an inner part of a control's widget; the lookup climbs to
    // the owning control or gives nullptr.
    if (key && controls::PressKey(form_, *key, control_of_(focusWidget()))) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  // A window that takes drops takes them here, for all its controls.
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (Offers(*event->mimeData())) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (Offers(*event->mimeData())) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    const QMimeData& offered = *event->mimeData();
    if (!Offers(offered)) return;
    controls::Dropped dropped;
    if (offered.hasFormat(kUriList)) {
      // The list is handed on as raw bytes, without decoding, while the text below is converted. A
      // drop can fill both fields.
      dropped.uri_list = offered.data(kUriList).toStdString();
    }
    if (offered.hasText()) dropped.text = ToStdString(offered.text());
    event->acceptProposedAction();
    form_.Drop(dropped);
  }

 private:
  static constexpr QLatin1String kUriList{"text/uri-list"};

  // One test serves entering, moving and dropping, so a drag accepted at the edge of the window is
  // not judged differently when it is let go.
  static bool Offers(const QMimeData& data) {
    return data.hasFormat(kUriList) || data.hasText();
  }

  controls::Form& form_;
  ControlOfWidget control_of_;
};

// Where a window goes whose caption would stand on no screen's available
// area (a position stored for a screen unplugged since, or far off every
// screen): into the nearest screen's area, as far as it fits. A window whose
// caption can still be grabbed stays where it is, partly off the screen or
// not.
std::optional<QPoint> CaptionBackOnAScreen(const QWidget& window) {
  // Before it is first shown, a window not resized by hand takes the size
  // its layout asks for only when it is shown.
  const QSize margins = window.frameGeometry().size() - window.size();
  const QRect frame(window.pos(),
                    (window.testAttribute(Qt::WA_Resized) ? window.size()
                                                          : window.sizeHint()) +
                        margins);
  // Only the title bar strip counts. A window 400 high at y = -300 still shows its lower part on a
  // screen starting at 0, but its caption is out of reach, so it is moved.
  const QRect caption(frame.topLeft(),
                      QSize(frame.width(), window.style()->pixelMetric(
                                               QStyle::PM_TitleBarHeight)));
  const QScreen* nearest = nullptr;
  // Squared distances are kept in 64 bits: 100000 pixels squared is already beyond the range of
  // int.
  qint64 nearest_distance = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    if (area.intersects(caption)) return std::nullopt;
    const QPoint centre = frame.center();
    // The distance along one axis is 0 when the centre lies within the area's span. For an area
    // from 0 to 1919, a centre at 2500 gives 581 and one at -50 gives 50.
    const qint64 dx =
        std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
    const qint64 dy =
        std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
    // The first screen is always taken; after that only a strictly nearer one replaces it, so of
    // two equally near screens the earlier wins.
    if (!nearest || dx * dx + dy * dy < nearest_distance) {
      nearest = screen;
      nearest_distance = dx * dx + dy * dy;
    }
  }
  if (!nearest) return std::nullopt;
  const QRect area = nearest->availableGeometry();
  // The far edge is applied first and the near edge last, so the top left corner wins when the
  // window is too big. In an area 1920 wide from 0, a frame 400 wide at 2500 goes to 1520; one
  // 2000 wide would get -80 and is put at 0.
  return QPoint(
      std::max(area.left(), std::min(frame.left(), area.left() + area.width() -
                                                       frame.width())),
      std::max(area.top(), std::min(frame.top(), area.top() + area.height() -
                                                     frame.height())));
}

}  // namespace

FormView::FormView(controls::Form& form) : FormView(form, Options{}) {}

FormView::FormView(controls::Form& form, Options options)
    : FormRenderer(form), options_(std::move(options)) {
  // The default must be in place before Start, which may build the window at once: Make passes the
  // beeper to the spin boxes.
  if (!options_.beep) options_.beep = [] { QApplication::beep(); };
  // Start belongs in this constructor's body: during the base constructor the overrides and
  // members of FormView would not exist yet.
  Start(options_.build_when_shown, options_.pages);
}

// Stop runs here, while the overrides and members of this class still exist; in the base
// destructor they would be gone.
FormView::~FormView() { Stop(); }

QWidget& FormView::window() const {
  if (!window_) throw std::logic_error(form().name() + " is not built yet");
  return *window_;
}

void FormView::MakeWindow() {
  window_ = std::make_unique<FormWidget>(
      form(), [this](QWidget* widget) { return ControlOf(widget); });
  window_->setObjectName(ToQString(form().name()));
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (form().border() != controls::Border::kSizeable) {
    // The window then follows the fixed size of client_ plus the menu bar, so MirrorWindow sets
    // only the client's size for such forms.
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  // Controls stand on this inner widget, not on the window, so their coordinates start below the
  // menu bar. The window owns it as its parent.
  client_ = new QWidget(window_.get());
  layout->addWidget(client_);
}

void FormView::FinishWindow() {
  // The first control in the order has the focus when the window opens.
  if (QWidget* first = SetUpTabOrder()) first->setFocus(Qt::OtherFocusReason);
  // This must come after the widgets are made, because it reaches only children that exist now.
  // FinishPage does the same for a page added later.
  if (form().takes_drops()) TakeDropsForTheWholeWindow(*window_);
}

// New widgets stand last in the window's focus chain until it is set again.
void FormView::FinishPage(const Control& page) {
  // The returned widget is ignored on purpose: a page built while the window is in use must not
  // pull the focus to the first control.
  SetUpTabOrder();
  if (form().takes_drops()) TakeDropsForTheWholeWindow(*WidgetOf(page));
}

void FormView::TakeDropsForTheWholeWindow(const QWidget& widget) {
  // An edit box would otherwise take a drop as text typed into it.
  for (QWidget* child : widget.findChildren<QWidget*>()) {
    // A widget that refuses drops lets the drag through to its parents, up to the window, whose
    // handlers pass the drop to the form.
    child->setAcceptDrops(false);
  }
  window_->setAcceptDrops(true);
}

void FormView::RunModal() {
  // The loop ends only when the form becomes invisible, so entering it for a form already hidden
  // would wait for a change that may never come.
  if (!form().visible()) return;
  if (!window_->isModal()) {
    // Qt takes a window's modality only as it is shown.
    window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
  }
  QEventLoop loop;
  // The loop lives on the stack. MirrorWindow(kVisible) quits it through this pointer, which is
  // cleared after exec so that a later hide does not touch a dead object.
  modal_loop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modal_loop_ = nullptr;
}

QWidget* FormView::WidgetOf(const Control& control) const {
  const auto found = entries_.find(&control);
  return found == entries_.end() ? nullptr : found->second.widget;
}

QWidget& FormView::HostOf(const Control& container) const {
  // The form itself has no entry; its children stand on client_. For other containers at() throws
  // if they are not registered, so a parent must be made before its children.
  return &container == &form() ? *client_ : *entries_.at(&container).widget;
}

void FormView::Make(Control& control) {
  QWidget& parent = HostOf(*control.parent());
  switch (control.kind()) {
    case Kind::kTabbedNotebook:
      Create<NotebookWidget, controls::TabbedNotebook>(control, parent);
      return;
    case Kind::kPage:
      // A page stands in a notebook or, in any other container, becomes a plain frame. The
      // notebook makes its page widget itself, so it is registered here without going through
      // Create.
      if (auto* notebook = dynamic_cast<NotebookWidget*>(&parent)) {
        PageWidget& page = notebook->AddPage(As<controls::Page>(control));
        Register(control, &page, page);
      } else {
        Create<FrameWidget, Control>(control, parent);
      }
      return;
    case Kind::kGroupBox:
      Create<GroupBoxWidget, Control>(control, parent);
      return;
    case Kind::kPanel:
      Create<FrameWidget, Control>(control, parent);
      return;
    case Kind::kDirectoryList:
      Create<FolderListWidget, controls::FolderList>(control, parent);
      break;
    case Kind::kDriveList:
      Create<DriveListWidget, controls::DriveList>(control, parent);
      break;
    case Kind::kLabel:
      Create<LabelWidget, controls::Label>(control, parent);
      break;
    case Kind::kImage:
      Create<ImageWidget, controls::Image>(control, parent);
      break;
    case Kind::kCheckBox:
      Create<CheckBoxWidget, controls::CheckBox>(control, parent);
      break;
    case Kind::kRadioButton:
      Create<RadioButtonWidget, controls::RadioButton>(control, parent);
      break;
    case Kind::kSpinEdit:
      Create<SpinBoxWidget, controls::SpinEdit>(control, parent, options_.beep);
      break;
    case Kind::kEdit:
    case Kind::kPasswordEdit:
      Create<EditWidget, controls::Edit>(control, parent);
      break;
    case Kind::kComboBox:
      Create<ComboBoxWidget, controls::ComboBox>(control, parent);
      break;
    case Kind::kPushButton:
    case Kind::kBitBtn:
      Create<PushButtonWidget, controls::Button>(control, parent);
      break;
    case Kind::kSpeedButton:
      Create<SpeedButtonWidget, controls::Button>(control, parent);
      break;
    default:
      // A kind without a case fails loudly, so a control cannot silently go missing from the
      // window.
      throw std::logic_error(control.name() + " cannot stand there");
  }
  // Only kinds that left the switch with break get here; the container kinds returned earlier and
  // get no popup menu from this step. The widget is registered by now, so WidgetOf finds it.
  if (controls::PopupMenu* menu = control.popup_menu()) {
    OpenOnRightClick(*WidgetOf(control), *menu);
  }
}

void FormView::OpenOnRightClick(QWidget& widget, controls::PopupMenu& menu) {
  widget.setContextMenuPolicy(Qt::CustomContextMenu);
  // The widget is also the context of the connection, which therefore ends with it. The menu is
  // captured by reference and must stay alive as long as the widget can ask for it.
  QObject::connect(&widget, &QWidget::customContextMenuRequested, &widget,
                   [this, &widget, &menu](const QPoint& place) {
                     PopupMenu(menu).popup(widget.mapToGlobal(place));
                   });
}

// Made on the first right click: a menu that may never open costs the
// start-up nothing.
QMenu& FormView::PopupMenu(controls::PopupMenu& menu) {
  // operator[] inserts a null pointer at the first request, and writing through the reference
  // stores the new menu in the map. Later requests get the same menu. Until then its items have no
  // entries, so MirrorControl returns false for them.
  QMenu*& shown = popup_menus_[&menu];
  if (!shown) {
    shown = new QMenu(window_.get());
    shown->setObjectName(ToQString(menu.name()));
    for (Control* item : menu.children()) {
      MakeMenuItem(As<controls::MenuItem>(*item), *shown);
    }
  }
  return *shown;
}

template <class Widget, class Model, class... Extra>
Widget& FormView::Create(Control& control, QWidget& parent, Extra&&... extra) {
  // Widget constructors take the model first, then any extras, and the parent last. The parent
  // owns the widget; the maps hold plain pointers.
  auto* widget =
      new Widget(As<Model>(control), std::forward<Extra>(extra)..., &parent);
  Register(control, widget, *widget);
  return *widget;
}

void FormView::MakeMenu(Control& main_menu) {
  if (menu_bar_) throw std::logic_error("a second main menu");
  auto* bar = new MenuBarWidget(main_menu, window_.get());
  menu_bar_ = bar;
  Register(main_menu, bar, *bar);
  // As the layout's menu bar it stands above client_ and takes nothing from the client area.
  window_->layout()->setMenuBar(bar);
  for (Control* item : main_menu.children()) {
    MakeMenuItem(As<controls::MenuItem>(*item), *bar);
  }
  MirrorAll(main_menu);
}

void FormView::MakeMenuItem(controls::MenuItem& item, QWidget& menu) {
  const QString caption = CaptionText(item.caption());
  QAction* action = nullptr;
  // An item without children is a plain action; one with children becomes a submenu, filled by
  // recursion and represented by its menuAction(). Both cases end with one action for
  // MenuItemView.
  if (item.children().empty()) {
    action = new QAction(caption, &menu);
    menu.addAction(action);
  } else {
    auto* submenu = new QMenu(caption, &menu);
    submenu->setObjectName(ToQString(item.name()));
    for (Control* child : item.children()) {
      MakeMenuItem(As<controls::MenuItem>(*child), *submenu);
    }
    action = submenu->menuAction();
    menu.addAction(action);
  }
  action->setObjectName(ToQString(item.name()));
  auto* view = new MenuItemView(item, *action);
  // With no widget, the item gets a view but no place in controls_, and WidgetOf returns nullptr
  // for it.
  Register(item, nullptr, *view);
  MirrorAll(item);
}

// This fills both directions: control to widget and view for mirroring, and widget to control for
// input. Neither map owns what it points to.
void FormView::Register(Control& control, QWidget* widget, ControlView& view) {
  if (widget) {
    widget->setObjectName(ToQString(control.name()));
    controls_[widget] = &control;
  }
  entries_[&control] = Entry{widget, &view};
}

void FormView::MirrorNew(Control& control,
                         std::span<const Property> properties) {
  // at() throws for a control that was never registered, whereas MirrorControl reports that case
  // by returning false.
  ControlView& view = *entries_.at(&control).view;
  for (Property property : properties) view.Mirror(property);
}

bool FormView::MirrorControl(Control& control, Property property) {
  const auto found = entries_.find(&control);
  if (found == entries_.end()) return false;
  found->second.view->Mirror(property);
  return true;
}

void FormView::MirrorWindow(Property property) {
  switch (property) {
    case Property::kCaption:
      window_->setWindowTitle(ToQString(form().caption()));
      break;
    case Property::kPlace:
      if (form().border() == controls::Border::kSizeable) {
        client_->setMinimumSize(0, 0);
        // The form's place gives the client size, so the menu bar is added: 400 by 300 with a bar
        // 22 high makes a window of 400 by 322.
        window_->resize(form().place().width,
                        form().place().height +
                            (menu_bar_ ? menu_bar_->sizeHint().height() : 0));
      } else {
        client_->setFixedSize(form().place().width, form().place().height);
      }
      break;
    case Property::kFont:
      ApplyFont(*client_, form().font());
      break;
    case Property::kPosition:
      // The comparison avoids a needless move when the position came from the window itself
      // through moveEvent.
      if (window_->pos() != QPoint(form().left(), form().top())) {
        window_->move(form().left(), form().top());
      }
      break;
    case Property::kEnabled:
      window_->setEnabled(form().enabled());
      break;
    case Property::kVisible:
      // The order matters: centre first, then bring a lost caption back, and only then show, so
      // the window appears at its final place.
      if (form().visible() && form().centred()) Centre();
      if (form().visible()) {
        if (const auto place = CaptionBackOnAScreen(*window_)) {
          form().MoveTo(place->y(), place->x());
          // Also while it is being built, before the form is followed.
          MirrorWindow(Property::kPosition);
        }
      }
      window_->setVisible(form().visible());
      if (!form().visible() && modal_loop_) modal_loop_->quit();
      break;
    case Property::kActivate:
      window_->raise();
      window_->activateWindow();
      break;
    case Property::kHintSwitch:
      MirrorDescendants(form(), Property::kHint);
      break;
    default:
      break;
  }
}

void FormView::Centre() {
  // Before the first show the window may not have its laid-out size yet; centring without this
  // would use the wrong frame.
  window_->adjustSize();
  const QScreen* screen = window_->screen();
  if (!screen) return;
  QRect frame = window_->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window_->move(frame.topLeft());
}

QWidget* FormView::SetUpTabOrder() {
  std::vector<QWidget*> chain;
  for (const Control* control : controls::FocusChain(form())) {
    // Controls without a widget, such as those on a page not built yet, are left out, and their
    // neighbours are linked directly.
    if (QWidget* widget = WidgetOf(*control)) chain.push_back(widget);
  }
  // Each call places one widget after the one before it, so the pairs must go in order: a, b, c
  // gives (a, b) and then (b, c). An empty or single chain needs no call.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(chain[i - 1], chain[i]);
  }
  // A widget of a kind that would take the focus stays out of the chain
  // when its control takes none.
  for (const auto& [control, entry] : entries_) {
    if (entry.widget && !controls::TakesFocus(*control) &&
        entry.widget->focusPolicy() != Qt::NoFocus) {
      // Without a focus policy the widget takes the focus neither by Tab nor by a click.
      entry.widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  return chain.empty() ? nullptr : chain.front();
}

Control* FormView::ControlOf(const QWidget* widget) const {
  // The nearest registered ancestor wins, the widget itself included. The window and client_ are
  // not registered, so a widget outside every control, or a null one, gives nullptr.
  for (; widget; widget = widget->parentWidget()) {
    const auto found = controls_.find(widget);
    if (found != controls_.end()) return found->second;
  }
  return nullptr;
}

}  // namespace korvel::view
