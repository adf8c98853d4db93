// Local date-times, stored as the one fixed text form "YYYY-MM-DD HH:MM:SS" and parsed back strictly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stv {

struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // 0001-01-01 00:00:00, the smallest date-time.
  static constexpr DateTime min() { return {}; }
  // 9999-12-31 23:59:59, the largest.
  static constexpr DateTime max() { return {9999, 12, 31, 23, 59, 59}; }
  // Strict: exactly "YYYY-MM-DD HH:MM:SS", digits only, a real calendar date, year 1..9999.
  static std::optional<DateTime> parse(std::string_view text);
  // Out of range values clamp to min() or max().
  static DateTime from_seconds(int64_t seconds_since_min);
  // A real calendar date-time between min() and max().
  bool valid() const;

  std::string to_string() const;
  int64_t to_seconds() const;  // seconds since 0001-01-01 00:00:00
  // Whole seconds later (rounded down), clamped to min()..max(); NaN changes nothing.
  DateTime plus_seconds(double seconds) const;
  int day_of_week() const;  // 0 Sunday .. 6 Saturday

  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.to_seconds() <=> b.to_seconds(); }
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.to_seconds() == b.to_seconds(); }
};

// Seconds from a to b (negative when b is earlier).
inline double seconds_between(const DateTime& a, const DateTime& b) {
  return static_cast<double>(b.to_seconds() - a.to_seconds());
}

}  // namespace stv
