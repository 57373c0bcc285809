// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the lists the start-up benchmarks hand to their yardstick
// programs: fields separated by one character, lists inside a field by
// another.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel::bench {

inline std::string Joined(const std::vector<std::string>& items,
                          char separator) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += separator;
    joined += item;
  }
  return joined;
}

// A field may hold neither a tab nor a line break.
template <std::size_t kCount>
void WriteLine(std::ostream& out, const std::array<std::string, kCount>& fields,
               char separator) {
  std::string line;
  for (const std::string& field : fields) {
    if (field.find_first_of("\t\n") != std::string::npos) {
      throw std::logic_error("a tab or line break in " + field);
    }
    if (&field != &fields.front()) line += separator;
    line += field;
  }
  out << line << '\n';
}

}  // namespace korvel::bench
