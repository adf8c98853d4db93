// The stored date-time parser accepts exactly the fixed form, and what it accepts prints back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/date_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto t = stv::DateTime::parse(text);
  if (!t) return 0;
  if (!t->valid() || t->to_string() != text) __builtin_trap();
  if (stv::DateTime::from_seconds(t->to_seconds()) != *t) __builtin_trap();
  t->day_of_week();
  t->plus_seconds(86400.5);
  return 0;
}
