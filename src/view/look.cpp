// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/look.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <utility>

#include "view/qt_text.h"

namespace korvel::view {
namespace {

// The active-border grey of the classic Windows scheme.
constexpr QRgb kActiveBorder = qRgb(0xD4, 0xD0, 0xC8);

QString PicturePath(std::string_view name, std::string_view variant = {}) {
  return QLatin1String(":/korvel/pictures/") + ToQString(name) +
         ToQString(variant) + QLatin1String(".png");
}

// Fusion with the check marks, gaps, tab margins, pages and group boxes of
// the classic Windows controls, for which the windows were laid out.
class ClassicMetricsStyle : public QProxyStyle {
 public:
  ClassicMetricsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return 4;
      case PM_TabBarTabHSpace:  // five tabs in one row of a narrow notebook
        return 12;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  // Fusion draws the pages and the chosen tab lighter than the window; here
  // they have the window's own colour, into which an input switched off
  // with the button-face colour blends.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                     QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameTabWidget) {
      // Inside Fusion's outline and inner highlight, two pixels each side
      // and a shadow line at the bottom.
      painter->fillRect(option->rect.adjusted(2, 2, -2, -3),
                        option->palette.window());
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option,
                   QPainter* painter, const QWidget* widget) const override {
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        tab && element == CE_TabBarTabShape) {
      QStyleOptionTab in_window_colour(*tab);
      in_window_colour.features &= ~QStyleOptionTab::HasFrame;
      QProxyStyle::drawControl(element, &in_window_colour, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  // A group box as on the classic desktop: an etched frame whose top line
  // runs through the middle of the title, which stands on it 8 pixels in.
  QRect subControlRect(ComplexControl control,
                       const QStyleOptionComplex* option,
                       SubControl sub_control,
                       const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
      return QProxyStyle::subControlRect(control, option, sub_control, widget);
    }
    const QFontMetrics& metrics = box->fontMetrics;
    switch (sub_control) {
      case SC_GroupBoxFrame:
        return box->rect.adjusted(0, metrics.height() / 2 - 1, 0, 0);
      case SC_GroupBoxLabel:
        if (box->text.isEmpty()) return {};
        return {kGroupTitleLeft, 0,
                metrics.size(Qt::TextShowMnemonic, box->text).width(),
                metrics.height()};
      case SC_GroupBoxContents:
        return box->rect.adjusted(kGroupTitleLeft, metrics.height(),
                                  -kGroupTitleLeft, -kGroupTitleLeft);
      default:
        return {};
    }
  }

  void drawComplexControl(ComplexControl control,
                          const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    DrawEtchedFrame(*painter, box->palette,
                    subControlRect(control, option, SC_GroupBoxFrame, widget));
    const QRect title =
        subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (title.isEmpty()) return;
    painter->fillRect(title, box->palette.window());
    drawItemText(painter, title, Qt::AlignLeft | Qt::TextShowMnemonic,
                 box->palette, (box->state & State_Enabled) != 0, box->text,
                 QPalette::WindowText);
  }

 private:
  static constexpr int kGroupTitleLeft = 8;

  // A shadow line with a highlight line just inside and below it: a groove.
  static void DrawEtchedFrame(QPainter& painter, const QPalette& palette,
                              const QRect& frame) {
    painter.save();
    painter.setPen(palette.color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.restore();
  }
};

}  // namespace

QString FamilyFor(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 3>
      kSubstitutes = {{
          {"MS Sans Serif", "Liberation Sans"},
          {"System", "Liberation Sans"},
          {"Comic Sans MS", "Comic Neue"},
      }};
  for (const auto& [windows_name, family] : kSubstitutes) {
    if (name == windows_name) return QLatin1String(family);
  }
  return ToQString(name);
}

QFont ToQFont(const controls::Font& font) {
  QFont result(FamilyFor(font.name));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  return result;
}

QColor Background(controls::Colour colour, const QPalette& palette) {
  switch (colour) {
    case controls::Colour::clWindow:
      return palette.color(QPalette::Active, QPalette::Base);
    case controls::Colour::clActiveBorder:
      return QColor(kActiveBorder);
    case controls::Colour::clBtnFace:
      return palette.color(QPalette::Active, QPalette::Button);
  }
  return {};
}

void ApplyFont(QWidget& widget, const controls::Font& font) {
  // Most widgets have their parent's font already; setting it once more
  // would only resolve and propagate it again. A later change of the
  // parent's font reaches them from the renderer either way.
  const QFont shown = ToQFont(font);
  if (widget.font() != shown) widget.setFont(shown);
  QColor text;
  switch (font.colour) {
    case controls::TextColour::kBlack:
      text = Qt::black;
      break;
    case controls::TextColour::kNavy:
      text = QColor(0, 0, 0x80);
      break;
    case controls::TextColour::kBlue:
      text = Qt::blue;
      break;
    case controls::TextColour::kButtonText:
      return;
  }
  QPalette palette = widget.palette();
  if (palette.color(QPalette::Active, QPalette::WindowText) == text &&
      palette.color(QPalette::Active, QPalette::Text) == text &&
      palette.color(QPalette::Active, QPalette::ButtonText) == text) {
    return;
  }
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(group, role, text);
    }
  }
  widget.setPalette(palette);
}

void ApplyBackground(QWidget& widget, controls::Colour colour) {
  QPalette palette = widget.palette();
  const QColor background = Background(colour, QApplication::palette());
  if (palette.color(QPalette::Disabled, QPalette::Base) == background &&
      palette.color(QPalette::Active, QPalette::Base) == background) {
    return;
  }
  palette.setColor(QPalette::Base, background);
  widget.setPalette(palette);
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    icon.addFile(QStringLiteral(":/korvel/icons/korvel-%1.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

QIcon PictureIcon(std::string_view name) {
  if (name == kProgramPicture) return ProgramIcon();
  if (name == "ok") {
    return QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
  }
  if (name == "cancel") {
    return QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
  }
  QIcon icon(PicturePath(name));
  const QString disabled = PicturePath(name, "-disabled");
  if (QFile::exists(disabled)) {
    icon.addFile(disabled, QSize(), QIcon::Disabled);
  }
  return icon;
}

QPixmap Picture(std::string_view name) {
  return PictureIcon(name).pixmap(48, 48);
}

void SetUpApplication(QApplication& application) {
  QApplication::setStyle(new ClassicMetricsStyle);
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setFont(ToQFont(kApplicationFont));
  application.setWindowIcon(ProgramIcon());
  // Qt's own dialogs and buttons speak Russian, as the windows do, whatever
  // the locale; without the system's translations they stay in English.
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                       QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
  // Korvel keeps no store beside its own files, but Qt's file dialog saves
  // its history in the user's settings folder. Under a device file no
  // folder can be made, so nothing is ever written.
  for (const QSettings::Format format :
       {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope,
                       QStringLiteral("/dev/null"));
  }
}

}  // namespace korvel::view
