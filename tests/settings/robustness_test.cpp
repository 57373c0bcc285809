// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "settings/reader.h"
#include "test_window.h"

namespace korvel::settings {
namespace {

// Pieces that reach the reader's corners: line ends, Ctrl-Z, NUL, the
// characters that decide a line's kind, number shapes and real keys.
constexpr std::array<std::string_view, 24> kPieces = {"\r",
                                                      "\n",
                                                      "\r\n",
                                                      "\x1a",
                                                      std::string_view("\0", 1),
                                                      "=",
                                                      ";",
                                                      "[",
                                                      " ",
                                                      "$",
                                                      "-",
                                                      "0",
                                                      "1",
                                                      "FFFFFFFF",
                                                      "2147483648",
                                                      "downdir=",
                                                      "only_types=",
                                                      "no_types=",
                                                      "recurse=",
                                                      "http_passw=",
                                                      "sealed:v1:",
                                                      "show_hint=",
                                                      "num_of_saved_links=",
                                                      "\xff\xfe"};

// Strings together 0 to 60 pieces, so the result may be empty. On average one draw in ten adds a
// long run and one a single random byte; the other eight take a ready piece. Neighbours can join
// into whole lines, as downdir= followed by 1 and a line end.
std::string RandomInput(std::mt19937& random) {
  std::string input;
  const int pieces = std::uniform_int_distribution(0, 60)(random);
  for (int i = 0; i < pieces; ++i) {
    switch (std::uniform_int_distribution(0, 9)(random)) {
      case 0:  // a very long run, past the 255-column wrap and beyond
        // The cast keeps the low eight bits of the draw, so the run repeats one byte of any value;
        // a run of line feeds becomes hundreds or thousands of empty lines.
        input.append(std::uniform_int_distribution(200, 70000)(random),
                     static_cast<char>(random()));
        break;
      case 1:
        input += static_cast<char>(random());
        break;
      default:
        // Each view carries its own length, so the NUL piece is appended as one byte and does not
        // end the string.
        input += kPieces[random() % kPieces.size()];
    }
  }
  return input;
}

TEST(ReaderRobustnessTest, ArbitraryBytesNeverBreakTheReader) {
  // The seed is fixed and one generator serves all rounds, so the input of a failing round comes
  // back only when the rounds before it run too.
  std::mt19937 random(20011105);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = RandomInput(random);
    // A new window each round keeps the settings of earlier input out of the checks below.
    TestWindow window;
    EXPECT_NO_THROW(ui::ApplySettings(window, input)) << "round " << round;
    const core::OptionSet& o = window.options();
    // Holds whatever followed recurse=, even 2147483648, one more than a signed 32-bit integer can
    // hold.
    EXPECT_GE(o.recurse.Value(), 1);
    EXPECT_LE(o.recurse.Value(), 100);
    // Both may be off, but not both on.
    EXPECT_FALSE(o.downfile.checked() && o.downdir.checked());
  }
}

}  // namespace
}  // namespace korvel::settings
