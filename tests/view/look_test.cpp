// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include "view/qt_text.h"

namespace korvel::view {
namespace {

struct FontRow {
  // Font name as a form asks for it; drawn_with is the family Qt has to resolve it to.
  const char* name;
  const char* drawn_with;
};

class FontTest : public ::testing::TestWithParam<FontRow> {};

// The fixed windows only hold their captions in fonts of the documented
// widths; a fallback to DejaVu Sans would clip them.
TEST_P(FontTest, WindowsFontNamesAreDrawnWithMetricNeighbours) {
  const QFont font = ToQFont({.name = GetParam().name, .height = 11});
  EXPECT_EQ(font.pixelSize(), 11);
  // QFont::family() would only echo the name requested, so QFontInfo is asked for the font
  // actually matched.
  EXPECT_EQ(QFontInfo(font).family(), QLatin1String(GetParam().drawn_with));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FontTest,
    ::testing::Values(FontRow{"MS Sans Serif", "Liberation Sans"},
                      FontRow{"Comic Sans MS", "Comic Neue"},
                      FontRow{"Arial", "Liberation Sans"},
                      FontRow{"Times New Roman", "Liberation Serif"}));

TEST(LookTest, ApplicationFontIsSetExplicitly) {
  EXPECT_EQ(QFontInfo(QApplication::font()).family(),
            QLatin1String("Liberation Sans"));
}

TEST(LookTest, ProgramIconIsCompiledIn) {
  EXPECT_FALSE(ProgramIcon().pixmap(32).isNull());
  // Nothing in this test sets the icon, so it has to come from the set-up that main() runs before
  // the tests.
  EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST(QtTextTest, HintsBreakAtCrLfAndShowRichLookingTextAsTyped) {
  EXPECT_EQ(HintText("one\r\ntwo"), QLatin1String("one\ntwo"));
  const QString rich = HintText("<b>bold</b>\r\nnext");
  // In rich text a typed "<b>" would act as a tag, so it is escaped and CR LF becomes "<br>";
  // contains() leaves room for markup around the text.
  EXPECT_TRUE(rich.contains(QLatin1String("&lt;b&gt;bold&lt;/b&gt;<br>next")))
      << rich.toStdString();
}

TEST(QtTextTest, CaptionsKeepTheirAmpersands) {
  // Qt takes a single ampersand in a caption as a shortcut mark and draws a doubled one as "&".
  EXPECT_EQ(CaptionText("a & b"), QLatin1String("a && b"));
  EXPECT_EQ(ToStdString(ToQString("Главная")), "Главная");
}

}  // namespace
}  // namespace korvel::view
