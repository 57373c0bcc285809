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

// Every property, in the order a new widget takes them on.
constexpr Property kAllProperties[] = {
    Property::kPlace,  Property::kFont,    Property::kCaption,
    Property::kItems,  Property::kText,    Property::kChecked,
    Property::kColour, Property::kPage,    Property::kEnabled,
    Property::kHint,   Property::kVisible,
};

template <class T>
T& As(Control& control) {
  auto* typed = dynamic_cast<T*>(&control);
  if (!typed) throw std::logic_error("unexpected type of " + control.name());
  return *typed;
}

Qt::WindowFlags FlagsFor(controls::Border border) {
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
class FormWindow : public QWidget {
 public:
  using ControlOfWidget = std::function<Control*(QWidget*)>;

  FormWindow(controls::Form& form, ControlOfWidget control_of)
      : QWidget(nullptr, FlagsFor(form.border())),
        form_(form),
        control_of_(std::move(control_of)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    form_.Close();
  }

  // A minimised window may stand where the desktop keeps its icon; the
  // form's place stays where the window will be restored.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (isVisible() && !isMinimized()) form_.MoveTo(y(), x());
  }

  void keyPressEvent(QKeyEvent* event) override {
    const auto key = ModelKey(*event);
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
      dropped.uri_list = offered.data(kUriList).toStdString();
    }
    if (offered.hasText()) dropped.text = ToStdString(offered.text());
    event->acceptProposedAction();
    form_.Drop(dropped);
  }

 private:
  static constexpr QLatin1String kUriList{"text/uri-list"};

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
  const QRect caption(frame.topLeft(),
                      QSize(frame.width(), window.style()->pixelMetric(
                                               QStyle::PM_TitleBarHeight)));
  const QScreen* nearest = nullptr;
  qint64 nearest_distance = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    if (area.intersects(caption)) return std::nullopt;
    const QPoint centre = frame.center();
    const qint64 dx =
        std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
    const qint64 dy =
        std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
    if (!nearest || dx * dx + dy * dy < nearest_distance) {
      nearest = screen;
      nearest_distance = dx * dx + dy * dy;
    }
  }
  if (!nearest) return std::nullopt;
  const QRect area = nearest->availableGeometry();
  return QPoint(
      std::max(area.left(), std::min(frame.left(), area.left() + area.width() -
                                                       frame.width())),
      std::max(area.top(), std::min(frame.top(), area.top() + area.height() -
                                                     frame.height())));
}

}  // namespace

FormView::FormView(controls::Form& form) : FormView(form, Options{}) {}

FormView::FormView(controls::Form& form, Options options)
    : form_(form), options_(std::move(options)) {
  if (!options_.beep) options_.beep = [] { QApplication::beep(); };
  if (!options_.build_when_shown || form_.visible()) BuildWindow();
  observer_ = form_.AddObserver([this](Control& control, Property property) {
    Mirror(control, property);
  });
  form_.SetModalRunner([this](controls::Form&) { RunModal(); });
}

FormView::~FormView() {
  form_.SetModalRunner(nullptr);
  form_.RemoveObserver(observer_);
}

QWidget& FormView::window() const {
  if (!window_) throw std::logic_error(form_.name() + " is not built yet");
  return *window_;
}

// Changes the model reports while the window is being built are passed
// over: the widgets are built as the model is by then, as they are for a
// window built before the view observes its form.
void FormView::BuildWindow() {
  window_ = std::make_unique<FormWindow>(
      form_, [this](QWidget* widget) { return ControlOf(widget); });
  window_->setObjectName(ToQString(form_.name()));
  auto* layout = new QVBoxLayout(window_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (form_.border() != controls::Border::kSizeable) {
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  client_ = new QWidget(window_.get());
  layout->addWidget(client_);

  // The client area's font first, as a container's (see BuildContainer).
  MirrorForm(Property::kFont);
  BuildChildren(form_, *client_);
  SetUpTabOrder();
  if (form_.takes_drops()) TakeDropsForTheWholeWindow();
  for (Property property :
       {Property::kCaption, Property::kPlace, Property::kPosition,
        Property::kEnabled, Property::kVisible}) {
    MirrorForm(property);
  }
  built_ = true;
}

void FormView::TakeDropsForTheWholeWindow() {
  // An edit box would otherwise take a drop as text typed into it.
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    widget->setAcceptDrops(false);
  }
  window_->setAcceptDrops(true);
}

void FormView::RunModal() {
  if (!form_.visible()) return;
  if (!window_->isModal()) {
    // Qt takes a window's modality only as it is shown.
    window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
  }
  QEventLoop loop;
  modal_loop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modal_loop_ = nullptr;
}

QWidget* FormView::WidgetOf(const Control& control) const {
  const auto found = entries_.find(&control);
  return found == entries_.end() ? nullptr : found->second.widget;
}

void FormView::BuildChildren(const Control& container, QWidget& parent) {
  for (Control* child : container.children()) Build(*child, parent);
}

void FormView::Build(Control& control, QWidget& parent) {
  switch (control.kind()) {
    case Kind::kTabbedNotebook: {
      auto* notebook =
          new NotebookWidget(As<controls::TabbedNotebook>(control), &parent);
      Register(control, notebook, *notebook);
      // The tabs are laid out once, in their own font.
      MirrorAll(control);
      for (Control* child : control.children()) {
        PageWidget& page = notebook->AddPage(As<controls::Page>(*child));
        Register(*child, &page, page);
        BuildContainer(*child, page);
      }
      notebook->Mirror(Property::kPage);
      return;
    }
    case Kind::kGroupBox:
      BuildContainer(control, Create<GroupBoxWidget, Control>(control, parent));
      return;
    case Kind::kPage:
    case Kind::kPanel:
      BuildContainer(control, Create<FrameWidget, Control>(control, parent));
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
    case Kind::kMainMenu:
      BuildMenu(control);
      return;
    case Kind::kPopupMenu:
      // Built when a control that opens it is.
      return;
    case Kind::kMenuItem:
    case Kind::kForm:
      throw std::logic_error(control.name() + " cannot stand there");
  }
  MirrorAll(control);
  if (controls::PopupMenu* menu = control.popup_menu()) {
    OpenOnRightClick(*WidgetOf(control), *menu);
  }
}

void FormView::OpenOnRightClick(QWidget& widget, controls::PopupMenu& menu) {
  widget.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&widget, &QWidget::customContextMenuRequested, &widget,
                   [this, &widget, &menu](const QPoint& place) {
                     PopupMenu(menu).popup(widget.mapToGlobal(place));
                   });
}

// Made on the first right click: a menu that may never open costs the
// start-up nothing.
QMenu& FormView::PopupMenu(controls::PopupMenu& menu) {
  QMenu*& shown = popup_menus_[&menu];
  if (!shown) {
    shown = new QMenu(window_.get());
    shown->setObjectName(ToQString(menu.name()));
    for (Control* item : menu.children()) {
      BuildMenuItem(As<controls::MenuItem>(*item), *shown);
    }
  }
  return *shown;
}

// The container shows its font and state before its controls are made,
// which take them on as they are made instead of being told afterwards.
void FormView::BuildContainer(Control& container, QWidget& widget) {
  MirrorAll(container);
  BuildChildren(container, widget);
}

template <class Widget, class Model, class... Extra>
Widget& FormView::Create(Control& control, QWidget& parent, Extra&&... extra) {
  auto* widget =
      new Widget(As<Model>(control), std::forward<Extra>(extra)..., &parent);
  Register(control, widget, *widget);
  return *widget;
}

void FormView::BuildMenu(Control& main_menu) {
  if (menu_bar_) throw std::logic_error("a second main menu");
  auto* bar = new MenuBarWidget(main_menu, window_.get());
  menu_bar_ = bar;
  Register(main_menu, bar, *bar);
  window_->layout()->setMenuBar(bar);
  for (Control* item : main_menu.children()) {
    BuildMenuItem(As<controls::MenuItem>(*item), *bar);
  }
  MirrorAll(main_menu);
}

void FormView::BuildMenuItem(controls::MenuItem& item, QWidget& menu) {
  const QString caption = CaptionText(item.caption());
  QAction* action = nullptr;
  if (item.children().empty()) {
    action = new QAction(caption, &menu);
    menu.addAction(action);
  } else {
    auto* submenu = new QMenu(caption, &menu);
    submenu->setObjectName(ToQString(item.name()));
    for (Control* child : item.children()) {
      BuildMenuItem(As<controls::MenuItem>(*child), *submenu);
    }
    action = submenu->menuAction();
    menu.addAction(action);
  }
  action->setObjectName(ToQString(item.name()));
  auto* view = new MenuItemView(item, *action);
  Register(item, nullptr, *view);
  MirrorAll(item);
}

void FormView::Register(Control& control, QWidget* widget, ControlView& view) {
  if (widget) {
    widget->setObjectName(ToQString(control.name()));
    controls_[widget] = &control;
  }
  entries_[&control] = Entry{widget, &view};
}

void FormView::MirrorAll(Control& control) {
  const Entry& entry = entries_.at(&control);
  for (Property property : kAllProperties) {
    // A widget shows with its window unless its control is hidden.
    if (property == Property::kVisible && control.visible()) continue;
    entry.view->Mirror(property);
  }
}

void FormView::Mirror(Control& control, Property property) {
  if (!built_) {
    if (!window_ && &control == &form_ && property == Property::kVisible &&
        form_.visible()) {
      BuildWindow();
    }
    return;
  }
  if (&control == &form_) {
    MirrorForm(property);
    return;
  }
  const auto found = entries_.find(&control);
  if (found == entries_.end()) return;
  found->second.view->Mirror(property);
  if (property == Property::kFont) MirrorDescendants(control, property);
}

void FormView::MirrorDescendants(const Control& control, Property property) {
  for (Control* child : control.children()) {
    const auto found = entries_.find(child);
    if (found != entries_.end()) found->second.view->Mirror(property);
    MirrorDescendants(*child, property);
  }
}

void FormView::MirrorForm(Property property) {
  switch (property) {
    case Property::kCaption:
      window_->setWindowTitle(ToQString(form_.caption()));
      break;
    case Property::kPlace:
      if (form_.border() == controls::Border::kSizeable) {
        client_->setMinimumSize(0, 0);
        window_->resize(form_.place().width,
                        form_.place().height +
                            (menu_bar_ ? menu_bar_->sizeHint().height() : 0));
      } else {
        client_->setFixedSize(form_.place().width, form_.place().height);
      }
      break;
    case Property::kFont:
      ApplyFont(*client_, form_.font());
      MirrorDescendants(form_, property);
      break;
    case Property::kPosition:
      if (window_->pos() != QPoint(form_.left(), form_.top())) {
        window_->move(form_.left(), form_.top());
      }
      break;
    case Property::kEnabled:
      window_->setEnabled(form_.enabled());
      break;
    case Property::kVisible:
      if (form_.visible() && form_.centred()) Centre();
      if (form_.visible()) {
        if (const auto place = CaptionBackOnAScreen(*window_)) {
          form_.MoveTo(place->y(), place->x());
          MirrorForm(Property::kPosition);  // also while it is being built
        }
      }
      window_->setVisible(form_.visible());
      if (!form_.visible() && modal_loop_) modal_loop_->quit();
      break;
    case Property::kActivate:
      window_->raise();
      window_->activateWindow();
      break;
    case Property::kHintSwitch:
      MirrorDescendants(form_, Property::kHint);
      break;
    default:
      break;
  }
}

void FormView::Centre() {
  window_->adjustSize();
  const QScreen* screen = window_->screen();
  if (!screen) return;
  QRect frame = window_->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window_->move(frame.topLeft());
}

void FormView::SetUpTabOrder() {
  std::vector<QWidget*> chain;
  for (const Control* control : controls::FocusChain(form_)) {
    if (QWidget* widget = WidgetOf(*control)) chain.push_back(widget);
  }
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(chain[i - 1], chain[i]);
  }
  // A widget of a kind that would take the focus stays out of the chain
  // when its control takes none.
  for (const auto& [control, entry] : entries_) {
    if (entry.widget && !controls::TakesFocus(*control) &&
        entry.widget->focusPolicy() != Qt::NoFocus) {
      entry.widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  // The first control in the order has the focus when the window opens.
  if (!chain.empty()) chain.front()->setFocus(Qt::OtherFocusReason);
}

Control* FormView::ControlOf(const QWidget* widget) const {
  for (; widget; widget = widget->parentWidget()) {
    const auto found = controls_.find(widget);
    if (found != controls_.end()) return found->second;
  }
  return nullptr;
}

}  // namespace korvel::view
