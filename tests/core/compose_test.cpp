// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/option_set.h"
#include "platform/path_text.h"

namespace korvel::core {
namespace {

// Checks how a set of option values becomes a downloader's parameter text. Each case starts from
// DesignValues, changes a few fields through its set function, and passes the result to
// ComposeArguments and then to ParameterText, which joins and quotes the arguments. Expected
// strings are compared whole, so order, spacing and quoting count as much as the options
// themselves. Further tables run the same path with masked passwords and for both downloaders, and
// the remaining tests cover the log path, the options one downloader lacks and the URL schemes it
// refuses.
OptionValues DesignValues() {
  controls::Form window("Korvel");
  const OptionSet options(window);
  OptionValues values = options.Snapshot();
  // The main window starts the two type boxes disabled.
  values.only_types_available = false;
  values.no_types_available = false;
  return values;
}

struct ComposeCase {
  std::string name;
  std::function<void(OptionValues&)> set;
  std::string expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. With it a failure shows the case's name instead of the raw bytes of the struct.
void PrintTo(const ComposeCase& c, std::ostream* out) { *out << c.name; }

class ComposeTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTest, GivesTheExactParameterText) {
  OptionValues values = DesignValues();
  GetParam().set(values);
  EXPECT_EQ(platform::ParameterText(ComposeArguments(values)),
            GetParam().expected);
}

// Both flags have to change: the design state is file mode, and with downfile merely cleared
// neither mode is on, as both_modes_off shows.
void Folder(OptionValues& o) {
  o.downfile = false;
  o.downdir = true;
}

// Between the folder and wget.log in the log's path: this system's.
const std::string kSeparator(1, platform::kPathSeparator);

// Every row of the argument table that an http:// URL allows, switched on.
void EveryRow(OptionValues& o) {
  Folder(o);
  o.recurse = 3;
  o.def_proxy = false;
  o.only_types = true;
  o.only_types_available = true;
  o.user_connects_number = true;
  o.connects_number = 300;
  o.user_wait_time = true;
  o.wait_time = 30;
  o.user_quote = true;
  o.quote = 100;
  o.enable_proxy_passw = true;
  o.proxy_passw = "pp";
  o.no_sitename_dirs = true;
  o.always_create_dirs = true;
  o.no_local_links = true;
  o.enable_http_passw = true;
  o.http_login = "u";
  o.http_passw = "hp";
  o.ignore_context_lenght = true;
  o.absolute_links_convert = true;
  o.view_url_from_file = true;
  o.file_with_links = "list.txt";
  o.save_log = true;
  o.user_agent = true;
  o.url = "http://h/";
  o.download_folder = "/dl";
}

// Values that EveryRow does not set come from the design state: -nd, the html,jpg,gif list, the
// proxy login and the agent name. The order of the options is part of the expectation. This string
// and kSeparator must stay above kCases, since globals in one source file are initialized in the
// order they are defined.
const std::string kEveryRowForWget =
    "-r -l3 -Yoff -nd -Ahtml,jpg,gif -t300 -w30 -Q100k "
    "--proxy-user=anonimous --proxy-passwd=pp -nH -x --retr-symlinks "
    "--http-user=u --http-passwd=hp --ignore-length -k -ilist.txt "
    "-o/dl" +
    kSeparator + "wget.log -UWget/1.7.1 http://h/ -P/dl";

const ComposeCase kCases[] = {
    {"design_state", [](OptionValues&) {}, "http://"},
    {"continue_with_file",
     [](OptionValues& o) {
       o.continue_exist = true;
       o.url = "http://h/f";
     },
     "-c http://h/f"},
    {"continue_needs_file_mode",
     [](OptionValues& o) {
       Folder(o);
       o.continue_exist = true;
       // The design state has this on, which would add -nd; the cases about recursion clear it to
       // keep their text to the options in question.
       o.no_local_subdirs = false;
     },
     "-r http://"},
    {"recursive_default_depth",
     [](OptionValues& o) {
       // The depth is left at its design value here, and -r comes without -l; the next case sets 7
       // and gets -l7.
       Folder(o);
       o.no_local_subdirs = false;
     },
     "-r http://"},
    {"recursive_depth_7",
     [](OptionValues& o) {
       Folder(o);
       o.recurse = 7;
       o.no_local_subdirs = false;
     },
     "-r -l7 http://"},
    {"depth_only_inside_recursion",
     [](OptionValues& o) {
       Folder(o);
       // Without -r the depth of 7 is dropped, while -nd stays because it depends on folder mode
       // and not on recursion.
       o.include_subdirs = false;
       o.recurse = 7;
     },
     "-nd http://"},
    {"file_mode_drops_folder_layout",
     [](OptionValues& o) {
       o.include_subdirs = true;
       o.recurse = 9;
       o.no_local_subdirs = true;
       o.no_sitename_dirs = true;
       o.always_create_dirs = true;
     },
     "http://"},
    {"both_modes_off",
     [](OptionValues& o) {
       // downdir is already off in the design state, so neither -c nor a folder option may appear,
       // although their own fields are set.
       o.downfile = false;
       o.continue_exist = true;
       o.recurse = 9;
       o.no_sitename_dirs = true;
       o.always_create_dirs = true;
     },
     "http://"},
    {"every_row_in_order", EveryRow, kEveryRowForWget},
    {"no_types_row_7",
     [](OptionValues& o) {
       Folder(o);
       o.no_local_subdirs = false;
       o.no_types = true;
       o.no_types_available = true;
     },
     "-r -Rmp3,zip,avi http://"},
    {"type_lists_count_only_while_available",
     [](OptionValues& o) {
       // DesignValues marks both lists unavailable, so ticking them adds neither -A nor -R.
       o.only_types = true;
       o.no_types = true;
     },
     "http://"},
    {"proxy_off_and_proxy_login_around_rows_5_to_10",
     [](OptionValues& o) {
       o.def_proxy = false;
       o.enable_proxy_passw = true;
       o.proxy_login = "pu";
       o.proxy_passw = "pp";
       o.user_wait_time = true;
       // Zero is a value like the others and gives -w0; it does not mean that the option is unset.
       o.wait_time = 0;
     },
     "-Yoff -w0 --proxy-user=pu --proxy-passwd=pp http://"},
    {"negative_and_large_numbers",
     [](OptionValues& o) {
       o.user_connects_number = true;
       o.connects_number = -5;
       o.user_quote = true;
       // The largest 32-bit int is written out with a k behind it and not multiplied, so it cannot
       // overflow. The -5 above likewise passes unchanged as -t-5.
       o.quote = 2147483647;
     },
     "-t-5 -Q2147483647k http://"},
    {"passive_ftp_for_ftp",
     [](OptionValues& o) {
       o.passive_connect = true;
       o.url = "ftp://h/f";
     },
     "--passive-ftp ftp://h/f"},
    {"passive_ftp_not_for_capitals",
     [](OptionValues& o) {
       o.passive_connect = true;
       o.url = "FTP://h/f";
     },
     "FTP://h/f"},
    {"passive_ftp_not_behind_a_blank",
     [](OptionValues& o) {
       o.passive_connect = true;
       o.url = " ftp://h/f";
     },
     "\" ftp://h/f\""},
    {"http_rows_not_for_https",
     [](OptionValues& o) {
       o.enable_http_passw = true;
       o.ignore_context_lenght = true;
       o.url = "https://h/";
     },
     "https://h/"},
    {"http_rows_not_for_capitals",
     [](OptionValues& o) {
       o.enable_http_passw = true;
       o.ignore_context_lenght = true;
       o.url = "HTTP://h/";
     },
     "HTTP://h/"},
    {"url_list_does_not_drop_the_url",
     [](OptionValues& o) {
       o.view_url_from_file = true;
       // An empty list name still leaves the bare -i, and the URL follows it as usual.
       o.file_with_links = "";
       o.url = "http://h/";
     },
     "-i http://h/"},
    {"empty_user_agent_keeps_its_letters",
     [](OptionValues& o) {
       o.user_agent = true;
       o.name_user_agent = "";
     },
     "-U http://"},
    {"empty_url_and_empty_folder",
     [](OptionValues& o) {
       o.continue_exist = true;
       // An empty URL remains an argument of its own, so joining "-c", "" and "-P" leaves two
       // blanks in a row. The empty folder is not the marker for the current directory, so -P is
       // written with nothing behind it.
       o.url = "";
       o.download_folder = "";
     },
     "-c  -P"},
    {"empty_url_with_marker", [](OptionValues& o) { o.url = ""; }, ""},
    {"log_into_the_download_folder",
     [](OptionValues& o) {
       o.save_log = true;
       o.download_folder = "/home/u/dl";
     },
     "-o/home/u/dl" + kSeparator + "wget.log http:// -P/home/u/dl"},
    {"log_with_marker_goes_to_current_directory",
     [](OptionValues& o) { o.save_log = true; }, "-owget.log http://"},
    {"log_into_wget_folder",
     [](OptionValues& o) {
       o.save_log = true;
       // The log name loses its folder, but -P still carries the download folder: log_dir affects
       // -o alone.
       o.log_dir = LogDir::kWget;
       o.download_folder = "/dl";
     },
     "-owget.log http:// -P/dl"},
    {"marker_with_trailing_blank_is_a_folder",
     [](OptionValues& o) { o.download_folder = "[текущая] "; },
     "http:// \"-P[текущая] \""},
    {"blanks_in_agent_and_folder_are_quoted_whole",
     [](OptionValues& o) {
       o.user_agent = true;
       o.name_user_agent = "My Agent 1.0";
       // A blank in the value puts quotes around the whole argument, option letters included, so
       // "-P/tmp/my dl" is one argument. The log path inherits the blank from the folder and is
       // quoted too.
       o.download_folder = "/tmp/my dl";
       o.save_log = true;
     },
     "\"-o/tmp/my dl" + kSeparator +
         "wget.log\" \"-UMy Agent 1.0\" http:// \"-P/tmp/my dl\""},
    {"tab_and_quote_are_quoted",
     [](OptionValues& o) {
       o.enable_http_passw = true;
       o.http_login = "a\tb";
       o.http_passw = "say \"hi\"";
     },
     "\"--http-user=a\tb\" \"--http-passwd=say \\\"hi\\\"\" http://"},
    {"backslashes_before_the_closing_quote_double",
     [](OptionValues& o) { o.download_folder = "C:\\my dl\\"; },
     "http:// \"-PC:\\my dl\\\\\""},
    {"backslashes_without_blanks_stay_single",
     [](OptionValues& o) { o.download_folder = "a\\b\\"; }, "http:// -Pa\\b\\"},
};

// The case name becomes part of the test name, so it has to be unique in its table and made of
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ComposeTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

TEST(WgetLogPathTest, FollowsLogPlaceAndFolder) {
  OptionValues values = DesignValues();
  EXPECT_EQ(WgetLogPath(values), "wget.log");
  values.download_folder = "/srv/dl";
  EXPECT_EQ(WgetLogPath(values), "/srv/dl" + kSeparator + "wget.log");
  // The separator is added without looking at the folder's end, so a trailing slash gives two in a
  // row where the separator is a slash.
  values.download_folder = "/srv/dl/";
  EXPECT_EQ(WgetLogPath(values), "/srv/dl/" + kSeparator + "wget.log");
  values.log_dir = LogDir::kWget;
  EXPECT_EQ(WgetLogPath(values), "wget.log");
  values.log_dir = LogDir::kDownloadDir;
  // Empty is not the marker, so the path is the separator and the name, not the bare wget.log of
  // the design state.
  values.download_folder = "";
  EXPECT_EQ(WgetLogPath(values), kSeparator + "wget.log");
}

struct MaskCase {
  std::string name;
  std::function<void(OptionValues&)> set;
  std::string plain;
  std::string masked;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class MaskedComposeTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskedComposeTest, ChangesThePasswordValuesAlone) {
  OptionValues values = DesignValues();
  GetParam().set(values);
  // Both texts come from the same arguments, so masking belongs to the rendering and the arguments
  // keep the real passwords.
  const platform::WgetArguments arguments = ComposeArguments(values);
  EXPECT_EQ(platform::ParameterText(arguments), GetParam().plain);
  EXPECT_EQ(platform::ParameterText(arguments, platform::Passwords::kMasked),
            GetParam().masked);
}

void BothLogins(OptionValues& o) {
  o.url = "http://h/";
  o.enable_http_passw = true;
  o.enable_proxy_passw = true;
  o.http_login = "hu";
  o.proxy_login = "pu";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MaskedComposeTest,
    ::testing::Values(
        MaskCase{"both_passwords",
                 [](OptionValues& o) {
                   BothLogins(o);
                   o.proxy_passw = "proxy-secret";
                   o.http_passw = "http-secret";
                 },
                 "--proxy-user=pu --proxy-passwd=proxy-secret --http-user=hu "
                 "--http-passwd=http-secret http://h/",
                 "--proxy-user=pu --proxy-passwd=******** --http-user=hu "
                 "--http-passwd=******** http://h/"},
        MaskCase{"quoted_password_keeps_its_quotes",
                 [](OptionValues& o) {
                   BothLogins(o);
                   o.enable_proxy_passw = false;
                   o.http_passw = "a \\\"b\\";
                 },
                 "--http-user=hu \"--http-passwd=a \\\\\\\"b\\\\\" http://h/",
                 "--http-user=hu \"--http-passwd=********\" http://h/"},
        MaskCase{"empty_password_is_masked_too",
                 [](OptionValues& o) {
                   BothLogins(o);
                   o.enable_http_passw = false;
                   // Eight stars stand for an empty password too, so the masked text does not tell
                   // its length.
                   o.proxy_passw = "";
                 },
                 "--proxy-user=pu --proxy-passwd= http://h/",
                 "--proxy-user=pu --proxy-passwd=******** http://h/"},
        MaskCase{"login_names_and_unused_passwords_stay",
                 [](OptionValues& o) {
                   BothLogins(o);
                   o.enable_proxy_passw = false;
                   o.url = "https://h/";
                   o.proxy_passw = "unused";
                 },
                 "https://h/", "https://h/"}),
    [](const auto& test) { return test.param.name; });

// Every row of the table switched on, for each downloader: Wget2's
// spelling where it differs, and what it lacks left out.
struct DownloaderCase {
  std::string name;
  std::function<void(OptionValues&)> set;
  std::string wget;
  std::string wget2;
};

void PrintTo(const DownloaderCase& c, std::ostream* out) { *out << c.name; }

class DownloaderComposeTest : public ::testing::TestWithParam<DownloaderCase> {
};

TEST_P(DownloaderComposeTest, SpellsEachArgumentForTheDownloader) {
  OptionValues values = DesignValues();
  GetParam().set(values);
  // The every_row case expects the same string here as ComposeTest does without naming a
  // downloader, so kWget and the default must give the same text.
  EXPECT_EQ(platform::ParameterText(
                ComposeArguments(values, platform::Downloader::kWget)),
            GetParam().wget);
  EXPECT_EQ(platform::ParameterText(
                ComposeArguments(values, platform::Downloader::kWget2)),
            GetParam().wget2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DownloaderComposeTest,
    ::testing::Values(
        DownloaderCase{
            "every_row", EveryRow, kEveryRowForWget,
            "-r -l3 --no-proxy -nd -Ahtml,jpg,gif -t300 -w30 -Q100k "
            "--http-proxy-user=anonimous --http-proxy-password=pp -nH -x "
            "--http-user=u --http-password=hp -k -ilist.txt -o/dl" +
                kSeparator + "wget.log -UWget/1.7.1 http://h/ -P/dl"},
        DownloaderCase{"passive_ftp",
                       [](OptionValues& o) {
                         o.url = "ftp://h/f";
                         o.passive_connect = true;
                       },
                       "--passive-ftp ftp://h/f", "ftp://h/f"},
        // The URL goes whole to either: the fields are given as they are.
        DownloaderCase{"url_login_beside_the_fields",
                       [](OptionValues& o) {
                         o.url = "http://us%20er:pw@h/f";
                         o.enable_http_passw = true;
                         o.http_login = "hu";
                         o.http_passw = "hp";
                       },
                       "--http-user=hu --http-passwd=hp http://us%20er:pw@h/f",
                       "--http-user=hu --http-password=hp "
                       "http://us%20er:pw@h/f"},
        DownloaderCase{"url_user_alone",
                       [](OptionValues& o) { o.url = "https://u@h/f"; },
                       "https://u@h/f", "https://u@h/f"}),
    [](const auto& test) { return test.param.name; });

TEST(OptionsLeftOutTest, Wget2LacksTheFtpAndLengthOptions) {
  EXPECT_TRUE(OptionsLeftOut(platform::Downloader::kWget).empty());
  // These three fields are the ones whose --retr-symlinks, --passive-ftp and --ignore-length are
  // absent from the Wget2 texts above. The order of the result is left open.
  EXPECT_THAT(OptionsLeftOut(platform::Downloader::kWget2),
              ::testing::UnorderedElementsAre(Field::no_local_links,
                                              Field::passive_connect,
                                              Field::ignore_context_lenght));
}

TEST(LacksSchemeTest, Wget2HasNoFtp) {
  for (const char* url : {"ftp://h/f", "FTP://h/f", "ftps://h/f"}) {
    EXPECT_TRUE(LacksScheme(platform::Downloader::kWget2, url)) << url;
    EXPECT_FALSE(LacksScheme(platform::Downloader::kWget, url)) << url;
  }
  for (const char* url : {"http://h/f", "https://h/f", "h/ftp://", ""}) {
    EXPECT_FALSE(LacksScheme(platform::Downloader::kWget2, url)) << url;
  }
}

}  // namespace
}  // namespace korvel::core
