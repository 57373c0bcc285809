// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history.h"

#include <algorithm>

#include "core/lines.h"

namespace korvel::core {

std::vector<std::string> SplitHistoryLines(std::string_view content) {
  const std::vector<std::string_view> lines =
      SplitLines(content.substr(0, content.find('\0')));
  return {lines.begin(), lines.end()};
}

std::string JoinHistoryLines(const std::vector<std::string>& items) {
  std::size_t size = 0;
  for (const std::string& item : items) size += item.size() + 2;
  std::string content;
  content.reserve(size);
  for (const std::string& item : items) (content += item) += "\r\n";
  return content;
}

HistoryList::HistoryList(controls::ComboBox& field, std::size_t limit,
                         platform::Files files, ItemOf item_of)
    : field_(field),
      limit_(limit),
      files_(std::move(files)),
      item_of_(item_of) {}

void HistoryList::Remember() {
  std::string item = Item(field_.text());
  field_.ChangeItems([&](std::vector<std::string>& items) {
    const auto last_equal = std::find(items.rbegin(), items.rend(), item);
    if (last_equal != items.rend()) {
      const auto found = std::prev(last_equal.base());
      std::rotate(items.begin(), found, std::next(found));
    } else {
      items.insert(items.begin(), std::move(item));
    }
    if (items.size() > limit_) items.pop_back();
  });
}

platform::Status HistoryList::LoadFromFile(const std::filesystem::path& path) {
  const platform::Result<std::string> content = files_.Read(path);
  if (!content) return content.error();
  std::vector<std::string> lines = SplitHistoryLines(*content);
  if (item_of_) {
    for (std::string& line : lines) line = item_of_(line);
  }
  field_.ChangeItems(
      [&](std::vector<std::string>& items) { items = std::move(lines); });
  return std::nullopt;
}

platform::Status HistoryList::SaveToFile(
    const std::filesystem::path& path, platform::MissingFolders folders) const {
  return files_.WriteWhole(path, JoinHistoryLines(items()), folders);
}

}  // namespace korvel::core
