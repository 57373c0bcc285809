// SPDX-License-Identifier: GPL-3.0-or-later
// Rows for «Копировать команду»: what the user set, and the arguments that
// must reach wget when a shell runs the copied text, which has wget ask for
// the HTTP and the URL's passwords and leaves the proxy password to the
// user. Each system's test runs the rows in its own shell, with rows of
// its own for that shell's quoting beside the shared login rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/option_set.h"

namespace korvel::testing {

struct CopyCommandRow {
  const char* name;
  std::function<void(core::OptionSet&)> set;
  std::vector<std::string> wget_gets;
  // The copied text ends with the line that says so.
  bool proxy_password_left_out = false;
};

inline void PrintTo(const CopyCommandRow& row, std::ostream* out) {
  *out << row.name;
}

inline std::string CopyCommandRowName(
    const ::testing::TestParamInfo<CopyCommandRow>& row) {
  return row.param.name;
}

// The logins, which arrive alike whatever the system and its shell.
inline const std::vector<CopyCommandRow>& CopiedLoginRows() {
  static const std::vector<CopyCommandRow> rows = {
      {"both_logins",
       [](core::OptionSet& o) {
         o.url.SetText("http://h/f");
         o.enable_http_passw.SetChecked(true);
         o.http_login.SetText("us er");
         o.http_passw.SetText("s3cret http");
         o.enable_proxy_passw.SetChecked(true);
         o.proxy_login.SetText("proxy user");
         o.proxy_passw.SetText("s3cret proxy");
       },
       {"--proxy-user=proxy user", "--http-user=us er", "--ask-password",
        "http://h/f"},
       true},
      {"url_login",
       [](core::OptionSet& o) { o.url.SetText("https://u:s3cret%40x@h/f"); },
       {"--ask-password", "https://u@h/f"}},
  };
  return rows;
}

}  // namespace korvel::testing
