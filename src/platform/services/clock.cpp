#include "platform/services/clock.hpp"

#include <ctime>

namespace stv {

DateTime system_local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (!localtime_r(&now, &tm)) return DateTime::min();
  // tm_sec reaches 60 on a leap second, which DateTime does not hold.
  DateTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
             tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
  return t.valid() ? t : DateTime::min();
}

}  // namespace stv
