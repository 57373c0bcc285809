// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose.h"

#include <string_view>

#include "core/quoting.h"
#include "core/url_login.h"

namespace korvel::core {
namespace {

// An argument whose value is masked, quoted as the plain one would be, so
// that the two texts differ in the masked value alone.
std::string MaskedArgument(std::string_view plain, std::string_view masked) {
  return QuoteArgument(masked, QuoteArgument(plain) == plain
                                   ? Quotes::kWhenNeeded
                                   : Quotes::kAlways);
}

// Appends one argument and its trailing blank.
class ArgumentText {
 public:
  void Add(std::string_view fixed) { (text_ += fixed) += ' '; }
  void Add(std::string_view option, std::string_view value) {
    (text_ += QuoteArgument(std::string(option) += value)) += ' ';
  }
  void Add(std::string_view option, std::int32_t number,
           std::string_view suffix = "") {
    Add((std::string(option) += std::to_string(number)) += suffix);
  }
  // A password argument, its value masked when asked.
  void AddPassword(std::string_view option, std::string_view value,
                   Passwords passwords) {
    const std::string plain = std::string(option) += value;
    (text_ +=
     passwords == Passwords::kPlain
         ? QuoteArgument(plain)
         : MaskedArgument(plain, std::string(option) += kPasswordMask)) += ' ';
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string WgetLogPath(const OptionValues& options) {
  if (options.log_dir == LogDir::kWget ||
      IsCurrentFolderMarker(options.download_folder)) {
    return "wget.log";
  }
  return options.download_folder + "/wget.log";
}

std::string ComposeArguments(const OptionValues& o, Passwords passwords) {
  ArgumentText args;
  const bool recursive = o.downdir && o.include_subdirs;
  if (o.downfile && o.continue_exist) args.Add("-c");
  if (recursive) args.Add("-r");
  if (recursive && o.recurse != 5) args.Add("-l", o.recurse);
  if (!o.def_proxy) args.Add("-Yoff");
  if (o.no_local_subdirs && o.downdir) args.Add("-nd");
  if (o.only_types_available && o.only_types) {
    args.Add("-A", o.string_only_types);
  }
  if (o.no_types_available && o.no_types) args.Add("-R", o.string_no_types);
  if (o.user_connects_number) args.Add("-t", o.connects_number);
  if (o.user_wait_time) args.Add("-w", o.wait_time);
  if (o.user_quote) args.Add("-Q", o.quote, "k");
  if (o.enable_proxy_passw) {
    args.Add("--proxy-user=", o.proxy_login);
    args.AddPassword("--proxy-passwd=", o.proxy_passw, passwords);
  }
  if (o.no_sitename_dirs && o.downdir) args.Add("-nH");
  if (o.always_create_dirs && o.downdir) args.Add("-x");
  if (o.no_local_links) args.Add("--retr-symlinks");
  if (o.passive_connect && o.url.starts_with("ftp://")) {
    args.Add("--passive-ftp");
  }
  if (o.enable_http_passw && o.url.starts_with("http://")) {
    args.Add("--http-user=", o.http_login);
    args.AddPassword("--http-passwd=", o.http_passw, passwords);
  }
  if (o.ignore_context_lenght && o.url.starts_with("http://")) {
    args.Add("--ignore-length");
  }
  if (o.absolute_links_convert) args.Add("-k");
  if (o.view_url_from_file) args.Add("-i", o.file_with_links);
  if (o.save_log) args.Add("-o", WgetLogPath(o));
  if (o.user_agent) args.Add("-U", o.name_user_agent);

  std::string& text = args.text();
  text +=
      passwords == Passwords::kPlain
          ? QuoteArgument(o.url)
          : MaskedArgument(o.url, WithMaskedUrlPassword(o.url, kPasswordMask));
  if (!IsCurrentFolderMarker(o.download_folder)) {
    text += ' ';
    text += QuoteArgument("-P" + o.download_folder);
  }
  return std::move(text);
}

}  // namespace korvel::core
