// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/url_login.h"
#include "platform/path_text.h"

namespace korvel::core {
namespace {

using platform::PasswordCommand;
using platform::WgetArgument;
using platform::WgetPassword;

// Appends the arguments in their order.
class ArgumentList {
 public:
  void Add(std::string_view fixed) { Push(std::string(fixed)); }
  // An option the downloader lacks has no spelling and is left out.
  void AddIfKnown(std::string_view fixed) {
    if (!fixed.empty()) Add(fixed);
  }
  void Add(std::string_view option, std::string_view value,
           platform::ArgumentRole role = platform::ArgumentRole::kOther) {
    Push(std::string(option) += value, std::nullopt, role);
  }
  void Add(std::string_view option, std::int32_t number,
           std::string_view suffix = "") {
    Add((std::string(option) += std::to_string(number)) += suffix);
  }
  void AddHttpUser(std::string_view option, std::string_view value) {
    Push(std::string(option) += value, std::nullopt,
         platform::ArgumentRole::kHttpUser);
  }
  void AddPassword(std::string_view option, std::string_view value,
                   PasswordCommand command) {
    Push(std::string(option) += value,
         WgetPassword{command, std::string(value),
                      std::string(option) += kPasswordMask, std::nullopt});
  }
  void AddUrl(const std::string& url) {
    std::optional<WgetPassword> password;
    if (const auto found = FindUrlPassword(url)) {
      password = WgetPassword{
          found->scheme == LoginScheme::kFtp ? PasswordCommand::kFtpPassword
                                             : PasswordCommand::kHttpPassword,
          DecodeUrlPassword(std::string_view(url).substr(
              found->begin, found->end - found->begin)),
          WithMaskedUrlPassword(url, kPasswordMask), WithoutUrlPassword(url)};
    }
    Push(url, std::move(password), platform::ArgumentRole::kUrl);
  }
  platform::WgetArguments& arguments() { return arguments_; }

 private:
  void Push(std::string text, std::optional<WgetPassword> password = {},
            platform::ArgumentRole role = platform::ArgumentRole::kOther) {
    arguments_.push_back(
        WgetArgument{std::move(text), std::move(password), role});
  }

  platform::WgetArguments arguments_;
};

}  // namespace

std::string WgetLogPath(const OptionValues& options) {
  if (options.log_dir == LogDir::kWget ||
      IsCurrentFolderMarker(options.download_folder)) {
    return "wget.log";
  }
  return options.download_folder + platform::kPathSeparator + "wget.log";
}

namespace {

// Each option that a downloader may lack, by its spelling.
struct LackableOption {
  Field field;
  std::string_view platform::Spelling::*spelling;
};
constexpr LackableOption kLackableOptions[] = {
    {Field::no_local_links, &platform::Spelling::retr_symlinks},
    {Field::passive_connect, &platform::Spelling::passive_ftp},
    {Field::ignore_context_lenght, &platform::Spelling::ignore_length},
};

template <std::size_t N>
struct FieldList {
  std::array<Field, N> fields{};
  std::size_t size = 0;
};

constexpr auto LeftOutBy(const platform::Spelling& spelling) {
  FieldList<std::size(kLackableOptions)> list;
  for (const LackableOption& option : kLackableOptions) {
    if ((spelling.*option.spelling).empty()) {
      list.fields[list.size++] = option.field;
    }
  }
  return list;
}

constexpr auto kLeftOutByWget = LeftOutBy(platform::kWgetSpelling);
constexpr auto kLeftOutByWget2 = LeftOutBy(platform::kWget2Spelling);

}  // namespace

std::span<const Field> OptionsLeftOut(platform::Downloader downloader) {
  const auto& list = downloader == platform::Downloader::kWget2
                         ? kLeftOutByWget2
                         : kLeftOutByWget;
  return {list.fields.data(), list.size};
}

std::vector<Field> PasswordFieldsIn(const platform::WgetArguments& arguments) {
  const auto carries = [&arguments](PasswordCommand command) {
    return std::ranges::any_of(arguments, [command](const auto& argument) {
      const auto& password = argument.password;
      return password && password->command == command &&
             !password->url_without_password;
    });
  };
  std::vector<Field> fields;
  if (carries(PasswordCommand::kHttpPassword)) {
    fields.push_back(Field::http_passw);
  }
  if (carries(PasswordCommand::kProxyPassword)) {
    fields.push_back(Field::proxy_passw);
  }
  return fields;
}

bool LacksScheme(platform::Downloader downloader, std::string_view url) {
  return !platform::SpellingOf(downloader).has_ftp && IsFtpUrl(url);
}

platform::WgetArguments ComposeArguments(const OptionValues& o,
                                         platform::Downloader downloader) {
  const platform::Spelling& spelling = platform::SpellingOf(downloader);
  ArgumentList args;
  const bool recursive = o.downdir && o.include_subdirs;
  if (o.downfile && o.continue_exist) args.Add("-c");
  if (recursive) args.Add("-r");
  if (recursive && o.recurse != 5) args.Add("-l", o.recurse);
  if (!o.def_proxy) args.Add(spelling.no_proxy);
  if (o.no_local_subdirs && o.downdir) args.Add("-nd");
  if (o.only_types_available && o.only_types) {
    args.Add("-A", o.string_only_types);
  }
  if (o.no_types_available && o.no_types) args.Add("-R", o.string_no_types);
  if (o.user_connects_number) args.Add("-t", o.connects_number);
  if (o.user_wait_time) args.Add("-w", o.wait_time);
  if (o.user_quote) args.Add("-Q", o.quote, "k");
  if (o.enable_proxy_passw) {
    args.Add(spelling.proxy_user, o.proxy_login);
    args.AddPassword(spelling.proxy_password, o.proxy_passw,
                     PasswordCommand::kProxyPassword);
  }
  if (o.no_sitename_dirs && o.downdir) args.Add("-nH");
  if (o.always_create_dirs && o.downdir) args.Add("-x");
  if (o.no_local_links) args.AddIfKnown(spelling.retr_symlinks);
  if (o.passive_connect && o.url.starts_with("ftp://")) {
    args.AddIfKnown(spelling.passive_ftp);
  }
  const bool http_login = o.enable_http_passw && o.url.starts_with("http://");
  if (http_login) {
    args.AddHttpUser(spelling.http_user, o.http_login);
    args.AddPassword(spelling.http_password, o.http_passw,
                     PasswordCommand::kHttpPassword);
  }
  if (o.ignore_context_lenght && o.url.starts_with("http://")) {
    args.AddIfKnown(spelling.ignore_length);
  }
  if (o.absolute_links_convert) args.Add("-k");
  if (o.view_url_from_file) {
    args.Add(platform::kUrlListOption, o.file_with_links,
             platform::ArgumentRole::kUrlList);
  }
  if (o.save_log) args.Add("-o", WgetLogPath(o));
  if (o.user_agent) args.Add("-U", o.name_user_agent);
  args.AddUrl(o.url);
  if (!IsCurrentFolderMarker(o.download_folder)) {
    args.Add("-P", o.download_folder);
  }
  return std::move(args.arguments());
}

}  // namespace korvel::core
