// Start-up of korvel against a minimal Qt Widgets program: the time from
// starting the process to its window being shown and idle, and the peak
// memory of the process, both on the offscreen platform. Prints the ratios
// of the medians at the end; the goal is at most 1.10 for each.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/main_window.h"

extern char** environ;

namespace {

struct Sample {
  double seconds;
  long peak_kib;
};

std::map<std::string, std::vector<Sample>>& Samples() {
  static std::map<std::string, std::vector<Sample>> samples;
  return samples;
}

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
  char byte = 0;
  const bool shown = read(pipe_ends[0], &byte, 1) == 1;
  const auto end = std::chrono::steady_clock::now();
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!shown) throw std::runtime_error(command[0] + " showed no window");
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

void BM_StartUp(benchmark::State& state, const std::string& name,
                const std::vector<std::string>& command) {
  for (auto _ : state) {
    const Sample sample = StartOnce(command);
    state.SetIterationTime(sample.seconds);
    state.counters["peak_kib"] = static_cast<double>(sample.peak_kib);
    Samples()[name].push_back(sample);
  }
}

template <class Field>
double Median(const std::vector<Sample>& samples, Field field) {
  std::vector<double> values;
  for (const Sample& sample : samples) values.push_back(field(sample));
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string controls =
      std::to_string(korvel::ui::MainWindow().form().controls().size());
  const std::vector<std::string> korvel = {KORVEL_PROBE};
  const std::vector<std::string> minimal = {KORVEL_MINIMAL_WINDOW, controls};
  // Both run by turns, so that a busy machine slows both alike.
  for (int round = 0; round < 3; ++round) {
    benchmark::RegisterBenchmark("StartUp/korvel", BM_StartUp, "korvel", korvel)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("StartUp/minimal_qt", BM_StartUp, "minimal",
                                 minimal)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& ours = Samples()["korvel"];
  const auto& yardstick = Samples()["minimal"];
  const auto seconds = [](const Sample& s) { return s.seconds; };
  const auto peak = [](const Sample& s) { return double(s.peak_kib); };
  std::printf(
      "median start-up: korvel %.1f ms, minimal Qt %.1f ms, ratio %.2f\n"
      "median peak memory: korvel %.0f KiB, minimal Qt %.0f KiB, ratio %.2f\n",
      Median(ours, seconds) * 1e3, Median(yardstick, seconds) * 1e3,
      Median(ours, seconds) / Median(yardstick, seconds), Median(ours, peak),
      Median(yardstick, peak), Median(ours, peak) / Median(yardstick, peak));
  return 0;
}
