// Any bytes read as korvel.ini must leave the main window in a state its
// controls allow: no crash, no hang, spin fields within their ranges and at
// most one download mode chosen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/seal.h"
#include "settings/reader.h"
#include "ui/main_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // Unsealing never creates a key, so a key that does not exist keeps the
  // fuzzer off the disk; sealed values then fail as any damaged one does.
  static const korvel::platform::Sealer sealer(
      "/nonexistent/korvel-fuzz/seal.key");
  korvel::ui::MainWindow window;
  korvel::settings::ApplySettings(
      std::string_view(reinterpret_cast<const char*>(data), size),
      window.options(), sealer);
  const korvel::core::OptionSet& options = window.options();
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
