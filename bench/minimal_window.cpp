// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a plain Qt Widgets program that
// shows the widgets korvel's main window shows, of the same kinds, at the
// same places, with the same texts, fonts, menus and pictures, created
// directly in code the way a hand-written program would: no form model, no
// renderer, no settings or histories to read, no other windows. The widgets
// come from the list the benchmark writes (see widget_list.h), read from the
// file named by the first argument. Writes one line once the window is
// drawn and idle, then ends.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "drawn_and_idle.h"
#include "widget_list.h"

namespace {

namespace list = korvel::bench::widget_list;

// Builds the window from rows of text: main gives the first row's font to the application, then
// creates widgets, menus and actions from the later rows in file order. All but plain actions are
// kept in a hash under their names, where later rows look up their parent, so a parent's row must
// come before its children's. Widgets outside the menus are created first and then pass through
// SetUp for place, font and state. A list that cannot be read, or a row of the wrong length or
// kind, aborts the program.
class Row {
 public:
  explicit Row(const QString& line)
      : fields_(line.split(QLatin1Char(list::kFieldSeparator))) {
    // The accessors index fields without a check of their own, so a row of any other length stops
    // here.
    if (fields_.size() != list::kFieldCount) std::abort();
  }
  const QString& operator[](list::Field field) const {
    return fields_.at(field);
  }
  // An empty or malformed number reads as 0.
  int Number(list::Field field) const { return fields_.at(field).toInt(); }
  bool Flag(list::Field field) const { return fields_.at(field) == u'1'; }
  bool Is(const char* kind) const {
    return fields_.at(list::kKind) == QLatin1String(kind);
  }

 private:
  QStringList fields_;
};

QFont FontOf(const Row& row) {
  QFont font(row[list::kFamily]);
  font.setPixelSize(row.Number(list::kPixelSize));
  font.setBold(row.Flag(list::kBold));
  font.setItalic(row.Flag(list::kItalic));
  font.setUnderline(row.Flag(list::kUnderline));
  return font;
}

// Only where the widget would not have that font from its parent anyway.
void SetFont(QWidget& widget, const Row& row) {
  if (row[list::kFamily].isEmpty()) return;
  const QFont font = FontOf(row);
  // Children inherit their parent's font, so an equal one needs no call.
  if (widget.font() != font) widget.setFont(font);
}

QIcon Picture(const Row& row) {
  return QIcon(QLatin1String(":/korvel/pictures/") + row[list::kPicture] +
               QLatin1String(".png"));
}

QWidget* CreateInput(const Row& row, QWidget* parent) {
  if (row.Is("spin")) {
    auto* spin = new QSpinBox(parent);
    // The range goes first because setValue clamps to it: with the default of 0 to 99, a value of
    // 500 would become 99.
    spin->setRange(row.Number(list::kMinimum), row.Number(list::kMaximum));
    spin->setValue(row.Number(list::kText));
    return spin;
  }
  if (row.Is("edit") || row.Is("password")) {
    auto* edit = new QLineEdit(row[list::kText], parent);
    if (row.Is("password")) edit->setEchoMode(QLineEdit::Password);
    return edit;
  }
  if (row.Is("combo")) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Splitting an empty string would give one empty item instead of none.
    if (!row[list::kItems].isEmpty()) {
      combo->addItems(
          row[list::kItems].split(QLatin1Char(list::kItemSeparator)));
    }
    // Comes after addItems, which selects the first item of a list that was empty and so puts it
    // in the edit field.
    combo->setEditText(row[list::kText]);
    return combo;
  }
  // Null tells CreateWidget that the row is not an input, and it goes on to the other kinds.
  return nullptr;
}

QWidget* CreateWidget(const Row& row, QWidget* parent) {
  const QString& text = row[list::kText];
  if (QWidget* input = CreateInput(row, parent)) {
    if (!row[list::kBackground].isEmpty()) {
      // Starting from the input's own palette changes the Base colour alone.
      QPalette palette = input->palette();
      palette.setColor(QPalette::Base, QColor(row[list::kBackground]));
      input->setPalette(palette);
    }
    return input;
  }
  if (row.Is("tabs")) return new QTabWidget(parent);
  if (row.Is("page")) {
    // Made without a parent because addTab takes the page over. The parent must come from a "tabs"
    // row for the cast to hold.
    auto* page = new QWidget;
    static_cast<QTabWidget*>(parent)->addTab(page, text);
    return page;
  }
  if (row.Is("group")) return new QGroupBox(text, parent);
  if (row.Is("label")) return new QLabel(text, parent);
  if (row.Is("check") || row.Is("radio")) {
    QAbstractButton* button =
        row.Is("check")
            ? static_cast<QAbstractButton*>(new QCheckBox(text, parent))
            : new QRadioButton(text, parent);
    button->setChecked(row.Flag(list::kChecked));
    return button;
  }
  if (row.Is("button")) {
    auto* button = new QPushButton(text, parent);
    if (!row[list::kPicture].isEmpty()) {
      button->setIcon(Picture(row));
      button->setIconSize(QSize(16, 16));
    }
    return button;
  }
  if (row.Is("toolbutton")) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  }
  std::fprintf(stderr, "unknown widget kind %s\n",
               qPrintable(row[list::kKind]));
  // Ending here means the caller can use the result without a null check.
  std::abort();
}

// Gives the widget the row's place, font, state and hint.
void SetUp(QWidget& widget, const Row& row) {
  // The tab widget lays out its pages itself, so a page's place is not applied.
  if (!row.Is("page")) {
    widget.setGeometry(row.Number(list::kLeft), row.Number(list::kTop),
                       row.Number(list::kWidth), row.Number(list::kHeight));
  }
  // Set on the tab widget, the font would also pass down to the pages; on the tab bar it reaches
  // just the tabs.
  if (row.Is("tabs")) {
    SetFont(*static_cast<QTabWidget&>(widget).tabBar(), row);
  } else {
    SetFont(widget, row);
  }
  if (!row.Flag(list::kEnabled)) widget.setEnabled(false);
  // Children start enabled and appear with their window, so just the opposite states need a call.
  if (!row.Flag(list::kVisible)) widget.setVisible(false);
  if (!row[list::kHint].isEmpty()) {
    // Line feeds separate rows in the file, so a hint carries kLineBreak in their place. The copy
    // is needed because replace changes the string it is called on.
    QString hint = row[list::kHint];
    widget.setToolTip(hint.replace(QLatin1Char(list::kLineBreak), u'\n'));
  }
}

// Works for a menu bar and a menu alike, since addAction belongs to QWidget. A submenu goes into
// the hash so that its own entries find it.
void AddMenuEntry(const Row& row, QWidget* menu,
                  QHash<QString, QWidget*>& widgets) {
  if (row.Is("menu")) {
    auto* submenu = new QMenu(row[list::kText], menu);
    menu->addAction(submenu->menuAction());
    widgets.insert(row[list::kName], submenu);
  } else {
    menu->addAction(row[list::kText]);
  }
}

QStringList ReadLines(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  // Skipping empty parts drops the one after the final line feed, which Row would abort on.
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: minimal_window WIDGET-LIST\n");
    return 2;
  }
  const QStringList lines = ReadLines(argv[1]);
  // For an empty file value(0) gives an empty string, which splits into a single field, so Row
  // aborts.
  const Row application_row(lines.value(0));
  if (!application_row.Is("application")) std::abort();
  // Set before any widget exists. Menus get no font from their rows and keep this one.
  QApplication::setFont(FontOf(application_row));

  QIcon icon;
  for (int size : {16, 32, 48}) {
    icon.addFile(QStringLiteral(":/korvel/icons/korvel-%1.png").arg(size),
                 QSize(size, size));
  }
  application.setWindowIcon(icon);

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Holds the window at the layout's size hint: the client's fixed size with the menu bar's height
  // on top.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* client = new QWidget(&window);
  layout->addWidget(client);

  QHash<QString, QWidget*> widgets;
  for (const QString& line : lines.mid(1)) {
    const Row row(line);
    if (row.Is("window")) {
      window.setWindowTitle(row[list::kText]);
      client->setFixedSize(row.Number(list::kWidth), row.Number(list::kHeight));
      SetFont(*client, row);
      // The client stands in for the window as parent, so children's places count from below the
      // menu bar.
      widgets.insert(row[list::kName], client);
    } else if (row.Is("menubar")) {
      auto* bar = new QMenuBar(&window);
      layout->setMenuBar(bar);
      widgets.insert(row[list::kName], bar);
    } else if (row.Is("menu") || row.Is("action")) {
      AddMenuEntry(row, widgets.value(row[list::kParent]), widgets);
    } else {
      QWidget* widget = CreateWidget(row, widgets.value(row[list::kParent]));
      SetUp(*widget, row);
      widgets.insert(row[list::kName], widget);
    }
  }

  window.show();
  // Runs once exec has started the event loop, after the window is shown.
  QTimer::singleShot(
      0, &window, [&window] { korvel::bench::ReportWhenDrawnAndIdle(window); });
  return QApplication::exec();
}
