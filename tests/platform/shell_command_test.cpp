// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace korvel::platform {
namespace {

using Strings = std::vector<std::string>;

// The words a real POSIX shell makes of the text.
Strings WordsOf(const std::string& text) {
  // The text goes into the script unquoted, so the shell splits and expands it as it would a typed
  // command. A NUL ends each word because no shell word can hold one, which keeps blanks and line
  // ends inside a word intact.
  const auto result = testing::RunProcess(
      {"/bin/sh", "-c",
       "for a in " + text + "; do printf '%s\\0' \"$a\"; done"});
  // An unbalanced quote is a syntax error and shows up here as a non-zero exit code, with the
  // shell's message in the output.
  EXPECT_EQ(result.exit_code, 0) << result.output;
  return testing::SplitAtNul(result.output);
}

struct ShellQuoteCase {
  std::string argument;
  std::string quoted;
};

class QuoteForShellTest : public ::testing::TestWithParam<ShellQuoteCase> {};

TEST_P(QuoteForShellTest, TheShellReadsBackTheArgument) {
  // The exact spelling is pinned as well, because sh takes a bare =wget literally and so cannot
  // show that the quotes zsh needs are there.
  EXPECT_EQ(QuoteForShell(GetParam().argument), GetParam().quoted);
  // Comparing with a list of one word also catches an argument that was split in two, expanded to
  // file names or lost altogether.
  EXPECT_EQ(WordsOf(GetParam().quoted), Strings{GetParam().argument});
}

// Single quotes cannot hold a single quote, so it's closes them, adds an escaped quote and opens
// them again: 'it'\''s'. The empty argument needs '' or it would vanish from the command.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteForShellTest,
    ::testing::Values(
        ShellQuoteCase{"-t300", "-t300"},
        // zsh's magic_equal_subst expands "~" and "=cmd" after an "=".
        ShellQuoteCase{"--http-user=user", "'--http-user=user'"},
        ShellQuoteCase{"-Ua==ls", "'-Ua==ls'"},
        ShellQuoteCase{"-_._,:@%+-", "-_._,:@%+-"},
        ShellQuoteCase{"http://u@h:8080/a/b.zip,v%20",
                       "http://u@h:8080/a/b.zip,v%20"},
        ShellQuoteCase{"", "''"}, ShellQuoteCase{"a b", "'a b'"},
        ShellQuoteCase{"it's", "'it'\\''s'"}, ShellQuoteCase{"'", "''\\'''"},
        ShellQuoteCase{"a\"b\\c", "'a\"b\\c'"},
        ShellQuoteCase{"$HOME `id` $(id)", "'$HOME `id` $(id)'"},
        ShellQuoteCase{"http://h/?a=1&b=2;c|d", "'http://h/?a=1&b=2;c|d'"},
        ShellQuoteCase{"*.zip?[ab]{c,d}", "'*.zip?[ab]{c,d}'"},
        ShellQuoteCase{"~/dl", "'~/dl'"}, ShellQuoteCase{"=wget", "'=wget'"},
        ShellQuoteCase{"!#", "'!#'"},
        ShellQuoteCase{"two\nlines\ttab", "'two\nlines\ttab'"},
        ShellQuoteCase{"-P/home/я/Загрузки", "'-P/home/я/Загрузки'"}));

struct ControlCase {
  std::string text;
  bool control;
};

class ControlCharacterTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlCharacterTest, FindsWhatATerminalActsOn) {
  EXPECT_EQ(HasControlCharacter(GetParam().text), GetParam().control);
}

// U+00A0 is the first character past the C1 range and must pass. The Cyrillic must too, although З
// is D0 97 in UTF-8 and its second byte, taken alone, looks like a C1 code. The literal after \x15
// is split because b is a hex digit and would join the escape; the NUL case gives its length, or
// the string would end at a.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCharacterTest,
    ::testing::Values(ControlCase{"http://h/ a'b\"$`~", false},
                      ControlCase{"Загрузки \u00a0\u00ff", false},
                      ControlCase{"a\x15"
                                  "b",
                                  true},                 // ^U
                      ControlCase{"a\x1b[201~b", true},  // end of paste
                      ControlCase{"a\tb", true}, ControlCase{"a\rb", true},
                      ControlCase{"a\x7f", true},    // DEL
                      ControlCase{"a\u009b", true},  // C1 CSI
                      ControlCase{"a\u0085", true},  // C1 NEL
                      ControlCase{std::string("a\0b", 3), true}));

WgetArgument Plain(std::string text, ArgumentRole role = ArgumentRole::kOther) {
  return WgetArgument{std::move(text), std::nullopt, role};
}

// The option brings its own equals sign: --http-passwd= becomes --http-passwd=s3cret, with
// --http-passwd=******** as the masked form. The last member stays empty, unlike for a URL, which
// still has a form to show once its password is gone.
WgetArgument Password(std::string option, PasswordCommand command) {
  return WgetArgument{
      option + "s3cret",
      WgetPassword{command, "s3cret", option + "********", std::nullopt}};
}

WgetArgument UrlWithPassword(
    PasswordCommand command = PasswordCommand::kHttpPassword) {
  const std::string scheme =
      command == PasswordCommand::kFtpPassword ? "ftp" : "http";
  // The masked form keeps the password's place, while the last form drops it with its colon and
  // keeps the user; that last one is what the expected commands contain.
  return WgetArgument{
      scheme + "://u:s3cret@h/f",
      WgetPassword{command, "s3cret", scheme + "://u:********@h/f",
                   scheme + "://u@h/f"},
      ArgumentRole::kUrl};
}

struct CommandCase {
  // Becomes part of the GoogleTest test name, so it must be unique and hold only letters, digits
  // and underscores.
  std::string name;
  WgetArguments arguments;
  std::string text;
  bool without_proxy_password = false;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class WgetShellCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(WgetShellCommandTest, CarriesNoPassword) {
  const ShellCommand command = WgetShellCommand(GetParam().arguments);
  EXPECT_EQ(command.text, GetParam().text);
  EXPECT_EQ(command.without_proxy_password, GetParam().without_proxy_password);
  // Both password helpers use this same word, so the check holds for every row, even if a row's
  // expected text were wrong.
  EXPECT_EQ(command.text.find("s3cret"), std::string::npos);
}

// The prompt option takes the place of a password option, or comes just before a URL that held the
// password, and appears once when both are given. A proxy password gets no prompt; it is dropped
// and the flag reports it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WgetShellCommandTest,
    ::testing::Values(
        CommandCase{"no_password",
                    {Plain("-UMy agent"),
                     Plain("http://h/f", ArgumentRole::kUrl), Plain("-P/dl")},
                    "wget '-UMy agent' http://h/f -P/dl"},
        CommandCase{"http_password_asked_for_in_its_place",
                    {Plain("--http-user=user", ArgumentRole::kHttpUser),
                     Password("--http-passwd=", PasswordCommand::kHttpPassword),
                     Plain("-k"), Plain("http://h/f", ArgumentRole::kUrl)},
                    "wget '--http-user=user' --ask-password -k http://h/f"},
        CommandCase{
            "proxy_password_left_out",
            {Plain("--proxy-user=p"),
             Password("--proxy-passwd=", PasswordCommand::kProxyPassword),
             Plain("http://h/f", ArgumentRole::kUrl)},
            "wget '--proxy-user=p' http://h/f",
            true},
        CommandCase{"url_keeps_its_user_and_wget_asks",
                    {Plain("-c"), UrlWithPassword()},
                    "wget -c --ask-password http://u@h/f"},
        CommandCase{"ftp_url",
                    {UrlWithPassword(PasswordCommand::kFtpPassword)},
                    "wget --ask-password ftp://u@h/f"},
        // The URL's login wins, as on Korvel's own start: the fields' name
        // goes, and one prompt serves the URL's user.
        CommandCase{"url_and_fields",
                    {Plain("--http-user=F", ArgumentRole::kHttpUser),
                     Password("--http-passwd=", PasswordCommand::kHttpPassword),
                     UrlWithPassword()},
                    "wget --ask-password http://u@h/f"},
        CommandCase{"empty_url_is_no_argument",
                    {Plain("-r"), Plain("", ArgumentRole::kUrl)},
                    "wget -r"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvel::platform
