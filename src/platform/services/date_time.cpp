/*
 * Converts between calendar fields and a count of seconds since 0001-01-01 00:00:00. Parsing
 * checks the text's shape, then the calendar, while arithmetic goes to seconds, is clamped to the
 * supported range and comes back to fields. The two day conversions are inverses and count years
 * from 1 March, so a leap day falls at the end of a year.
 */
#include "platform/services/date_time.hpp"

#include <cmath>
#include <cstdio>

namespace stv {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool is_leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, since it indexes the table.
int days_in_month(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 in the proleptic Gregorian calendar (after H. Hinnant's days_from_civil).
constexpr int64_t days_from_civil(int y, int m, int d) {
  // January and February belong to the year that began the previous March. For 0001-01-01 this
  // gives y = 0, doy = 306 and doe = 306, so the result is day 0.
  y -= m <= 2;
  const int64_t era = y / 400;  // y >= 0 here
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0000-03-01 is day -306 from 0001-01-01
}

void civil_from_days(int64_t days, int& y, int& m, int& d) {
  const int64_t z = days + 306;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, doe = 146096, the
  // final term keeps the result at 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The digits of text[pos, pos + n) as a number, or -1 if any is not a digit.
int digits(std::string_view text, size_t pos, size_t n) {
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

constexpr int64_t kMaxSeconds = days_from_civil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

}  // namespace

bool DateTime::valid() const {
  // The month test must come before days_in_month, which relies on it.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
         second >= 0 && second < 60;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  // The length test above keeps these reads in bounds. A non-digit yields -1, which valid()
  // refuses in every field.
  DateTime t{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
             digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)};
  if (!t.valid()) return std::nullopt;
  return t;
}

DateTime DateTime::from_seconds(int64_t s) {
  // Clamping first keeps the day count and the remainder non-negative for the divisions below.
  s = s < 0 ? 0 : (s > kMaxSeconds ? kMaxSeconds : s);
  DateTime t;
  civil_from_days(s / kSecondsPerDay, t.year, t.month, t.day);
  const int64_t rest = s % kSecondsPerDay;
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string DateTime::to_string() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

int64_t DateTime::to_seconds() const {
  return days_from_civil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::plus_seconds(double seconds) const {
  // NaN fails both range comparisons below and would reach the integer conversion.
  if (std::isnan(seconds)) return *this;
  // Compared as doubles first: a huge offset must not overflow the conversion to int64.
  const double target = std::floor(static_cast<double>(to_seconds()) + seconds);
  if (target <= 0) return min();
  if (target >= static_cast<double>(kMaxSeconds)) return max();
  return from_seconds(static_cast<int64_t>(target));
}

int DateTime::day_of_week() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((days_from_civil(year, month, day) + 1) % 7);
}

}  // namespace stv
