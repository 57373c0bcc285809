// SPDX-License-Identifier: GPL-3.0-or-later
// Arguments separated by NUL bytes must come back exactly from their quoted,
// blank-joined line; and splitting any line must not fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quoting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  korvel::platform::SplitArguments(input);

  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    if (end > start) arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += korvel::platform::QuoteArgument(argument);
  }
  if (korvel::platform::SplitArguments(line) != arguments) std::abort();
  return 0;
}
