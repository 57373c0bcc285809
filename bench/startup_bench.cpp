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
// after a normal start-up: every page's, as a hand-written program builds
// them. What korvel costs beyond it is its own: the form model, the
// renderer, reading korvel.ini and the histories, the windows it keeps
// hidden, and its look. The goal is at most 0.95 for time and memory.
//
// Beside them, by turns, the same yardstick twice more, so that the figures
// show what is left to win: with the shown page's widgets alone (the other
// pages' tabs, not their widgets), which is what korvel builds at start; and
// the floor, an empty Qt window of the same size with no widget at all.
//
// All of them run in a private home holding a korvel.ini with the options
// saved and full histories, as a returning user's start-up reads them. The
// home and the widget lists stay in the build folder, so that any of the
// programs can be profiled by hand with the same input; the benchmark
// prints the commands, to which valgrind --tool=callgrind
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
#include "controls/notebook.h"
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

// Which widgets a list holds.
enum class Widgets {
  kEveryPage,  // every page's, as a hand-written program builds them
  kShownPage,  // of the notebook's pages, the shown one's alone
  kNone,       // the window alone, without menu or widgets: the floor
};

void WriteChildren(std::ofstream& out, const Control& container,
                   Widgets widgets) {
  for (const Control* child : container.children()) {
    // Popup menus are made when they first open, not at start-up.
    if (child->kind() == Kind::kPopupMenu) continue;
    if (child->name().empty()) throw std::logic_error("a control without name");
    korvel::bench::WriteLine(out, Describe(*child), list::kFieldSeparator);
    if (widgets == Widgets::kShownPage &&
        !korvel::controls::OnShownPage(*child)) {
      continue;
    }
    WriteChildren(out, *child, widgets);
  }
}

// The main window as a normal start-up shows it, as a widget list.
void WriteWidgetList(const korvel::controls::Form& form, Widgets widgets,
                     const fs::path& path) {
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
  if (widgets != Widgets::kNone) WriteChildren(out, form, widgets);
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

struct WidgetLists {
  fs::path every_page, shown_page, none;
};

WidgetLists WriteWidgetLists(const fs::path& folder) {
  NoDesktop desktop;
  korvel::app::SystemServices system;
  korvel::ui::Shell shell(system.ForShell(desktop, desktop, desktop));
  shell.FormCreate(std::nullopt);
  korvel::controls::Form& form = shell.main_window().form();
  form.Show();
  const WidgetLists lists{folder / "startup.widgets",
                          folder / "startup.shown.widgets",
                          folder / "startup.empty.widgets"};
  WriteWidgetList(form, Widgets::kEveryPage, lists.every_page);
  WriteWidgetList(form, Widgets::kShownPage, lists.shown_page);
  WriteWidgetList(form, Widgets::kNone, lists.none);
  return lists;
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

// The programs started by turns, the yardstick second; each one's ratios
// are over the yardstick's.
enum Started { kKorvel, kYardstick, kShownPageAlone, kFloor, kStartedCount };

struct Program {
  const char* what;
  std::vector<std::string> command;
};
using Programs = std::array<Program, kStartedCount>;

// One start of each program, right after each other.
using Round = std::array<Sample, kStartedCount>;

template <class Value>
double MedianOf(const std::vector<Round>& rounds, Value value) {
  std::vector<double> values;
  for (const Round& round : rounds) values.push_back(value(round));
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
  double ms, cpu_ms, kib;
  double time_ratio, cpu_ratio, memory_ratio;
};

// The ratios are the medians of each round's ratio, which a machine that is
// busier at some times than at others disturbs least.
Figures Summarise(const std::vector<Round>& rounds, Started program) {
  const auto median = [&](auto value) {
    return MedianOf(rounds,
                    [&](const Round& round) { return value(round[program]); });
  };
  const auto ratio = [&](auto value) {
    return MedianOf(rounds, [&](const Round& round) {
      return value(round[program]) / value(round[kYardstick]);
    });
  };
  const auto ms = [](const Sample& s) { return s.seconds * 1e3; };
  const auto cpu_ms = [](const Sample& s) { return s.cpu_seconds * 1e3; };
  const auto kib = [](const Sample& s) { return double(s.peak_kib); };
  return {median(ms), median(cpu_ms), median(kib),
          ratio(ms),  ratio(cpu_ms),  ratio(kib)};
}

// Each iteration starts every program once, in turns which goes first. The
// iteration time is korvel's.
void BM_StartUp(benchmark::State& state, const Programs& programs,
                std::vector<Round>* rounds) {
  // The first start fills the system's caches.
  for (const Program& program : programs) StartOnce(program.command);
  for (auto _ : state) {
    Round round{};
    const bool forwards = rounds->size() % 2 == 0;
    for (std::size_t turn = 0; turn < programs.size(); ++turn) {
      const std::size_t which = forwards ? turn : programs.size() - 1 - turn;
      round[which] = StartOnce(programs[which].command);
    }
    rounds->push_back(round);
    state.SetIterationTime(round[kKorvel].seconds);
  }
  const Figures korvel = Summarise(*rounds, kKorvel);
  state.counters["time_ratio"] = korvel.time_ratio;
  state.counters["cpu_ratio"] = korvel.cpu_ratio;
  state.counters["memory_ratio"] = korvel.memory_ratio;
}

void PrintSummary(const Programs& programs, const std::vector<Round>& rounds) {
  std::printf(
      "medians of %zu starts each, and of each round's ratio to the "
      "yardstick:\n"
      "  %-38s %8s %8s %9s   %s\n",
      rounds.size(), "", "time ms", "cpu ms", "peak KiB",
      "time, cpu, memory ratio");
  for (std::size_t program = 0; program < programs.size(); ++program) {
    const Figures f = Summarise(rounds, static_cast<Started>(program));
    std::printf("  %-38s %8.1f %8.1f %9.0f   %.3f %.3f %.3f\n",
                programs[program].what, f.ms, f.cpu_ms, f.kib, f.time_ratio,
                f.cpu_ratio, f.memory_ratio);
  }
}

void PrintProfileCommands(const fs::path& home, const Programs& programs) {
  const std::string environment =
      "HOME=" + home.string() +
      " XDG_CONFIG_HOME=" + (home / ".config").string() +
      " XDG_STATE_HOME=" + (home / ".local/state").string() +
      " XDG_DATA_HOME=" + (home / ".local/share").string() +
      " XDG_RUNTIME_DIR=" + (home / "run").string() +
      " QT_QPA_PLATFORM=offscreen";
  std::printf("to profile any of the programs with the same input:\n");
  for (const Program& program : programs) {
    std::string command = environment;
    for (const std::string& part : program.command) command += " " + part;
    std::printf("  %s\n", command.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path home = KORVEL_BENCH_HOME;
  UsePrivateHome(home);
  korvel::bench::WriteStoredFiles("/srv/downloads/project-");
  const WidgetLists lists = WriteWidgetLists(home.parent_path());
  const Programs programs{{
      {"korvel", {KORVEL_PROBE}},
      {"yardstick: every page, by hand in Qt",
       {KORVEL_MINIMAL_WINDOW, lists.every_page.string()}},
      {"the shown page alone, by hand in Qt",
       {KORVEL_MINIMAL_WINDOW, lists.shown_page.string()}},
      {"floor: an empty Qt window",
       {KORVEL_MINIMAL_WINDOW, lists.none.string()}},
  }};

  std::vector<Round> rounds;
  benchmark::RegisterBenchmark("StartUp/korvel_and_same_widgets_in_plain_qt",
                               BM_StartUp, programs, &rounds)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kRuns);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary(programs, rounds);
  PrintProfileCommands(home, programs);
  return 0;
}
