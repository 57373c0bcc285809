// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a history file and recording a text, against a plain read and
// split of the same file into strings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/form.h"
#include "core/history.h"

namespace {

namespace fs = std::filesystem;

std::string Url(std::int64_t i) {
  return "http://downloads.example.org/archive/" + std::to_string(i) +
         "/file.tar.gz";
}

// A history file of n URLs with CR LF ends, made once per size.
const fs::path& HistoryFile(std::int64_t n) {
  static std::map<std::int64_t, fs::path> files;
  auto& path = files[n];
  if (path.empty()) {
    path = fs::temp_directory_path() /
           ("korvel-bench-" + std::to_string(getpid()) + "-" +
            std::to_string(n) + ".vss");
    std::string content;
    for (std::int64_t i = 0; i < n; ++i) (content += Url(i)) += "\r\n";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path.string());
    std::fwrite(content.data(), 1, content.size(), out);
    std::fclose(out);
  }
  return path;
}

void RemoveFiles() {
  for (std::int64_t n : {1000, 100000, 1000000}) {
    std::error_code ignored;
    fs::remove(fs::temp_directory_path() /
                   ("korvel-bench-" + std::to_string(getpid()) + "-" +
                    std::to_string(n) + ".vss"),
               ignored);
  }
}

// The reference: read the whole file, split it at LF and drop the CR.
std::vector<std::string> ReadAndSplit(const fs::path& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  std::string content(fs::file_size(path), '\0');
  const std::size_t got = std::fread(content.data(), 1, content.size(), in);
  std::fclose(in);
  content.resize(got);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n') {
      std::size_t end = i;
      if (end > start && content[end - 1] == '\r') --end;
      lines.emplace_back(content, start, end - start);
      start = i + 1;
    }
  }
  if (start < content.size()) lines.emplace_back(content, start);
  return lines;
}

void BM_ReadAndSplitReference(benchmark::State& state) {
  const fs::path& path = HistoryFile(state.range(0));
  // Kept until the next load replaces it, as the history keeps its items.
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines = ReadAndSplit(path);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_LoadFromFile(benchmark::State& state) {
  const fs::path& path = HistoryFile(state.range(0));
  korvel::controls::Form window("Korvel");
  auto& field = window.Add<korvel::controls::ComboBox>("UrlEdit", nullptr);
  korvel::core::HistoryList history(field, 25);
  for (auto _ : state) {
    if (history.LoadFromFile(path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(history.items().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// The costliest Remember: a text that is not in a full list is searched for
// through every item, put first, and the last item goes.
void BM_RememberNewText(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  korvel::controls::Form window("Korvel");
  auto& field = window.Add<korvel::controls::ComboBox>("UrlEdit", nullptr);
  std::vector<std::string> items;
  for (std::int64_t i = 0; i < n; ++i) items.push_back(Url(i));
  field.SetItems(std::move(items));
  korvel::core::HistoryList history(field, static_cast<std::size_t>(n));
  std::int64_t next = n;
  for (auto _ : state) {
    state.PauseTiming();
    field.SetText(Url(next++));
    state.ResumeTiming();
    history.Remember();
  }
  state.SetComplexityN(n);
}

constexpr std::int64_t kSizes[] = {1000, 100000, 1000000};

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ReadAndSplitReference)->Apply(Sizes);
BENCHMARK(BM_LoadFromFile)->Apply(Sizes);
BENCHMARK(BM_RememberNewText)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveFiles();
  return 0;
}
