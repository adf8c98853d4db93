// Whatever keys.json holds, the bindings that come out give each key and pad button to one action at most,
// and every problem names the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_player/key_bindings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const desktop_player::KeyBindings b = desktop_player::KeyBindings::parse(text, "keys.json", problems);
  for (const std::string& p : problems)
    if (!p.starts_with("keys.json")) __builtin_trap();
  for (int i = 0; i < desktop_player::kPlayerActionCount; ++i) {
    const auto a = static_cast<desktop_player::PlayerAction>(i);
    for (const std::string& k : b.keys(a))
      if (b.key_action(k) != a) __builtin_trap();
    for (const std::string& k : b.pad_buttons(a))
      if (b.pad_action(k) != a) __builtin_trap();
  }
  b.help();
  return 0;
}
