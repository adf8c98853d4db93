/*
 * Tests the date and time value type: strict parsing of one fixed text form, conversion to and
 * from seconds counted from 0001-01-01, arithmetic that stays within years 1 to 9999, and the day
 * of the week. Most checks go through parse and to_string, so a fault in either shows up across
 * the tests.
 */
#include "platform/services/date_time.hpp"

#include <gtest/gtest.h>

#include <limits>

using stv::DateTime;

namespace {

TEST(DateTimeParse, AcceptsExactlyTheFixedFormOfRealDates) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"0001-01-01 00:00:00", true},   {"2024-02-29 12:30:45", true},
      {"2000-02-29 00:00:00", true},  // divisible by 400
      {"9999-12-31 23:59:59", true},   {"2026-04-30 08:05:09", true},
      {"2023-02-29 00:00:00", false},  // not a leap year
      {"1900-02-29 00:00:00", false},  // century, not by 400
      {"2026-04-31 00:00:00", false},  {"2026-13-01 00:00:00", false},
      {"2026-00-10 00:00:00", false},  {"2026-01-00 00:00:00", false},
      {"0000-01-01 00:00:00", false},  {"2026-01-01 24:00:00", false},
      {"2026-01-01 23:60:00", false},  {"2026-01-01 23:59:60", false},
      {"2026-1-01 00:00:00", false},   {"2026-01-01 0:00:00", false},
      {"2026-01-01 00:00:00 ", false}, {" 2026-01-01 00:00:00", false},
      {"2026-01-01T00:00:00", false},  {"2026/01/01 00:00:00", false},
      {"2026-01-01 00.00.00", false},  {"2026-0a-01 00:00:00", false},
      {"2026-01-01 00:00:+1", false},  {"20x6-01-01 00:00:00", false},
      {"abcd-ef-gh ij:kl:mn", false},  {"", false},
      {"2026-01-01", false},           {"2026-01-01 00:00:00.5", false},
      {"1/1/2026 12:00:00 PM", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = DateTime::parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (c.ok) {
      // Formatting must give back the same text, which also checks the zero padding.
      EXPECT_EQ(parsed->to_string(), c.text);
    }
  }
  // A zero byte stands where the space belongs. The literal is split because "\0" followed
  // directly by "00" would be read as one octal escape, and the explicit length 19 keeps the text
  // from ending at the zero byte.
  EXPECT_FALSE(
      DateTime::parse(std::string_view("2026-01-01\0"
                                       "00:00:00",
                                       19)));
}

TEST(DateTimeSeconds, RoundTripsAcrossTheWholeRange) {
  for (const char* text :
       {"0001-01-01 00:00:00", "0001-03-01 00:00:01", "1600-02-29 23:59:59", "1970-01-01 00:00:00",
        "2024-02-29 12:00:00", "2024-12-31 23:59:59", "9999-12-31 23:59:59"}) {
    SCOPED_TRACE(text);
    const DateTime t = *DateTime::parse(text);
    EXPECT_EQ(DateTime::from_seconds(t.to_seconds()).to_string(), text);
  }
  EXPECT_EQ(DateTime::min().to_seconds(), 0);
  // 1970-01-01 lies 719162 days after 0001-01-01.
  EXPECT_EQ(DateTime::parse("1970-01-01 00:00:00")->to_seconds(), 719162LL * 86400);
  // Consecutive seconds stay consecutive over a leap day and a year end.
  const DateTime leap = *DateTime::parse("2024-02-28 23:59:59");
  EXPECT_EQ(leap.plus_seconds(1).to_string(), "2024-02-29 00:00:00");
  // 86401 s is a day and a second: 29 February 23:59:59, then 1 March.
  EXPECT_EQ(leap.plus_seconds(86401).to_string(), "2024-03-01 00:00:00");
  // The fraction is dropped, not rounded: 1.9 s counts as 1 s, where rounding to 2 would give
  // 00:00:01.
  EXPECT_EQ(DateTime::parse("2025-12-31 23:59:59")->plus_seconds(1.9).to_string(), "2026-01-01 00:00:00");
}

TEST(DateTimeSeconds, OutOfRangeClampsInsteadOfWrapping) {
  EXPECT_EQ(DateTime::from_seconds(-5), DateTime::min());
  EXPECT_EQ(DateTime::from_seconds(std::numeric_limits<int64_t>::max()), DateTime::max());
  const DateTime t = *DateTime::parse("2026-01-01 12:00:00");
  EXPECT_EQ(t.plus_seconds(-1e300), DateTime::min());
  EXPECT_EQ(t.plus_seconds(1e300), DateTime::max());
  // Not a number has no direction to clamp in, so the time stays unchanged.
  EXPECT_EQ(t.plus_seconds(std::numeric_limits<double>::quiet_NaN()), t);
  // The difference is signed, second argument minus first.
  EXPECT_EQ(stv::seconds_between(t, t.plus_seconds(-90)), -90);
}

TEST(DateTimeWeek, DayOfWeekFromSundayZero) {
  // The first row fixes day 0 as a Monday, so the weekday is (days + 1) modulo 7. For 1970-01-01,
  // 719162 + 1 leaves 4, a Thursday. The time of day has no influence, as the 23:59:59 row shows.
  const std::pair<const char*, int> cases[] = {
      {"0001-01-01 00:00:00", 1},  // Monday
      {"1970-01-01 00:00:00", 4},  // Thursday
      {"2000-02-29 00:00:00", 2},  // Tuesday
      {"2024-02-29 23:59:59", 4},  // Thursday
      {"2026-01-01 12:00:00", 4},  // Thursday
      {"2026-01-04 00:00:00", 0},  // Sunday
      {"2026-01-10 00:00:00", 6},  // Saturday
      {"9999-12-31 00:00:00", 5},  // Friday
  };
  for (auto [text, dow] : cases) EXPECT_EQ(DateTime::parse(text)->day_of_week(), dow) << text;
}

}  // namespace
