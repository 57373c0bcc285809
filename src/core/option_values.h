// SPDX-License-Identifier: GPL-3.0-or-later
// A plain copy of the option values at one moment: what the composer and the
// launcher work on, free of controls. OptionSet::Snapshot() makes one; the
// design-time values live only in the rows of option_fields.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/option_fields.h"

namespace korvel::core {

inline bool IsCurrentFolderMarker(std::string_view folder) {
  return folder == kCurrentFolderMarker;
}

// `log_dir`: where wget's log goes.
enum class LogDir { kDownloadDir, kWget };

// The word korvel.ini keeps for it.
constexpr std::string_view LogDirWord(LogDir dir) {
  return dir == LogDir::kWget ? "wget" : "downloaddir";
}

// The plain value of each kind of field.
namespace value_of {
using Flag = bool;
using Choice = bool;
using Number = std::int32_t;
using Text = std::string;
using Password = std::string;
using TextList = std::string;
using LogDir = core::LogDir;
using Edge = std::int32_t;
using Available = bool;
}  // namespace value_of

// One member per option field, named after it.
struct OptionValues {
#define KORVEL_VALUE_MEMBER(kind, field, ...) value_of::kind field{};
  KORVEL_OPTION_FIELDS(KORVEL_VALUE_MEMBER)
#undef KORVEL_VALUE_MEMBER

  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

// A field's value, whatever its kind.
using FieldValue = std::variant<bool, std::int32_t, std::string_view, LogDir>;
FieldValue ValueOf(const OptionValues& values, Field field);

}  // namespace korvel::core
