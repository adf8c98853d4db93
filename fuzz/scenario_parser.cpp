// Any text given to the scenario parser ends in a script or a located error, never in a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  scenario::ParseResult r = scenario::parse_script(text, "fuzz.scn");
  if (r.error && (r.error->line < 1 || r.error->column < 1 || r.error->message.empty())) __builtin_trap();
  return 0;
}
