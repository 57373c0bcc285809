// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace korvel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Tests quoting and splitting as two directions of one rule: a quoted argument must split back
// into exactly the original. A table fixes the quoted forms, a second test covers lines that
// QuoteArgument would not produce, and a random test joins whole lists and splits them again.
// CountCharacters is checked separately.
struct QuoteCase {
  std::string argument;
  std::string quoted;
};

class QuoteArgumentTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteArgumentTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(QuoteArgument(GetParam().argument), GetParam().quoted);
  // The expected text is split, not the result above, so both directions are checked even if one
  // fails.
  EXPECT_THAT(SplitArguments(GetParam().quoted),
              ElementsAre(GetParam().argument));
}

// Backslashes are doubled only in front of a quote. The one ending "a b\" meets the closing quote
// and becomes two, while the one in "a\b c" stays single. "C:\dir\" has no space, so it gets no
// quotes and keeps its ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteArgumentTest,
    ::testing::Values(
        QuoteCase{"-t300", "-t300"},
        QuoteCase{"http://h/a?b=c", "http://h/a?b=c"},
        QuoteCase{"C:\\dir\\", "C:\\dir\\"}, QuoteCase{"a b", "\"a b\""},
        QuoteCase{"a\tb", "\"a\tb\""}, QuoteCase{"a\"b", "\"a\\\"b\""},
        QuoteCase{"\"", "\"\\\"\""}, QuoteCase{"a\\\"b", "\"a\\\\\\\"b\""},
        QuoteCase{"a b\\", "\"a b\\\\\""},
        QuoteCase{"a b\\\\", "\"a b\\\\\\\\\""},
        QuoteCase{"a\\b c", "\"a\\b c\""},
        QuoteCase{"-UМой агент", "\"-UМой агент\""}));

TEST(SplitArgumentsTest, ReadsTheWindowsRules) {
  EXPECT_THAT(SplitArguments(""), ElementsAre());
  EXPECT_THAT(SplitArguments(" \t "), ElementsAre());
  EXPECT_THAT(SplitArguments("-c  http://x "), ElementsAre("-c", "http://x"));
  EXPECT_THAT(SplitArguments("a\"b c\"d"), ElementsAre("ab cd"));
  EXPECT_THAT(SplitArguments("\"\""), ElementsAre(""));
  // Inside quotes, two quotes in a row stand for one literal quote.
  EXPECT_THAT(SplitArguments("\"a\"\"b\""), ElementsAre("a\"b"));
  EXPECT_THAT(SplitArguments("a\\\\\\b"), ElementsAre("a\\\\\\b"));
  // Two backslashes before a quote give one backslash, and the quote still opens a quoted stretch
  // that keeps the space.
  EXPECT_THAT(SplitArguments("a\\\\\"b c\""), ElementsAre("a\\b c"));
  // A quote that is never closed runs to the end of the line.
  EXPECT_THAT(SplitArguments("\"open"), ElementsAre("open"));
}

// Arguments built from the characters that quoting must get right.
std::string RandomArgument(std::mt19937& random) {
  static const std::vector<std::string> kPieces = {
      " ",  "\t", "\"", "\\", "\\\\", "\\\"", "a", "Z",
      "-P", "=",  "я",  "€",  "😀",    "'",    "%", "*"};
  // At least one piece, so the argument is never empty.
  std::uniform_int_distribution<int> length(1, 12);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string argument;
  for (int n = length(random); n > 0; --n) argument += kPieces[piece(random)];
  return argument;
}

TEST(QuotingPropertyTest, SplitGivesBackEveryQuotedList) {
  // The fixed seed repeats the same lists on every run, so a failing round can be reproduced.
  std::mt19937 random(20261216);
  // Zero is included: an empty line must split into no arguments.
  std::uniform_int_distribution<int> count(0, 8);
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::string> arguments;
    for (int n = count(random); n > 0; --n) {
      arguments.push_back(RandomArgument(random));
    }
    std::string line;
    for (const std::string& argument : arguments) {
      if (!line.empty()) line += ' ';
      line += QuoteArgument(argument);
    }
    ASSERT_THAT(SplitArguments(line), ElementsAreArray(arguments))
        << "line: " << line;
  }
}

TEST(CountCharactersTest, CountsCodePoints) {
  EXPECT_EQ(CountCharacters(""), 0u);
  EXPECT_EQ(CountCharacters("abc"), 3u);
  EXPECT_EQ(CountCharacters("[текущая]"), 9u);
  // Three bytes and four bytes in UTF-8, yet one character each.
  EXPECT_EQ(CountCharacters("€😀"), 2u);
  EXPECT_EQ(CountCharacters("\xff\xfe"), 2u) << "stray bytes count one each";
  EXPECT_EQ(CountCharacters("\xd0"), 1u) << "a cut sequence counts one";
}

}  // namespace
}  // namespace korvel::platform
