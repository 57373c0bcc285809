// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_window_layout.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/form.h"
#include "controls/notebook.h"

namespace korvel::ui {
namespace {

using controls::Font;
using controls::Kind;
using controls::Place;
using controls::TextColour;

// One control of the window: created here unless the option set made it.
struct ControlRow {
  // The key by which the layout finds the control. A second row of the same name would move and
  // recaption the first control instead of making another.
  std::string_view name;
  // Picks the class when the control is created, and is compared with the kind of a control that
  // already exists.
  Kind kind;
  std::string_view parent;  // empty: the window itself
  // Left, top, width and height, within the parent. For example, btn_Start is {2, 230, 142, 8}, so
  // it ends at 2 + 142 = 144, where btnInfo begins.
  Place place;
  // Applied even when left out: the control's caption is then set to empty text.
  std::string_view caption = "";
};

// What the title shows. The control name of the window is the shorter "Korvel", given where the
// form is constructed.
constexpr std::string_view kWindowCaption = "Korvel v.1.0b for WinNT/2000/XP";
// The lowest controls, the flat buttons, end at 238 + 17 = 255, and the last of them ends at 286 +
// 140 = 426, so the window leaves one unit free below and to the right. A row placed further out
// needs a larger area here.
constexpr Place kClientArea{0, 0, 427, 256};

// The window's controls as a table, read from top to bottom. A parent must stand above its
// children, because the layout looks the parent up by name while it handles the child:
// TabbedNotebook1 comes before TabPage1, which comes before GroupBox1, which comes before
// RadioButton1. Rows for option controls give a place, parent and caption to controls that the
// option set has already made.
const std::vector<ControlRow>& Rows() {
  // Built on the first call and kept. The rows hold views of string literals, which last as long
  // as the program, so no text needs an owner.
  static const std::vector<ControlRow> rows = {
      {"TabbedNotebook1", Kind::kTabbedNotebook, "", {1, 0, 425, 193}},
      {"TabPage1", Kind::kPage, "TabbedNotebook1", {}, "Главная"},
      {"TabPage2", Kind::kPage, "TabbedNotebook1", {}, "HTTP, FTP"},
      {"TabPage3", Kind::kPage, "TabbedNotebook1", {}, "Дополнительно"},
      {"TabPage4", Kind::kPage, "TabbedNotebook1", {}, "Для маньяков"},
      {"TabPage5", Kind::kPage, "TabbedNotebook1", {}, "Управление"},

      // Page "Главная".
      {"GroupBox1", Kind::kGroupBox, "TabPage1", {8, 9, 257, 104}, "Закачать"},
      {"RadioButton1",
       Kind::kRadioButton,
       "GroupBox1",
       {8, 20, 57, 17},
       "Файл"},
      {"RadioButton2",
       Kind::kRadioButton,
       "GroupBox1",
       {8, 44, 57, 17},
       "Папку"},
      {"CheckBox2",
       Kind::kCheckBox,
       "GroupBox1",
       {72, 20, 177, 17},
       "Докачать существующий"},
      {"CheckBox1",
       Kind::kCheckBox,
       "GroupBox1",
       {72, 44, 121, 17},
       "С подкаталогами"},
      {"Label3",
       Kind::kLabel,
       "GroupBox1",
       {20, 74, 135, 16},
       "Уровень вложенности "},
      {"SpinEdit1", Kind::kSpinEdit, "GroupBox1", {184, 68, 49, 23}},
      {"CheckBox5",
       Kind::kCheckBox,
       "TabPage1",
       {276, 21, 133, 20},
       "Параметры прокси"},
      {"Label4", Kind::kLabel, "TabPage1", {303, 41, 86, 16}, "по умолчанию"},
      {"Button1",
       Kind::kPushButton,
       "TabPage1",
       {279, 79, 130, 26},
       "По умолчанию"},
      {"Label2", Kind::kLabel, "TabPage1", {7, 133, 51, 16}, "В папку "},
      {"ComboBox1", Kind::kComboBox, "TabPage1", {64, 129, 313, 24}},
      {"Button4", Kind::kPushButton, "TabPage1", {380, 128, 28, 24}, "..."},

      // Page "HTTP, FTP".
      {"GroupBox4",
       Kind::kGroupBox,
       "TabPage2",
       {3, 0, 406, 52},
       "Вход на HTTP"},
      {"CheckBox13",
       Kind::kCheckBox,
       "GroupBox4",
       {9, 25, 144, 17},
       "    Логин/пароль"},
      {"Edit3", Kind::kEdit, "GroupBox4", {177, 21, 109, 20}},
      {"MaskEdit2", Kind::kPasswordEdit, "GroupBox4", {289, 21, 109, 20}},
      {"GroupBox6", Kind::kGroupBox, "TabPage2", {3, 54, 406, 52}, " FTP "},
      {"CheckBox18",
       Kind::kCheckBox,
       "GroupBox6",
       {11, 22, 158, 17},
       "Пассивное соединение"},
      {"CheckBox19",
       Kind::kCheckBox,
       "GroupBox6",
       {179, 22, 214, 17},
       "Не создавать локальные ссылки"},
      {"GroupBox7",
       Kind::kGroupBox,
       "TabPage2",
       {3, 107, 406, 47},
       "Вход на прокси"},
      {"CheckBox10",
       Kind::kCheckBox,
       "GroupBox7",
       {12, 22, 133, 17},
       "    Логин/пароль"},
      {"Edit2", Kind::kEdit, "GroupBox7", {180, 17, 109, 20}},
      {"MaskEdit1", Kind::kPasswordEdit, "GroupBox7", {292, 17, 109, 20}},

      // Page "Дополнительно".
      {"GroupBox2",
       Kind::kGroupBox,
       "TabPage3",
       {8, 11, 270, 110},
       "Контроль закачки"},
      {"CheckBox3",
       Kind::kCheckBox,
       "GroupBox2",
       {11, 20, 142, 17},
       "Количество попыток"},
      {"SpinEdit2", Kind::kSpinEdit, "GroupBox2", {215, 16, 42, 23}},
      {"CheckBox4",
       Kind::kCheckBox,
       "GroupBox2",
       {11, 52, 198, 17},
       "Пауза между попытками, сек."},
      {"SpinEdit3", Kind::kSpinEdit, "GroupBox2", {215, 48, 42, 23}},
      {"CheckBox6",
       Kind::kCheckBox,
       "GroupBox2",
       {11, 84, 86, 17},
       "Квота, Кб"},
      {"SpinEdit4", Kind::kSpinEdit, "GroupBox2", {215, 80, 42, 23}},
      {"CheckBox11",
       Kind::kCheckBox,
       "TabPage3",
       {284, 17, 109, 17},
       "   Только типы:"},
      {"Edit5", Kind::kEdit, "TabPage3", {284, 42, 116, 22}},
      {"CheckBox15",
       Kind::kCheckBox,
       "TabPage3",
       {282, 71, 119, 17},
       "Исключить типы:"},
      {"Edit6", Kind::kEdit, "TabPage3", {284, 97, 116, 22}},
      {"CheckBox17",
       Kind::kCheckBox,
       "TabPage3",
       {8, 136, 146, 17},
       "Читать URL из файла"},
      {"ComboBox2", Kind::kComboBox, "TabPage3", {159, 133, 210, 24}},
      {"Button2", Kind::kPushButton, "TabPage3", {376, 131, 28, 26}, "..."},

      // Page "Для маньяков".
      {"GroupBox3", Kind::kGroupBox, "TabPage4", {8, 5, 284, 119}, "Локальные"},
      {"CheckBox8",
       Kind::kCheckBox,
       "GroupBox3",
       {12, 20, 269, 17},
       "Не создавать каталоги с именами сайтов"},
      {"CheckBox7",
       Kind::kCheckBox,
       "GroupBox3",
       {12, 43, 210, 17},
       "Не создавать дерево каталогов"},
      {"CheckBox9",
       Kind::kCheckBox,
       "GroupBox3",
       {12, 68, 197, 17},
       "Создавать каталоги ВСЕГДА"},
      {"CheckBox12",
       Kind::kCheckBox,
       "GroupBox3",
       {12, 92, 237, 17},
       "Конвертировать абсолютные ссылки"},
      {"CheckBox16",
       Kind::kCheckBox,
       "TabPage4",
       {20, 135, 258, 17},
       "Игнорировать заголовок Context-Lenght"},
      {"GroupBox5", Kind::kGroupBox, "TabPage4", {297, 5, 108, 68}},
      {"CheckBox14",
       Kind::kCheckBox,
       "GroupBox5",
       {7, 13, 98, 17},
       "  User-Agent"},
      {"Edit4", Kind::kEdit, "GroupBox5", {8, 37, 89, 24}},
      {"GroupBox8", Kind::kGroupBox, "TabPage4", {297, 72, 108, 89}},
      {"CheckBox25",
       Kind::kCheckBox,
       "GroupBox8",
       {6, 13, 97, 17},
       "Записывать"},
      {"Label5", Kind::kLabel, "GroupBox8", {12, 34, 78, 16}, "комм. строку"},
      {"Edit1", Kind::kEdit, "GroupBox8", {10, 59, 87, 24}},

      // Page "Управление".
      {"CheckBox20",
       Kind::kCheckBox,
       "TabPage5",
       {15, 9, 234, 17},
       "Запоминать настройки при выходе"},
      {"CheckBox22",
       Kind::kCheckBox,
       "TabPage5",
       {271, 9, 138, 17},
       "... и позицию окна"},
      {"CheckBox23",
       Kind::kCheckBox,
       "TabPage5",
       {15, 33, 162, 17},
       "Показывать подсказки"},
      {"CheckBox26",
       Kind::kCheckBox,
       "TabPage5",
       {200, 34, 201, 17},
       "Запускать WGet свёрнутым"},
      {"GroupBox9",
       Kind::kGroupBox,
       "TabPage5",
       {8, 58, 401, 57},
       "Сообщения WGet"},
      {"CheckBox24",
       Kind::kCheckBox,
       "GroupBox9",
       {15, 24, 130, 17},
       "Записывать лог :"},
      {"RadioButton3",
       Kind::kRadioButton,
       "GroupBox9",
       {152, 24, 113, 17},
       "В папку WGet"},
      {"RadioButton4",
       Kind::kRadioButton,
       "GroupBox9",
       {272, 24, 121, 17},
       "В папку закачки"},
      {"CheckBox21",
       Kind::kCheckBox,
       "TabPage5",
       {52, 130, 149, 17},
       "Сохранять последних"},
      {"SpinEdit5", Kind::kSpinEdit, "TabPage5", {224, 128, 48, 23}},
      {"Label6", Kind::kLabel, "TabPage5", {286, 130, 43, 16}, "ссылок"},

      // The strip below the pages.
      {"Label1", Kind::kLabel, "", {5, 203, 31, 19}, "URL:"},
      {"UrlEdit", Kind::kComboBox, "", {42, 200, 354, 24}},
      {"BitBtn1", Kind::kBitBtn, "", {398, 200, 27, 24}},
      {"btn_Start", Kind::kPushButton, "", {2, 230, 142, 8}},
      {"btnInfo", Kind::kPushButton, "", {144, 230, 143, 8}},
      {"btnToTray", Kind::kPushButton, "", {286, 230, 140, 8}},
      {"SpeedButton1", Kind::kSpeedButton, "", {2, 238, 142, 17}, "Старт"},
      {"SpeedButton2",
       Kind::kSpeedButton,
       "",
       {144, 238, 143, 17},
       "Смотреть лог"},
      {"SpeedButton3", Kind::kSpeedButton, "", {286, 238, 140, 17}, "Закрыть"},
      // The menu of a right click on "Старт", which its bar shares.
      {"StartPopupMenu", Kind::kPopupMenu, "SpeedButton1", {}},
      {"mnu_CopyCommand",
       Kind::kMenuItem,
       "StartPopupMenu",
       {},
       "Копировать команду"},

      // The main menu, items in the order they stand.
      {"MainMenu1", Kind::kMainMenu, "", {}},
      {"mnu_File", Kind::kMenuItem, "MainMenu1", {}, "Файл"},
      {"mnu_SaveOpt", Kind::kMenuItem, "mnu_File", {}, "Сохранить установки"},
      {"mnu_Exit", Kind::kMenuItem, "mnu_File", {}, "Выход"},
      {"mnu_Integration", Kind::kMenuItem, "MainMenu1", {}, "Интеграция"},
      {"mnu_IEadd",
       Kind::kMenuItem,
       "mnu_Integration",
       {},
       "Добавить в контекстное меню IE"},
      {"mnu_HideContext",
       Kind::kMenuItem,
       "mnu_Integration",
       {},
       "Запускать из IE в фоновом режиме"},
      {"mnu_IEremove",
       Kind::kMenuItem,
       "mnu_Integration",
       {},
       "Удалить из контекстного меню IE"},
      {"mnu_Help", Kind::kMenuItem, "MainMenu1", {}, "Справка"},
      {"N1", Kind::kMenuItem, "mnu_Help", {}, "Инструкции"},
      {"mnu_Wget", Kind::kMenuItem, "mnu_Help", {}, "Что такое WGet"},
      {"mnu_Internet", Kind::kMenuItem, "mnu_Help", {}, "Интернет"},
      {"Korvel1", Kind::kMenuItem, "mnu_Internet", {}, "Страница программы"},
      {"mnu_Net", Kind::kMenuItem, "mnu_Internet", {}, "WGet в Интернете"},
      {"mnu_RusDocNet",
       Kind::kMenuItem,
       "mnu_Internet",
       {},
       "Русская документация"},
      {"N2", Kind::kMenuItem, "mnu_Help", {}, "Написать автору"},
      {"mnu_About", Kind::kMenuItem, "mnu_Help", {}, "О программе"},
  };
  return rows;
}

// Keyboard focus order, container by container.
struct TabOrderRow {
  std::string_view container;
  // A name's position in the list, counted from 0, becomes its tab order.
  std::vector<std::string_view> order;
};

// Kept apart from the table of controls because the focus does not follow the order of creation.
// In GroupBox1, CheckBox1 gets 2 and CheckBox2 gets 3, although the rows list CheckBox2 first.
// Labels and the three flat buttons are left out, and the layout sets no order for them. A control
// renamed in the table above must be renamed here as well.
const std::vector<TabOrderRow>& TabOrders() {
  static const std::vector<TabOrderRow> orders = {
      {"Korvel",
       {"TabbedNotebook1", "btn_Start", "UrlEdit", "btnToTray", "BitBtn1",
        "btnInfo"}},
      {"TabPage1",
       {"GroupBox1", "Button1", "ComboBox1", "CheckBox5", "Button4"}},
      {"GroupBox1",
       {"RadioButton1", "RadioButton2", "CheckBox1", "CheckBox2", "SpinEdit1"}},
      {"TabPage2", {"GroupBox4", "GroupBox6", "GroupBox7"}},
      {"GroupBox4", {"CheckBox13", "Edit3", "MaskEdit2"}},
      {"GroupBox6", {"CheckBox18", "CheckBox19"}},
      {"GroupBox7", {"CheckBox10", "Edit2", "MaskEdit1"}},
      {"TabPage3",
       {"GroupBox2", "CheckBox11", "Edit5", "CheckBox15", "Edit6", "CheckBox17",
        "ComboBox2", "Button2"}},
      {"GroupBox2",
       {"CheckBox3", "SpinEdit2", "CheckBox4", "SpinEdit3", "CheckBox6",
        "SpinEdit4"}},
      {"TabPage4", {"GroupBox3", "GroupBox5", "CheckBox16", "GroupBox8"}},
      {"GroupBox3", {"CheckBox8", "CheckBox9", "CheckBox12", "CheckBox7"}},
      {"GroupBox5", {"CheckBox14", "Edit4"}},
      {"GroupBox8", {"Edit1", "CheckBox25"}},
      {"TabPage5",
       {"CheckBox20", "CheckBox22", "CheckBox23", "CheckBox21", "SpinEdit5",
        "GroupBox9", "CheckBox26"}},
      {"GroupBox9", {"CheckBox24", "RadioButton3", "RadioButton4"}},
  };
  return orders;
}

// One font for a group of controls. The font is held by value, so a row does not depend on where
// its font came from.
struct FontRow {
  std::vector<std::string_view> controls;
  Font font;
};

// Only controls that differ from the default or must be held to it are named; the layout leaves
// the font of the others alone. Fields left out of an initialiser keep the defaults of Font, so a
// row that sets only the height and weight says nothing about name or colour.
const std::vector<FontRow>& Fonts() {
  // A local that ends with the call, while the table is static. That works because the row copies
  // it when the table is built.
  const Font bold{.bold = true};
  static const std::vector<FontRow> fonts = {
      {{"TabbedNotebook1"},
       Font{.name = "MS Sans Serif",
            .height = 11,
            .colour = TextColour::kButtonText}},
      // The pages keep the window's font; only the tabs differ.
      {{"TabPage1", "TabPage2", "TabPage3", "TabPage4", "TabPage5"}, Font{}},
      {{"Label1"}, Font{.name = "Comic Sans MS", .height = 13, .bold = true}},
      {{"RadioButton1", "RadioButton2", "Button4", "Button2"}, bold},
      {{"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5"},
       Font{.height = 11, .bold = true}},
  };
  return fonts;
}

// A hint that is set once, when the window is laid out.
struct HintRow {
  std::string_view control;
  std::string_view hint;
};

// Shared by the two edits for file types, Edit5 and Edit6, so that both describe the same format.
constexpr std::string_view kTypeListHint =
    "Впишите расширения файлов через  запятую (без *.)";
// Shared by CheckBox25 and Label5: the label carries on the check box's caption, so both explain
// the same option.
constexpr std::string_view kCommandLogHint =
    "Запись в лог параметров коммандной строки";

// The window's one-line hints. The two-line ones are assigned by MainWindow::FormShow on every
// showing, so a text put here for one of those controls would be replaced then. Each name must
// have a row in the table of controls. The doubled backslash in the text for ComboBox1 is an
// escape and shows as one.
constexpr HintRow kDesignHints[] = {
    {"Button1", "Возвращает ВСЕ установки к первоначальным"},
    {"ComboBox1",
     "Папка, куда будут помещаться файлы. Не ставьте в конце \\ !!!"},
    {"Button4", "Обзор"},
    {"Edit5", kTypeListHint},
    {"Edit6", kTypeListHint},
    {"CheckBox17", "ВНИМАНИЕ ! Эта опция отменяет все остальные !"},
    {"ComboBox2",
     "Введите путь к файлу со ссылками или нажмите кнопку \"Обзор\" справа."},
    {"Button2", "Обзор"},
    {"CheckBox7", "Рекомендуется включить эту опцию..."},
    {"CheckBox14", "Предъявляет серверу название/версию файлокачалки"},
    {"Edit4", "Указать серверу название/версию файлокачалки"},
    {"CheckBox25", kCommandLogHint},
    {"Label5", kCommandLogHint},
    {"Edit1", "Запись параметров коммандной строки WGet в файл"},
    {"CheckBox23", "Показывать всплывающие подсказки (hints)"},
    {"CheckBox26",
     "При нажатии на кнопку \"Старт\" окно WGet отобразится только в панели "
     "задач"},
    {"UrlEdit", "Адрес файла для скачивания"},
    {"BitBtn1", "Вставить из буфера"},
};

// Makes the control for a row whose name the window does not have yet. The kind decides the class,
// and that class must be the one Bound later asks for under the same name. The caller sets place
// and caption, the same way as for controls that were already there.
controls::Control& CreateControl(controls::Form& window, const ControlRow& row,
                                 controls::Control& parent) {
  const std::string name(row.name);
  switch (row.kind) {
    case Kind::kTabbedNotebook:
      return window.Add<controls::TabbedNotebook>(name, &parent);
    case Kind::kPage:
      return window.Add<controls::Page>(name, &parent);
    case Kind::kLabel:
      return window.Add<controls::Label>(name, &parent);
    // Three kinds share one class, so the kind is passed along to tell them apart.
    case Kind::kPushButton:
    case Kind::kBitBtn:
    case Kind::kSpeedButton:
      return window.Add<controls::Button>(name, &parent, row.kind);
    case Kind::kMenuItem:
      return window.Add<controls::MenuItem>(name, &parent);
    case Kind::kPopupMenu:
      return window.Add<controls::PopupMenu>(name, &parent);
    // Kinds without a class of their own here, such as group boxes and the main menu, become plain
    // containers that are told their kind. A new kind that needs its own class needs a case above,
    // or it ends up here unnoticed.
    default:
      return window.Add<controls::Container>(name, &parent, row.kind);
  }
}

// An empty name means the window itself. Any other name must already be in the window, which is
// why the order of the rows matters.
controls::Control& Parent(controls::Form& window, std::string_view name) {
  return name.empty() ? window
                      : window.Get<controls::Control>(std::string(name));
}

// Gathers the controls that other code uses into one struct, so that designer names are needed
// only here and in the tables. It can run only after the rows have been created, since it looks
// each control up by name and class.
MainWindowControls Bound(controls::Form& window) {
  // The return types of these helpers are written out because a lambda would otherwise deduce a
  // plain value, and the struct needs a reference to the control in the window, not a copy.
  const auto button = [&window](const char* name) -> controls::Button& {
    return window.Get<controls::Button>(name);
  };
  const auto label = [&window](const char* name) -> controls::Label& {
    return window.Get<controls::Label>(name);
  };
  const auto item = [&window](const char* name) -> controls::MenuItem& {
    return window.Get<controls::MenuItem>(name);
  };
  // The initialisers follow the order in which the struct declares its members, as the language
  // demands. The members are references, so one left out fails to compile instead of staying
  // unbound.
  return MainWindowControls{
      .pages = window.Get<controls::TabbedNotebook>("TabbedNotebook1"),
      .depth_label = label("Label3"),
      .proxy_default_label = label("Label4"),
      .command_log_label = label("Label5"),
      .reset = button("Button1"),
      .choose_folder = button("Button4"),
      .choose_url_list_file = button("Button2"),
      .paste_url = button("BitBtn1"),
      .start = button("SpeedButton1"),
      .view_log = button("SpeedButton2"),
      .close = button("SpeedButton3"),
      .start_bar = button("btn_Start"),
      .view_log_bar = button("btnInfo"),
      .close_bar = button("btnToTray"),
      .start_menu = window.Get<controls::PopupMenu>("StartPopupMenu"),
      .copy_command = item("mnu_CopyCommand"),
      .menu =
          {
              .save_settings = item("mnu_SaveOpt"),
              .exit = item("mnu_Exit"),
              .add_to_browser_menu = item("mnu_IEadd"),
              .run_from_browser_hidden = item("mnu_HideContext"),
              .remove_from_browser_menu = item("mnu_IEremove"),
              .instructions = item("N1"),
              .what_is_wget = item("mnu_Wget"),
              .home_page = item("Korvel1"),
              .wget_on_the_web = item("mnu_Net"),
              .russian_docs = item("mnu_RusDocNet"),
              .write_to_author = item("N2"),
              .about = item("mnu_About"),
          },
  };
}

}  // namespace

MainWindowControls LayOutMainWindow(controls::Form& window) {
  // Named so that it lasts until the function returns and covers every setter below; an unnamed
  // temporary would end with this statement.
  const controls::Form::DesignScope design(window);
  window.SetCaption(std::string(kWindowCaption));
  window.SetPlace(kClientArea);
  window.SetShowHint(true);

  for (const ControlRow& row : Rows()) {
    // Looked up before the control itself, so a row that stands above its parent's row fails here.
    controls::Control& parent = Parent(window, row.parent);
    // Null when the window has no control of this name. The option set's controls are found and
    // kept, so references to them stay good.
    controls::Control* control = window.Find(std::string(row.name));
    if (!control) control = &CreateControl(window, row, parent);
    // Catches a table that disagrees with the option set, such as a row that says spin edit for a
    // name that was made as a check box. The exception leaves the MainWindow constructor, so no
    // half-laid-out window comes into use.
    if (control->kind() != row.kind) {
      throw std::logic_error("unexpected kind of " + control->name());
    }
    // Needed for controls that were found: they were made before their row was read and now move
    // to their page or group box. For one just created it names the same parent again.
    control->SetParent(parent);
    control->SetPlace(row.place);
    control->SetCaption(std::string(row.caption));
  }
  for (const TabOrderRow& row : TabOrders()) {
    // Starts again for each container. In GroupBox8, Edit1 gets 0 and CheckBox25 gets 1, so the
    // edit comes first although the check box stands above it.
    int order = 0;
    for (std::string_view name : row.order) {
      window.Get<controls::Control>(std::string(name)).SetTabOrder(order++);
    }
  }
  for (const FontRow& row : Fonts()) {
    for (std::string_view name : row.controls) {
      // Runs after the first pass because these names include both option controls and controls
      // created from the rows.
      window.Get<controls::Control>(std::string(name)).SetFont(row.font);
    }
  }
  for (const HintRow& row : kDesignHints) {
    window.Get<controls::Control>(std::string(row.control))
        .SetHint(std::string(row.hint));
  }

  // From here on controls are reached through the bound members, not by name.
  MainWindowControls bound = Bound(window);
  bound.proxy_default_label.SetOwnHintSwitch(true);
  // The row of this button has no caption, so the picture is what marks it.
  bound.paste_url.SetPicture("paste");
  // The member is a reference, so its address is that of the menu in the window, not of this local
  // struct, and it stays good after the return. The button and its bar open the same menu.
  bound.start.SetPopupMenu(&bound.start_menu);
  bound.start_bar.SetPopupMenu(&bound.start_menu);
  // The struct carries references and owns no control, so it is of use only as long as the window
  // exists.
  return bound;
}

}  // namespace korvel::ui
