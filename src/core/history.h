// SPDX-License-Identifier: GPL-3.0-or-later
// The URL and folder histories: the drop-down lists of two fields, the most
// recent text first, kept in files between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "controls/text.h"
#include "platform/error.h"
#include "platform/files.h"

namespace korvel::core {

// The folder history's limit.
inline constexpr std::size_t kFolderHistoryLimit = 15;

// `url_history_limit`: an unsigned 16-bit number, zero until the settings
// reader sets it from the stored `num_of_saved_links`; window creation then
// replaces a value below 5 with 25. It stays fixed for the run, whatever the
// spin field shows.
class UrlHistoryLimit {
 public:
  static constexpr std::uint16_t kFallback = 25;
  static constexpr std::uint16_t kSmallest = 5;

  // The stored number, taken modulo 65536.
  void SetFromStored(std::int64_t stored) {
    value_ = static_cast<std::uint16_t>(stored);
  }
  // Below 5, the zero of a missing or unreadable key included, gives 25.
  void ApplyFallback() {
    if (value_ < kSmallest) value_ = kFallback;
  }
  std::uint16_t value() const { return value_; }

 private:
  std::uint16_t value_ = 0;
};

class HistoryList {
 public:
  // What the list keeps of a text, the URL history a URL without its
  // password, say.
  using ItemOf = std::string (*)(std::string_view text);

  // The items are the field's drop-down list; the field's text is the
  // present value and not an item. Without `item_of` a text is kept as it
  // is.
  HistoryList(controls::ComboBox& field, std::size_t limit,
              platform::Files files = {}, ItemOf item_of = nullptr);

  // Records the field's text as an item: an equal item (the last of
  // several) moves to the top, else the item is put there; then, when the
  // list is over its limit, its last item goes. At most one item goes per
  // call. The field keeps its text.
  void Remember();

  // Replaces the items by the file's lines (CR LF, lone CR or lone LF end
  // a line; a NUL ends the content), each as the list keeps it. The limit
  // does not apply and the field's text stays. No file at the path, or
  // something other than a regular file, is an error for which
  // platform::IsNoFile holds, which callers that load an optional file
  // pass over.
  platform::Status LoadFromFile(const std::filesystem::path& path);

  // Writes every item followed by CR LF, the whole file at once.
  platform::Status SaveToFile(
      const std::filesystem::path& path,
      platform::MissingFolders folders = platform::MissingFolders::kFail) const;

  const std::vector<std::string>& items() const { return field_.items(); }
  std::size_t limit() const { return limit_; }
  // The URL history's limit is known only once the settings are read.
  void SetLimit(std::size_t limit) { limit_ = limit; }

 private:
  std::string Item(std::string_view text) const {
    return item_of_ ? item_of_(text) : std::string(text);
  }

  controls::ComboBox& field_;
  std::size_t limit_;
  platform::Files files_;
  ItemOf item_of_;
};

// A history file's lines, as LoadFromFile reads them.
std::vector<std::string> SplitHistoryLines(std::string_view content);
// The items as a history file holds them.
std::string JoinHistoryLines(const std::vector<std::string>& items);

}  // namespace korvel::core
