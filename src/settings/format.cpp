// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/option_set.h"

namespace korvel::settings {
namespace {

class Lines {
 public:
  void Add(std::string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }
  void Add(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '=';
    Add(value);
  }

  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

void AddHeader(Lines& lines) {
  lines.Add("; Configuration File for Korvel v.1.0b");
  lines.Add("; Written by the Korvel developers");
  lines.Add("; https://korvel.example.org/  https://www.example.org/");
  lines.Add("; nov. 2001");
}

// The stored lines of a section in the order of the file.
std::vector<const core::OptionField*> InFileOrder(core::Section section) {
  std::vector<const core::OptionField*> fields;
  for (const core::OptionField& field : core::OptionFields()) {
    if (field.stored.section == section) fields.push_back(&field);
  }
  std::ranges::sort(fields, {}, [](const core::OptionField* field) {
    return field->stored.line;
  });
  return fields;
}

// A value as its line holds it: a flag "1" or "0", a number in decimal, a
// text as it is, a word.
struct LineValue {
  std::string operator()(bool on) const { return on ? "1" : "0"; }
  std::string operator()(std::int32_t number) const {
    return std::to_string(number);
  }
  std::string operator()(std::string_view text) const {
    return std::string(text);
  }
  std::string operator()(core::LogDir dir) const {
    return std::string(core::LogDirWord(dir));
  }
};

// A password is stored sealed, never as the field holds it.
std::string StoredValue(const core::OptionField& field,
                        const core::OptionValues& values,
                        const SealedPasswords& passwords) {
  if (field.kind == core::FieldKind::kPassword) {
    return field.id == core::Field::http_passw ? passwords.http_passw
                                               : passwords.proxy_passw;
  }
  return std::visit(LineValue{}, core::ValueOf(values, field.id));
}

void AddSection(Lines& lines, std::string_view header, core::Section section,
                const core::OptionValues& values,
                const SealedPasswords& passwords) {
  lines.Add(header);
  for (const core::OptionField* field : InFileOrder(section)) {
    // The window's position stands in the file only while it is kept.
    if (field->kind == core::FieldKind::kEdge && !values.save_window_pos) {
      continue;
    }
    lines.Add(field->key, StoredValue(*field, values, passwords));
  }
}

}  // namespace

std::string FormatSettings(const core::OptionValues& values,
                           const SealedPasswords& passwords) {
  Lines lines;
  AddHeader(lines);
  lines.Add("");
  AddSection(lines, "[window]", core::Section::kWindow, values, passwords);
  lines.Add("");
  AddSection(lines, "[options]", core::Section::kOptions, values, passwords);
  return lines.Take();
}

}  // namespace korvel::settings
