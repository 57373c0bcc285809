// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a virtual X display of its own, with a home of its
// own: started, found by its window, signalled.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_support.h"
#include "virtual_display.h"

namespace korvel::testing {

class RealProgram {
  TempDir temp_;  // first: the paths below are made from it

 public:
  // Why the program cannot run on a display here, or no value; then the
  // test skips.
  std::optional<std::string> Unavailable();

  // Starts the program with `options`, the URL argument and, on top of
  // its home's XDG variables, `environment` ("NAME=value").
  void Launch(const std::string& url,
              const std::vector<std::string>& environment = {},
              const std::vector<std::string>& options = {});
  // Launches it and waits for its window; whether it showed.
  bool Start(const std::string& url,
             const std::vector<std::string>& environment = {},
             const std::vector<std::string>& options = {});

  ChildProcess& process() { return *korvel_; }

  // The visible windows whose title matches, as xdotool numbers them.
  std::string Windows(const std::string& title) const;
  bool WindowShown() const { return !Windows("^Korvel v").empty(); }
  // The error box is captioned with the program's title alone.
  std::string ErrorBox() const { return Windows("^Korvel$"); }
  // Presses Return in the error box.
  void AnswerErrorBox() const;

  // What the program wrote to its standard output and error.
  std::string Log() const;

  const std::filesystem::path& home() const { return temp_.path(); }
  const std::filesystem::path settings = temp_ / "config/korvel/korvel.ini";
  const std::filesystem::path urls = temp_ / "state/korvel/urlcache.vss";
  const std::filesystem::path folders = temp_ / "state/korvel/dircache.vss";
  const std::filesystem::path seal_key = temp_ / "data/korvel/seal.key";
  const std::filesystem::path runtime = temp_ / "run";

 private:
  std::optional<VirtualDisplay> display_;
  std::optional<ChildProcess> korvel_;
};

}  // namespace korvel::testing
