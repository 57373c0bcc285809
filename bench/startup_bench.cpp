// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of korvel against a plain Qt Widgets program that shows the same
// widgets: the time from starting the process to its window being drawn and
// idle, and the peak memory of the process, both on the offscreen platform.
// The processor time used until then is reported too: on a busy machine it
// varies less than the time on the clock.
//
// The yardstick (minimal_window) creates the widgets of korvel's main window
// as it shows them at start-up (kinds, places, texts, fonts, menus, the
// drop-down lists' lines, pictures), listed here from the main window's form
// after a normal start-up. What korvel costs beyond it is its own: the form
// model, the renderer, reading korvel.ini and the histories, the windows it
// keeps hidden, and its look. The goal is at most 1.10 for each ratio.
//
// Both programs run by turns in a private home holding a korvel.ini with the
// options saved and full histories, as a returning user's start-up reads
// them. The home and the widget list stay in the build folder, so that
// either program can be profiled by hand with the same input; the
// benchmark prints the commands, to which valgrind --tool=callgrind
// --dump-before='*ReportAndQuit*' can be put first.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPalette>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services.h"
#include "controls/form.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "list_lines.h"
#include "stored_files.h"
#include "ui/shell.h"
#include "view/look.h"
#include "view/qt_text.h"
#include "widget_list.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace list = korvel::bench::widget_list;
using korvel::bench::NoDesktop;
using korvel::controls::Control;
using korvel::controls::Kind;

constexpr int kRuns = 61;

// Everything both programs and this one read from the environment.
void UsePrivateHome(const fs::path& home) {
  fs::remove_all(home);
  const auto set = [&home](const char* name, const char* folder) {
    const fs::path path = home / folder;
    fs::create_directories(path);
    setenv(name, path.c_str(), 1);
  };
  set("HOME", "");
  set("XDG_CONFIG_HOME", ".config");
  set("XDG_STATE_HOME", ".local/state");
  set("XDG_DATA_HOME", ".local/share");
  set("XDG_RUNTIME_DIR", "run");
  chmod((home / "run").c_str(), 0700);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

std::string KindName(const Control& control) {
  switch (control.kind()) {
    case Kind::kTabbedNotebook:
      return "tabs";
    case Kind::kPage:
      return "page";
    case Kind::kGroupBox:
      return "group";
    case Kind::kLabel:
      return "label";
    case Kind::kCheckBox:
      return "check";
    case Kind::kRadioButton:
      return "radio";
    case Kind::kSpinEdit:
      return "spin";
    case Kind::kEdit:
      return "edit";
    case Kind::kPasswordEdit:
      return "password";
    case Kind::kComboBox:
      return "combo";
    case Kind::kPushButton:
    case Kind::kBitBtn:
      return "button";
    case Kind::kSpeedButton:
      return "toolbutton";
    case Kind::kMainMenu:
      return "menubar";
    case Kind::kMenuItem:
      return control.children().empty() ? "action" : "menu";
    default:
      throw std::logic_error("no plain widget for " + control.name());
  }
}

using Fields = std::array<std::string, list::kFieldCount>;

void DescribeFont(const korvel::controls::Font& font, Fields& fields) {
  fields[list::kFamily] =
      korvel::view::ToStdString(korvel::view::FamilyFor(font.name));
  fields[list::kPixelSize] = std::to_string(font.height);
  fields[list::kBold] = font.bold ? "1" : "0";
  fields[list::kItalic] = font.italic ? "1" : "0";
  fields[list::kUnderline] = font.underline ? "1" : "0";
}

// The caption, or the text and list of an input.
void DescribeText(const Control& control, Fields& fields) {
  using korvel::view::ToStdString;
  fields[list::kText] =
      ToStdString(control.kind() == Kind::kLabel
                      ? korvel::view::ToQString(control.caption())
                      : korvel::view::CaptionText(control.caption()));
  if (const auto* edit =
          dynamic_cast<const korvel::controls::Edit*>(&control)) {
    fields[list::kText] = edit->text();
  }
  if (const auto* combo =
          dynamic_cast<const korvel::controls::ComboBox*>(&control)) {
    fields[list::kItems] =
        korvel::bench::Joined(combo->items(), list::kItemSeparator);
  }
  if (const auto* spin =
          dynamic_cast<const korvel::controls::SpinEdit*>(&control)) {
    fields[list::kText] = spin->text();
    fields[list::kMinimum] = std::to_string(spin->min());
    fields[list::kMaximum] = std::to_string(spin->max());
  }
}

// The check mark, picture, background and hint.
void DescribeLook(const Control& control, Fields& fields) {
  if (const auto* check =
          dynamic_cast<const korvel::controls::CheckBox*>(&control)) {
    fields[list::kChecked] = check->checked() ? "1" : "0";
  }
  if (const auto* radio =
          dynamic_cast<const korvel::controls::RadioButton*>(&control)) {
    fields[list::kChecked] = radio->checked() ? "1" : "0";
  }
  if (const auto* button =
          dynamic_cast<const korvel::controls::Button*>(&control)) {
    fields[list::kPicture] = button->picture();
  }
  if (control.colour() == korvel::controls::Colour::clActiveBorder) {
    fields[list::kBackground] = korvel::view::ToStdString(
        korvel::view::Background(control.colour(), QPalette()).name());
  }
  if (control.HintShown() && !control.hint().empty()) {
    std::string hint =
        korvel::view::ToStdString(korvel::view::HintText(control.hint()));
    std::replace(hint.begin(), hint.end(), '\n', list::kLineBreak);
    fields[list::kHint] = hint;
  }
}

Fields Describe(const Control& control) {
  Fields fields;
  fields[list::kKind] = KindName(control);
  fields[list::kName] = control.name();
  fields[list::kParent] = control.parent()->name();
  const korvel::controls::Place& place = control.place();
  fields[list::kLeft] = std::to_string(place.left);
  fields[list::kTop] = std::to_string(place.top);
  fields[list::kWidth] = std::to_string(place.width);
  fields[list::kHeight] = std::to_string(place.height);
  fields[list::kEnabled] = control.enabled() ? "1" : "0";
  fields[list::kVisible] = control.visible() ? "1" : "0";
  // Menus are drawn in the application's font.
  if (control.kind() != Kind::kMenuItem && control.kind() != Kind::kMainMenu) {
    DescribeFont(control.font(), fields);
  }
  DescribeText(control, fields);
  DescribeLook(control, fields);
  return fields;
}

void WriteChildren(std::ofstream& out, const Control& container) {
  for (const Control* child : container.children()) {
    // Popup menus are made when they first open, not at start-up.
    if (child->kind() == Kind::kPopupMenu) continue;
    if (child->name().empty()) throw std::logic_error("a control without name");
    korvel::bench::WriteLine(out, Describe(*child), list::kFieldSeparator);
    WriteChildren(out, *child);
  }
}

// The main window as a normal start-up shows it, as a widget list.
void WriteWidgetList(const fs::path& path) {
  NoDesktop desktop;
  korvel::app::SystemServices system;
  korvel::ui::Shell shell(system.ForShell(desktop, desktop, desktop));
  shell.FormCreate(std::nullopt);
  korvel::controls::Form& form = shell.main_window().form();
  form.Show();

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Fields application;
  application[list::kKind] = "application";
  DescribeFont(korvel::view::kApplicationFont, application);
  korvel::bench::WriteLine(out, application, list::kFieldSeparator);
  Fields window;
  window[list::kKind] = "window";
  window[list::kName] = form.name();
  window[list::kText] = form.caption();
  window[list::kWidth] = std::to_string(form.place().width);
  window[list::kHeight] = std::to_string(form.place().height);
  DescribeFont(form.font(), window);
  korvel::bench::WriteLine(out, window, list::kFieldSeparator);
  WriteChildren(out, form);
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

struct Sample {
  double seconds;      // from starting the process to its line
  double cpu_seconds;  // the processor time it had used by then
  long peak_kib;
};

// Starts the program and waits for its line, then for its end.
Sample StartOnce(const std::vector<std::string>& command) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<char*> argv;
  for (const std::string& part : command) {
    argv.push_back(const_cast<char*>(part.c_str()));
  }
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + command[0]);
  std::string line;
  char byte = 0;
  while (read(pipe_ends[0], &byte, 1) == 1 && byte != '\n') line += byte;
  const auto end = std::chrono::steady_clock::now();
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  double cpu_seconds = 0;
  if (std::sscanf(line.c_str(), "shown %lf", &cpu_seconds) != 1) {
    throw std::runtime_error(command[0] + " showed no window");
  }
  return {std::chrono::duration<double>(end - start).count(), cpu_seconds,
          usage.ru_maxrss};
}

// One start of each program, right after each other.
struct Pair {
  Sample korvel;
  Sample minimal;
};

template <class Value>
double MedianOf(const std::vector<Pair>& pairs, Value value) {
  std::vector<double> values;
  for (const Pair& pair : pairs) values.push_back(value(pair));
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
  double korvel_ms, minimal_ms, time_ratio;
  double korvel_cpu_ms, minimal_cpu_ms, cpu_ratio;
  double korvel_kib, minimal_kib, memory_ratio;
};

// The ratios are the medians of each pair's ratio, which a machine that is
// busier at some times than at others disturbs least.
Figures Summarise(const std::vector<Pair>& pairs) {
  const auto ratio = [&pairs](auto value) {
    return MedianOf(pairs, [&value](const Pair& pair) {
      return value(pair.korvel) / value(pair.minimal);
    });
  };
  const auto korvel = [&pairs](auto value) {
    return MedianOf(pairs, [&value](const Pair& p) { return value(p.korvel); });
  };
  const auto minimal = [&pairs](auto value) {
    return MedianOf(pairs,
                    [&value](const Pair& p) { return value(p.minimal); });
  };
  const auto ms = [](const Sample& s) { return s.seconds * 1e3; };
  const auto cpu_ms = [](const Sample& s) { return s.cpu_seconds * 1e3; };
  const auto kib = [](const Sample& s) { return double(s.peak_kib); };
  return {korvel(ms),     minimal(ms),     ratio(ms),
          korvel(cpu_ms), minimal(cpu_ms), ratio(cpu_ms),
          korvel(kib),    minimal(kib),    ratio(kib)};
}

// Each iteration starts both programs, in turns which goes first. The
// iteration time is korvel's.
void BM_StartUp(benchmark::State& state, const std::vector<std::string>& korvel,
                const std::vector<std::string>& minimal,
                std::vector<Pair>* pairs) {
  StartOnce(korvel);  // the first start fills the system's caches
  StartOnce(minimal);
  for (auto _ : state) {
    Pair pair{};
    if (pairs->size() % 2 == 0) {
      pair.korvel = StartOnce(korvel);
      pair.minimal = StartOnce(minimal);
    } else {
      pair.minimal = StartOnce(minimal);
      pair.korvel = StartOnce(korvel);
    }
    pairs->push_back(pair);
    state.SetIterationTime(pair.korvel.seconds);
  }
  const Figures figures = Summarise(*pairs);
  state.counters["time_ratio"] = figures.time_ratio;
  state.counters["cpu_ratio"] = figures.cpu_ratio;
  state.counters["memory_ratio"] = figures.memory_ratio;
}

void PrintSummary(const std::vector<Pair>& pairs) {
  const Figures figures = Summarise(pairs);
  std::printf(
      "medians of %zu starts each; korvel, the same widgets in plain Qt, "
      "ratio:\n"
      "  start-up time      %7.1f ms  %7.1f ms  %.2f\n"
      "  processor time     %7.1f ms  %7.1f ms  %.2f\n"
      "  peak memory        %7.0f KiB %7.0f KiB %.2f\n",
      pairs.size(), figures.korvel_ms, figures.minimal_ms, figures.time_ratio,
      figures.korvel_cpu_ms, figures.minimal_cpu_ms, figures.cpu_ratio,
      figures.korvel_kib, figures.minimal_kib, figures.memory_ratio);
}

void PrintProfileCommands(const fs::path& home, const fs::path& widget_list) {
  const std::string environment =
      "HOME=" + home.string() +
      " XDG_CONFIG_HOME=" + (home / ".config").string() +
      " XDG_STATE_HOME=" + (home / ".local/state").string() +
      " XDG_DATA_HOME=" + (home / ".local/share").string() +
      " XDG_RUNTIME_DIR=" + (home / "run").string() +
      " QT_QPA_PLATFORM=offscreen";
  std::printf(
      "to profile either program with the same input:\n  %s %s\n"
      "  %s %s %s\n",
      environment.c_str(), KORVEL_PROBE, environment.c_str(),
      KORVEL_MINIMAL_WINDOW, widget_list.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path home = KORVEL_BENCH_HOME;
  const fs::path widget_list = home.parent_path() / "startup.widgets";
  UsePrivateHome(home);
  korvel::bench::WriteStoredFiles("/srv/downloads/project-");
  WriteWidgetList(widget_list);

  std::vector<Pair> pairs;
  benchmark::RegisterBenchmark(
      "StartUp/korvel_and_same_widgets_in_plain_qt", BM_StartUp,
      std::vector<std::string>{KORVEL_PROBE},
      std::vector<std::string>{KORVEL_MINIMAL_WINDOW, widget_list.string()},
      &pairs)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kRuns);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary(pairs);
  PrintProfileCommands(home, widget_list);
  return 0;
}
