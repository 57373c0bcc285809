// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as korvel.ini must leave the main window in a state its
// controls allow: no crash, no hang, spin fields within their ranges and at
// most one download mode chosen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controls/form.h"
#include "core/option_set.h"
#include "platform/posix/seal.h"
#include "settings/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // Unsealing never creates a key, so a key that does not exist keeps the
  // fuzzer off the disk; sealed values then fail as any damaged one does.
  static const korvel::platform::SodiumSealer sealer(
      "/nonexistent/korvel-fuzz/seal.key");
  // The option controls alone: the click rules and what the window adds
  // to each line are left out so that the target needs no more than this.
  korvel::controls::Form window("Korvel");
  korvel::core::OptionSet options(window);
  korvel::settings::ApplySettings(
      std::string_view(reinterpret_cast<const char*>(data), size), options,
      sealer);
  for (const korvel::controls::SpinEdit* spin :
       {&options.recurse, &options.connects_number, &options.wait_time,
        &options.quote, &options.num_of_saved_links}) {
    if (spin->Value() < spin->min() || spin->Value() > spin->max()) {
      std::abort();
    }
  }
  if (options.downfile.checked() && options.downdir.checked()) std::abort();
  return 0;
}
