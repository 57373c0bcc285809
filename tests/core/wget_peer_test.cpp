// SPDX-License-Identifier: GPL-3.0-or-later
// The composed parameter text, split back into arguments, drives the real
// wget against a local server exactly as intended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compose.h"
#include "core/option_set.h"
#include "platform/quoting.h"
#include "test_support.h"

namespace korvel::core {
namespace {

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

}  // namespace
}  // namespace korvel::core
