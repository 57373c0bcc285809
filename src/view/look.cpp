// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/look.h"

#include <QApplication>
#include <QFile>
#include <QProxyStyle>
#include <QStyle>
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

// Fusion with the check marks, gaps and tab margins of the classic Windows
// controls, for which the windows' places were laid out.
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
}

}  // namespace korvel::view
