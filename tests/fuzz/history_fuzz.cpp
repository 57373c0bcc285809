// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes loaded as a history file give items without a line end or a NUL
// in them, leave the field's text alone, and write back as the same lines
// with every line end made CR LF; recording a text afterwards keeps the
// list's rules.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "controls/form.h"
#include "controls/text.h"
#include "core/history.h"

namespace {

// The file as it is written back: the content before the first NUL, each
// CR LF, lone CR and lone LF made CR LF, and a last line given its line end.
std::string WrittenBack(std::string_view content) {
  content = content.substr(0, content.find('\0'));
  std::string written;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' || content[i] == '\n') {
      written += "\r\n";
      if (content[i] == '\r' && i + 1 < content.size() &&
          content[i + 1] == '\n') {
        ++i;
      }
    } else {
      written += content[i];
    }
  }
  if (!written.empty() && !written.ends_with("\r\n")) written += "\r\n";
  return written;
}

// The loader reads a real file; a memory file keeps the fuzzer off the disk.
const std::string& MemoryFile(std::string_view bytes) {
  static const int fd = memfd_create("urlcache.vss", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 ||
      pwrite(fd, bytes.data(), bytes.size(), 0) !=
          static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  return path;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using korvel::core::HistoryList;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  korvel::controls::Form window("Korvel");
  auto& field = window.Add<korvel::controls::ComboBox>("UrlEdit", nullptr);
  field.SetText("typed");
  HistoryList history(field, 25);

  Check(!history.LoadFromFile(MemoryFile(input)));
  const std::vector<std::string> loaded = history.items();
  Check(field.text() == "typed");
  Check(std::ranges::none_of(loaded, [](const std::string& item) {
    return item.find_first_of(std::string_view("\r\n\0", 3)) !=
           std::string::npos;
  }));
  const std::string written = korvel::core::JoinHistoryLines(loaded);
  Check(written == WrittenBack(input));
  Check(korvel::core::SplitHistoryLines(written) == loaded);

  // The oldest item, recorded again, comes to the top; the list keeps its
  // length, less one when it was over the limit.
  field.SetText(loaded.empty() ? std::string(input.substr(0, 8))
                               : loaded.back());
  history.Remember();
  const std::vector<std::string>& items = history.items();
  Check(!items.empty() && items.front() == field.text());
  const std::size_t expected =
      loaded.empty() ? 1 : loaded.size() - (loaded.size() > 25 ? 1 : 0);
  Check(items.size() == expected);
  return 0;
}
