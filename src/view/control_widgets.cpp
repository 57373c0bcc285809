// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/control_widgets.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>
#include <utility>

#include "view/look.h"
#include "view/qt_text.h"

namespace korvel::view {

using controls::Property;

namespace {

// Connects Qt widgets with the form model in both directions. Signals and event handlers turn user
// input into calls on the model, and Mirror() copies one changed property back, in most widgets by
// way of MirrorCommon() first. The two directions must not feed each other: typed text is taken
// from textEdited, which Qt emits for user edits only, and list refills run under a
// QSignalBlocker. The widgets hold references to their model objects, so those must live as long
// as the widgets can receive events.
constexpr int kFolderItemHeight = 16;
constexpr int kFolderIndent = 8;
constexpr int kFolderLevelRole = Qt::UserRole;

// Indents each line of the folder list by its level.
class FolderItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The option is const, so a copy carries the shifted rectangle to Qt's own painting.
    QStyleOptionViewItem indented = option;
    // Only the left edge moves: level 2 starts 2 * 8 = 16 pixels further right and loses that much
    // room. An item without a level reads as 0.
    indented.rect.adjust(index.data(kFolderLevelRole).toInt() * kFolderIndent,
                         0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(),
            kFolderItemHeight};
  }
};

// A line edit keeps a text of any length: Qt's default cap of 32767
// characters would cut a longer text at the next keystroke.
void KeepWholeText(QLineEdit& line) {
  line.setMaxLength(std::numeric_limits<int>::max());
}

}  // namespace

void MirrorCommon(QWidget& widget, const controls::Control& control,
                  Property property) {
  // Properties not listed here are ignored, so a widget can pass on whatever it is given and then
  // handle its own cases.
  switch (property) {
    case Property::kEnabled:
      widget.setEnabled(control.enabled());
      break;
    case Property::kVisible:
      widget.setVisible(control.visible());
      break;
    case Property::kPlace: {
      const controls::Place& place = control.place();
      widget.setGeometry(place.left, place.top, place.width, place.height);
      break;
    }
    case Property::kFont:
      ApplyFont(widget, control.font());
      break;
    case Property::kHint:
    case Property::kHintSwitch:
      // The text and its switch both decide the result, so a change of either works it out afresh.
      // An empty string removes the tooltip.
      widget.setToolTip(control.HintShown() ? HintText(control.hint())
                                            : QString());
      break;
    default:
      break;
  }
}

// Call it after MirrorCommon() and after the new caption is set: the first puts the widget back to
// its place's width, and the measuring callback reads the text the widget holds now.
void FitCaption(QWidget& widget, const controls::Control& control,
                Property property, const std::function<int()>& caption_width) {
  if (property != Property::kPlace && property != Property::kCaption &&
      property != Property::kFont) {
    return;
  }
  // Starts from the place's width, not the widget's present one, so a shorter caption gives room
  // back. With a place 80 wide, a caption needing 95 makes the widget 95; one needing 60 brings it
  // back to 80.
  const int width = std::max(control.place().width, caption_width());
  if (widget.width() != width) widget.resize(width, widget.height());
}

namespace {

// The room a check mark or radio dot with its caption takes: the mark, the
// gap and the text (Qt's size hint adds a focus frame's margin on top).
int MarkedCaptionWidth(const QAbstractButton& button, QStyle::PixelMetric mark,
                       QStyle::PixelMetric gap) {
  const QStyle& style = *button.style();
  return style.pixelMetric(mark, nullptr, &button) +
         style.pixelMetric(gap, nullptr, &button) +
         button.fontMetrics().horizontalAdvance(button.text());
}

}  // namespace

// Modifiers are looked at for Esc alone: Shift+Up is still kUp, while Shift+Esc yields nothing. An
// empty result tells the caller to leave the key to Qt.
std::optional<controls::Key> ModelKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return controls::Key::kEnter;
    case Qt::Key_Escape:
      if (event.modifiers() == Qt::NoModifier) return controls::Key::kEscape;
      return std::nullopt;
    case Qt::Key_Up:
      return controls::Key::kUp;
    case Qt::Key_Down:
      return controls::Key::kDown;
    case Qt::Key_PageUp:
      return controls::Key::kPageUp;
    case Qt::Key_PageDown:
      return controls::Key::kPageDown;
    default:
      return std::nullopt;
  }
}

CheckBoxWidget::CheckBoxWidget(controls::CheckBox& model, QWidget* parent)
    : QCheckBox(parent), model_(model) {}

void CheckBoxWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setText(CaptionText(model_.caption()));
  // setChecked() does not go through nextCheckState(), so showing the model's state does not count
  // as another click.
  if (property == Property::kChecked) setChecked(model_.checked());
  FitCaption(*this, model_, property, [this] {
    return MarkedCaptionWidth(*this, QStyle::PM_IndicatorWidth,
                              QStyle::PM_CheckBoxLabelSpacing);
  });
}

RadioButtonWidget::RadioButtonWidget(controls::RadioButton& model,
                                     QWidget* parent)
    : QRadioButton(parent), model_(model) {
  // With Qt's logic on, checking one button would uncheck its siblings without the model, and Qt
  // could refuse to uncheck the checked one when Mirror() asks for it.
  setAutoExclusive(false);
}

void RadioButtonWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setText(CaptionText(model_.caption()));
  if (property == Property::kChecked) setChecked(model_.checked());
  FitCaption(*this, model_, property, [this] {
    return MarkedCaptionWidth(*this, QStyle::PM_ExclusiveIndicatorWidth,
                              QStyle::PM_RadioButtonLabelSpacing);
  });
}

// The decimal separator is read once, from the default locale at construction; a locale without
// one falls back to a full stop.
SpinBoxWidget::SpinBoxWidget(controls::SpinEdit& model, Beeper beep,
                             QWidget* parent)
    : QAbstractSpinBox(parent),
      model_(model),
      beep_(std::move(beep)),
      decimal_separator_(QLocale().decimalPoint().toUcs4().value(0, U'.')) {
  KeepWholeText(*lineEdit());
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(ToStdString(text)); });
}

void SpinBoxWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kText) {
    const QString text = ToQString(model_.text());
    // Typing comes back here as a change of the model's text. Setting an equal text again would
    // throw the cursor to the end and clear the undo history, so only a real difference is
    // written.
    if (lineEdit()->text() != text) lineEdit()->setText(text);
  }
  if (property == Property::kColour) ApplyBackground(*this, model_.colour());
}

// Both directions stay enabled at any value, so each step reaches stepBy() and the model decides
// what comes of it.
QAbstractSpinBox::StepEnabled SpinBoxWidget::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

// The box sees its keys before its window does: the arrows and the page
// keys are the model's to decide, and a key the model leaves is typed.
void SpinBoxWidget::keyPressEvent(QKeyEvent* event) {
  // The model gets the first say. A key it takes is accepted, which keeps Qt from passing the
  // event on to the parent widgets.
  if (const auto key = ModelKey(*event);
      key && controls::PressKey(model_.form(), *key, &model_)) {
    event->accept();
    return;
  }
  // One refused character drops the whole key event. A key that produces no text, such as Left,
  // skips the loop and reaches Qt's handling.
  for (char32_t c : event->text().toUcs4()) {
    if (!controls::SpinEdit::AcceptsCharacter(c, decimal_separator_)) {
      event->accept();
      // The beeper may be empty, and calling an empty std::function throws.
      if (beep_) beep_();
      return;
    }
  }
  QAbstractSpinBox::keyPressEvent(event);
}

// Exit() is where the model settles an unfinished text, so an out-of-range number survives a
// switch to another window but not a move to another control.
void SpinBoxWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  // Another window, a menu or the menu bar's keyboard mode (Alt) taking the
  // focus does not leave the box.
  if (event->reason() != Qt::ActiveWindowFocusReason &&
      event->reason() != Qt::PopupFocusReason &&
      event->reason() != Qt::MenuBarFocusReason) {
    model_.Exit();
  }
}

EditWidget::EditWidget(controls::Edit& model, QWidget* parent)
    : QLineEdit(parent), model_(model) {
  // The echo mode follows the kind once, at construction; Mirror() does not look at it again.
  if (model.kind() == controls::Kind::kPasswordEdit) setEchoMode(Password);
  KeepWholeText(*this);
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(ToStdString(text)); });
}

void EditWidget::focusInEvent(QFocusEvent* event) {
  // First, so that what the model puts in on entering is what the focus
  // selects.
  model_.Enter();
  QLineEdit::focusInEvent(event);
}

void EditWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kText) {
    const QString text = ToQString(model_.text());
    // As in the spin box, an equal text is left alone to keep the cursor where the user is typing.
    if (this->text() != text) setText(text);
  }
  if (property == Property::kColour) ApplyBackground(*this, model_.colour());
}

ComboBoxWidget::ComboBoxWidget(controls::ComboBox& model, QWidget* parent)
    : QComboBox(parent), model_(model) {
  setEditable(true);
  // By default Enter would add the typed text to the list. The entries must stay those of the
  // model, because PickItem() is given their position.
  setInsertPolicy(NoInsert);
  setCompleter(nullptr);  // the text is what the user types, nothing more
  KeepWholeText(*lineEdit());
  connect(lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(ToStdString(text)); });
  // activated comes only from a choice by the user, also when the same entry is picked again. The
  // check matters because -1 cast to size_t would become a huge index.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) model_.PickItem(static_cast<std::size_t>(index));
  });
}

void ComboBoxWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  const QString text = ToQString(model_.text());
  if (property == Property::kItems) {
    const QSignalBlocker blocker(this);
    clear();
    for (const std::string& item : model_.items()) addItem(ToQString(item));
    // Filling an empty box makes Qt select the first entry and copy it into the text line.
    // Dropping the selection empties that line, so the model's text has to be put back after this,
    // not before.
    setCurrentIndex(-1);
    setEditText(text);
  }
  if (property == Property::kText && currentText() != text) {
    const QSignalBlocker blocker(this);
    setEditText(text);
  }
  if (property == Property::kColour) ApplyBackground(*this, model_.colour());
}

LabelWidget::LabelWidget(controls::Label& model, QWidget* parent)
    : QLabel(parent), model_(model) {
  // Qt would otherwise guess the format and could render a caption that looks like markup.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (!model.link().empty()) setCursor(Qt::PointingHandCursor);
}

void LabelWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setText(ToQString(model_.caption()));
  FitCaption(*this, model_, property, [this] { return sizeHint().width(); });
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Accepting the press makes this label receive the matching release; an ignored press would go
    // to the parent, and the release with it.
    event->accept();
  } else {
    QLabel::mousePressEvent(event);
  }
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the label cancels the click, as with a button.
  if (event->button() == Qt::LeftButton &&
      rect().contains(event->position().toPoint())) {
    event->accept();
    model_.Click();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

ImageWidget::ImageWidget(controls::Image& model, QWidget* parent)
    : QLabel(parent), model_(model) {
  // The pixmap is stretched to the widget's place. It is loaded once here, and Mirror() does not
  // reload it.
  setScaledContents(true);
  setPixmap(Picture(model.picture()));
}

void ImageWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
}

PushButtonWidget::PushButtonWidget(controls::Button& model, QWidget* parent)
    : QPushButton(parent), model_(model) {
  if (!model.picture().empty()) {
    setIcon(PictureIcon(model.picture()));
    setIconSize(QSize(16, 16));
  }
  connect(this, &QPushButton::clicked, this, [this] { model_.Click(); });
}

void PushButtonWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setText(CaptionText(model_.caption()));
}

SpeedButtonWidget::SpeedButtonWidget(controls::Button& model, QWidget* parent)
    : QToolButton(parent), model_(model) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  if (!model.picture().empty()) {
    setIcon(PictureIcon(model.picture()));
    // A tool button shows only its icon by default, which would hide the caption.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  connect(this, &QToolButton::clicked, this, [this] { model_.Click(); });
}

void SpeedButtonWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setText(CaptionText(model_.caption()));
}

GroupBoxWidget::GroupBoxWidget(controls::Control& model, QWidget* parent)
    : QGroupBox(parent), model_(model) {}

void GroupBoxWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kCaption) setTitle(CaptionText(model_.caption()));
}

FrameWidget::FrameWidget(controls::Control& model, QWidget* parent)
    : QFrame(parent), model_(model) {
  if (model.kind() == controls::Kind::kPanel) {
    // A lowered outer and a raised inner bevel: a two-tone groove.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
  } else {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }
}

void FrameWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
}

NotebookWidget::NotebookWidget(controls::TabbedNotebook& model, QWidget* parent)
    : QTabWidget(parent), model_(model) {
  setUsesScrollButtons(false);
  // A click on a tab takes the focus to the tab row, as on the desktop the
  // windows were drawn for.
  tabBar()->setFocusPolicy(Qt::StrongFocus);
  // Also fires when Mirror() changes the tab, handing the model the index it gave. Adding the
  // first tab fires it too, before AddPage() has stored the client, so ShowCurrentPage() then has
  // nothing to go through.
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) model_.SetPageIndex(static_cast<std::size_t>(index));
    ShowCurrentPage();
  });
}

void NotebookWidget::Mirror(Property property) {
  if (property == Property::kFont) {
    // The notebook's font is that of the tab captions; the pages carry the
    // font of their controls.
    ApplyFont(*tabBar(), model_.font());
    return;
  }
  MirrorCommon(*this, model_, property);
  if (property == Property::kPlace) PlacePages();
  if (property == Property::kPage) {
    setCurrentIndex(static_cast<int>(model_.page_index()));
    // Called directly because setCurrentIndex() emits nothing when the index is already current.
    ShowCurrentPage();
  }
}

// The tab itself gets an empty widget. The controls' client is a child of the notebook instead, so
// Qt's page switching does not show or hide it; ShowCurrentPage() does. The notebook owns both as
// their parent, and clients_ only points to them.
PageWidget& NotebookWidget::AddPage(controls::Page& page) {
  const int index = addTab(new QWidget, CaptionText(page.caption()));
  auto* client = new PageWidget(page, *this, index);
  // Clients must be stored in tab order, since ShowCurrentPage() compares their position with
  // currentIndex().
  clients_.push_back(client);
  PlacePages();
  ShowCurrentPage();
  return *client;
}

void NotebookWidget::PlacePages() {
  // The client area ends as far inside the right and bottom edges as it
  // starts inside the left edge.
  const QSize size(model_.place().width - 2 * kPageOrigin.x(),
                   model_.place().height - kPageOrigin.y() - kPageOrigin.x());
  // A notebook of 400 by 300 gives every client 400 - 2 * 4 = 392 by 300 - 24 - 4 = 272, at (4,
  // 24).
  for (QWidget* page : clients_) page->setGeometry({kPageOrigin, size});
}

void NotebookWidget::ShowCurrentPage() {
  // A hidden page that held the focus would pass it down the chain, to the
  // next control that can take it (the Start bar); it goes to the tabs.
  const QWidget* focus = QApplication::focusWidget();
  // This pass must finish before the one that hides pages, because hiding is what makes Qt move
  // the focus on.
  for (int i = 0; i < static_cast<int>(clients_.size()); ++i) {
    const QWidget* page = clients_[static_cast<std::size_t>(i)];
    if (i != currentIndex() && focus && page->isAncestorOf(focus)) {
      tabBar()->setFocus(Qt::OtherFocusReason);
    }
  }
  for (int i = 0; i < static_cast<int>(clients_.size()); ++i) {
    clients_[static_cast<std::size_t>(i)]->setVisible(i == currentIndex());
  }
}

// The index is fixed for good. It stays right because pages are only appended; inserting or
// removing a tab would leave it naming the wrong one.
PageWidget::PageWidget(controls::Page& model, NotebookWidget& notebook,
                       int index)
    : QWidget(&notebook), model_(model), notebook_(notebook), index_(index) {}

void PageWidget::Mirror(Property property) {
  switch (property) {
    case Property::kCaption:
      notebook_.setTabText(index_, CaptionText(model_.caption()));
      break;
    // These are set on the client, from which Qt passes font and enabled state down to the
    // controls on it.
    case Property::kFont:
    case Property::kEnabled:
    case Property::kHint:
    case Property::kHintSwitch:
      MirrorCommon(*this, model_, property);
      break;
    default:  // the notebook places and shows its pages
      break;
  }
}

FolderListWidget::FolderListWidget(controls::FolderList& model, QWidget* parent)
    : QListWidget(parent), model_(model) {
  // A view does not own its delegate, so the list is given as parent to have it deleted.
  setItemDelegate(new FolderItemDelegate(this));
  setUniformItemSizes(true);
  // Icons of 14 pixels leave one pixel free above and below in a line of 16.
  setIconSize(QSize(kFolderItemHeight - 2, kFolderItemHeight - 2));
  // Fires for mouse, keyboard and program changes alike, hence the blockers in Mirror(). Row -1
  // means no current line and is not reported.
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) model_.Highlight(static_cast<std::size_t>(row));
  });
  // Only a double click opens a folder: Enter goes on to the window, whose
  // default button reports the folder opened last.
  connect(this, &QListWidget::doubleClicked, this,
          [this](const QModelIndex& at) {
            if (at.isValid()) model_.Open(static_cast<std::size_t>(at.row()));
          });
}

void FolderListWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  if (property == Property::kItems) {
    // Without it, clearing and filling could report passing rows to Highlight() while the model's
    // own change is being shown.
    const QSignalBlocker blocker(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const controls::FolderItem& folder : model_.items()) {
      // Passing the list to the constructor both appends the item and gives the list ownership.
      auto* item = new QListWidgetItem(folder.open ? open : closed,
                                       ToQString(folder.caption), this);
      // FolderItemDelegate reads this value back to indent the line.
      item->setData(kFolderLevelRole, folder.level);
    }
  }
  // A refill loses the current row, so new items need the highlight set again even if the
  // selection itself did not change.
  if (property == Property::kItems || property == Property::kSelection) {
    const QSignalBlocker blocker(this);
    setCurrentRow(static_cast<int>(model_.highlighted()));
  }
}

DriveListWidget::DriveListWidget(controls::DriveList& model, QWidget* parent)
    : QComboBox(parent), model_(model) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) model_.Choose(static_cast<std::size_t>(index));
  });
}

void DriveListWidget::Mirror(Property property) {
  MirrorCommon(*this, model_, property);
  const QSignalBlocker blocker(this);
  if (property == Property::kItems) {
    clear();
    for (const std::string& item : model_.items()) addItem(ToQString(item));
  }
  // After a refill Qt may have selected the first drive by itself; the model's choice replaces
  // that, and no choice becomes -1, an empty box.
  if (property == Property::kItems || property == Property::kSelection) {
    const auto selected = model_.selected();
    setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
  }
}

MenuBarWidget::MenuBarWidget(controls::Control& model, QWidget* parent)
    : QMenuBar(parent), model_(model) {}

void MenuBarWidget::Mirror(Property property) {
  // Place, font and hint are deliberately not passed on, so a change of them leaves the menu bar
  // as it is.
  if (property == Property::kEnabled || property == Property::kVisible) {
    MirrorCommon(*this, model_, property);
  }
}

// Being a child of the action, the view is deleted with it and needs no other owner.
MenuItemView::MenuItemView(controls::MenuItem& model, QAction& action)
    : QObject(&action), model_(model), action_(action) {
  connect(&action, &QAction::triggered, this, [this] { model_.Click(); });
}

void MenuItemView::Mirror(Property property) {
  // An action is not a QWidget, so MirrorCommon() cannot serve it and the shared properties are
  // handled here.
  switch (property) {
    case Property::kCaption:
      action_.setText(CaptionText(model_.caption()));
      break;
    case Property::kEnabled:
      action_.setEnabled(model_.enabled());
      break;
    case Property::kVisible:
      action_.setVisible(model_.visible());
      break;
    default:
      break;
  }
}

}  // namespace korvel::view
