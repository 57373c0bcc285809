// SPDX-License-Identifier: GPL-3.0-or-later
// The composed parameter text, split back into arguments, drives the real
// wget against a local server exactly as intended; and every option of the
// argument table, composed for GNU Wget 1.x and for GNU Wget2, has each of
// them do the same: the same files saved, the same login seen by the
// server, the same use of the proxy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/compose.h"
#include "core/option_set.h"
#include "platform/downloader.h"
#include "platform/posix/launcher.h"
#include "platform/posix/wget_starter.h"
#include "platform/quoting.h"
#include "test_support.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using platform::Downloader;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempDir;
using testing::TestHttpServer;
using testing::WriteFile;

TEST(WgetPeerTest, AgentAndFolderWithBlanksAndQuotesArriveExactly) {
  TempDir site;
  WriteFile(site / "file.txt", "payload\n");
  TestHttpServer server(site.path());
  TempDir work;
  const auto folder = work / "my \"dl\" folder";
  const std::string agent = "Korvel Test \"quoted\" 1.0";

  controls::Form window("Korvel");
  OptionSet options(window);
  options.url.SetText(server.Url("/file.txt"));
  options.download_folder.SetText(folder.string());
  options.user_agent.SetChecked(true);
  options.name_user_agent.SetText(agent);

  std::vector<std::string> argv = platform::SplitArguments(
      platform::ParameterText(ComposeArguments(options.Snapshot())));
  ASSERT_THAT(argv,
              ::testing::ElementsAre("-U" + agent, server.Url("/file.txt"),
                                     "-P" + folder.string()));
  argv.insert(argv.begin(), {"wget", "--no-verbose", "--tries=1"});
  const auto result = RunProcess(argv, work.path());

  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(ReadFile(folder / "file.txt"), "payload\n");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].user_agent, agent);
  EXPECT_EQ(requests[0].path, "/file.txt");
}

// --- Every option, for both downloaders ------------------------------------

// The test site: a folder of pages and files, a login and a proxy login.
// (Wget2 1.99 cannot log in to a proxy and a server at once: it leaves the
// proxy's login out once it answers the server's.)
constexpr char kLogin[] = "korvel:pa ss\"wörd\\";
constexpr char kProxyLogin[] = "proxer:пр'окси \\\"";

void MakeSite(const fs::path& site) {
  fs::create_directories(site / "dir" / "sub");
  fs::create_directories(site / "quota");
  WriteFile(site / "dir" / "index.html",
            "<a href=\"a.txt\">a</a> <a href=\"b.jpg\">b</a> "
            "<a href=\"sub/index.html\">sub</a>");
  WriteFile(site / "dir" / "a.txt", "aaaa");
  WriteFile(site / "dir" / "b.jpg", "b");
  WriteFile(site / "dir" / "sub" / "index.html", "<a href=\"c.txt\">c</a>");
  WriteFile(site / "dir" / "sub" / "c.txt", "c");
  // A chain, which a downloader with several connections follows in turn
  // too: the quota is spent on the second page.
  WriteFile(site / "quota" / "index.html", "<a href=\"1.html\">1</a>");
  WriteFile(site / "quota" / "1.html",
            "<a href=\"2.bin\">2</a><!--" + std::string(3000, '1') + "-->");
  WriteFile(site / "quota" / "2.bin", "2");
}

// How the server is reached.
enum class Route {
  kDirect,          // no proxy set
  kProxyRefused,    // a proxy set, which the options turn off
  kProxyWithLogin,  // through the proxy, with its login
};

struct OptionCase {
  std::string name;
  // Sets the options; gets the server's address of a path.
  std::function<void(OptionSet&,
                     const std::function<std::string(const std::string&)>& url)>
      set;
  // The files saved below the current folder, "@" standing for the site's
  // folder that -x makes.
  std::set<std::string> files;
  bool login = false;  // the server asks for kLogin
  Route route = Route::kDirect;
  // Files in the current folder before the download.
  std::map<std::string, std::string> before = {};
  // What some files hold after it.
  std::map<std::string, std::string> after = {};
  // Wget2 given the URL whole sends no login of the URL's but the fields',
  // which the server refuses.
  bool wget2_refused = false;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

void Folder(OptionSet& o, int depth) {
  o.downdir.SetChecked(true);
  o.recurse.SetValue(depth);
}

std::string Password(const std::string& login) {
  return login.substr(login.find(':') + 1);
}

const OptionCase kOptionCases[] = {
    {"continue",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/a.txt"));
       o.continue_exist.SetChecked(true);
     },
     {"a.txt"},
     false,
     Route::kDirect,
     {{"a.txt", "aa"}},
     {{"a.txt", "aaaa"}}},
    {"folder_depth_and_flat",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/"));
       Folder(o, 1);
     },
     {"index.html", "a.txt", "b.jpg", "index.html.1"}},
    {"folder_default_depth_only_types",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/"));
       Folder(o, 5);
       o.only_types.SetEnabled(true);
       o.only_types.SetChecked(true);
       o.string_only_types.SetText("txt");
     },
     {"a.txt", "c.txt"}},
    {"folder_no_types",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/"));
       Folder(o, 5);
       o.no_types.SetEnabled(true);
       o.no_types.SetChecked(true);
       o.string_no_types.SetText("jpg");
     },
     {"index.html", "a.txt", "index.html.1", "c.txt"}},
    {"no_proxy",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/a.txt"));
       o.def_proxy.SetChecked(false);
     },
     {"a.txt"},
     false,
     Route::kProxyRefused},
    {"proxy_login",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/a.txt"));
       o.enable_proxy_passw.SetChecked(true);
       o.proxy_login.SetText("proxer");
       o.proxy_passw.SetText(Password(kProxyLogin));
     },
     {"a.txt"},
     false,
     Route::kProxyWithLogin},
    {"http_login",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/a.txt"));
       o.enable_http_passw.SetChecked(true);
       o.http_login.SetText("korvel");
       o.http_passw.SetText(Password(kLogin));
     },
     {"a.txt"},
     true},
    {"url_login_wins_over_the_fields",
     [](OptionSet& o, const auto& url) {
       std::string address = url("/dir/a.txt");
       address.insert(7, "korvel:pa%20ss%22w%C3%B6rd%5C@");
       o.url.SetText(address);
       o.enable_http_passw.SetChecked(true);
       o.http_login.SetText("other");
       o.http_passw.SetText("wrong");
     },
     {"a.txt"},
     true,
     Route::kDirect,
     {},
     {},
     true},
    {"tries_pause_and_quota",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/quota/"));
       Folder(o, 5);
       o.user_connects_number.SetChecked(true);
       o.connects_number.SetValue(2);
       o.user_wait_time.SetChecked(true);
       o.wait_time.SetValue(1);
       o.user_quote.SetChecked(true);
       o.quote.SetValue(1);
     },
     {"index.html", "1.html"}},
    {"tree_without_site_folder",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/sub/"));
       Folder(o, 5);
       o.no_local_subdirs.SetChecked(false);
       o.no_sitename_dirs.SetChecked(true);
     },
     {"dir/sub/index.html", "dir/sub/c.txt"}},
    {"always_make_folders",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/sub/c.txt"));
       o.downdir.SetChecked(true);
       o.include_subdirs.SetChecked(false);
       o.no_local_subdirs.SetChecked(false);
       o.always_create_dirs.SetChecked(true);
     },
     {"@/dir/sub/c.txt"}},
    {"options_for_ftp_and_length_change_nothing_over_http",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/a.txt"));
       o.no_local_links.SetChecked(true);
       o.passive_connect.SetChecked(true);
       o.ignore_context_lenght.SetChecked(true);
     },
     {"a.txt"}},
    {"convert_links",
     [](OptionSet& o, const auto& url) {
       o.url.SetText(url("/dir/sub/"));
       Folder(o, 1);
       o.absolute_links_convert.SetChecked(true);
     },
     {"index.html", "c.txt"},
     false,
     Route::kDirect,
     {},
     {{"index.html", "<a href=\"c.txt\">c</a>"}}},
    {"url_list_file_log_agent_and_folder",
     [](OptionSet& o, const auto& url) {
       WriteFile("list.txt", url("/dir/b.jpg") + "\n");
       o.url.SetText(url("/dir/a.txt"));
       o.view_url_from_file.SetChecked(true);
       o.file_with_links.SetText("list.txt");
       o.save_log.SetChecked(true);
       o.log_dir.wget.SetChecked(true);
       o.user_agent.SetChecked(true);
       o.name_user_agent.SetText("Korvel \"Test\" 1.0");
       o.download_folder.SetText("my dl");
     },
     {"list.txt", "wget.log", "my dl/a.txt", "my dl/b.jpg"}},
};

struct Peer {
  Downloader kind;
  std::string program;
};

void PrintTo(const Peer& peer, std::ostream* out) { *out << peer.program; }

class BothDownloadersTest
    : public ::testing::TestWithParam<std::tuple<OptionCase, Peer>> {
 protected:
  const OptionCase& Case() const { return std::get<0>(GetParam()); }
  const Peer& Downloader() const { return std::get<1>(GetParam()); }

  // The download as korvel-wget runs it: the passwords in a startup file of
  // the downloader's form, a URL with its password in a URL list with the
  // user's list after it, the rest on the command line.
  testing::ProcessResult Run(const OptionValues& values,
                             const std::optional<std::string>& proxy) {
    const auto program = platform::FindProgram(Downloader().program);
    if (!program) throw std::runtime_error(Downloader().program + " missing");
    const platform::WgetHandOver separated = platform::SeparatePasswords(
        ComposeArguments(values, Downloader().kind));
    std::vector<std::string> argv = {program->string()};
    if (!separated.secrets.empty()) {
      WriteFile(home_ / "startup",
                separated.secrets.StartupLines(Downloader().kind));
      argv.push_back("--config=" + (home_ / "startup").string());
    }
    argv.insert(argv.end(), separated.command_line.begin(),
                separated.command_line.end());
    if (const auto& secrets = separated.secrets; secrets.url) {
      WriteFile(home_ / "urls",
                secrets.UrlListText(secrets.url_list
                                        ? ReadFile(work_ / *secrets.url_list)
                                        : std::string()));
      argv.push_back("--input-file=" + (home_ / "urls").string());
    }
    std::vector<std::string> environment = {"HOME=" + home_.path().string()};
    if (proxy) environment.push_back("http_proxy=" + *proxy);
    return testing::RunProcess(argv, work_.path(), environment);
  }

  TempDir site_;
  TempDir work_;
  TempDir home_;
  testing::CurrentDirectory in_{work_.path()};
};

TEST_P(BothDownloadersTest, SavesTheSameFilesWithTheSameLoginAndProxy) {
  MakeSite(site_.path());
  const bool through_proxy = Case().route != Route::kDirect;
  TestHttpServer server(
      site_.path(), Case().login ? kLogin : "",
      Case().route == Route::kProxyWithLogin ? kProxyLogin : "");
  // A link that -k makes relative, once the port is known.
  WriteFile(site_ / "dir" / "sub" / "index.html",
            "<a href=\"" + server.Url("/dir/sub/c.txt") + "\">c</a>");
  for (const auto& [name, text] : Case().before) WriteFile(work_ / name, text);
  controls::Form window("Korvel");
  OptionSet options(window);
  Case().set(options,
             [&](const std::string& path) { return server.Url(path); });
  const auto result =
      Run(options.Snapshot(),
          through_proxy ? std::optional(server.Url("/")) : std::nullopt);
  if (Case().wget2_refused && Downloader().kind == Downloader::kWget2) {
    EXPECT_NE(result.exit_code, 0) << result.output;
    EXPECT_TRUE(fs::is_empty(work_.path())) << result.output;
    EXPECT_EQ(server.Requests().back().authorization,
              testing::BasicAuthorization("other:wrong"));
    return;
  }
  ASSERT_EQ(result.exit_code, 0) << result.output;

  // Wget2 names the site's folder without its port.
  const std::string site_folder =
      Downloader().kind == Downloader::kWget2
          ? "127.0.0.1"
          : "127.0.0.1:" + std::to_string(server.port());
  std::set<std::string> expected;
  for (std::string file : Case().files) {
    if (file.starts_with('@')) file.replace(0, 1, site_folder);
    expected.insert(file);
  }
  std::set<std::string> saved;
  for (const auto& entry : fs::recursive_directory_iterator(work_.path())) {
    if (entry.is_regular_file()) {
      saved.insert(fs::relative(entry.path(), work_.path()).string());
    }
  }
  EXPECT_EQ(saved, expected) << result.output;
  for (const auto& [name, text] : Case().after) {
    EXPECT_EQ(ReadFile(work_ / name), text) << name;
  }

  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().authorization,
            Case().login ? testing::BasicAuthorization(kLogin) : "");
  bool proxied = false;
  bool proxy_login = false;
  for (const auto& request : requests) {
    proxied |= request.path.starts_with("http://");
    proxy_login |=
        request.proxy_authorization == testing::BasicAuthorization(kProxyLogin);
  }
  EXPECT_EQ(proxied, Case().route == Route::kProxyWithLogin);
  EXPECT_EQ(proxy_login, Case().route == Route::kProxyWithLogin);
  if (options.user_agent.checked()) {
    EXPECT_EQ(requests.back().user_agent, options.name_user_agent.text());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BothDownloadersTest,
    ::testing::Combine(::testing::ValuesIn(kOptionCases),
                       ::testing::Values(Peer{Downloader::kWget, "wget"},
                                         Peer{Downloader::kWget2, "wget2"})),
    [](const auto& row) {
      return std::get<0>(row.param).name + "_" + std::get<1>(row.param).program;
    });

}  // namespace
}  // namespace korvel::core
