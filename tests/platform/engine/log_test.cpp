/*
 * Checks a bounded log that drops its oldest lines but never renumbers the rest. A line's number
 * counts every line written before it, so numbers stay valid as positions across eviction,
 * clearing and capacity changes. The tests write short numbered texts and look them up by number.
 */
#include "platform/engine/log.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(LogRing, KeepsTheNewestLinesAndNumbersThemFromTheFirstEverWritten) {
  stv::Log log;
  std::vector<std::string> sunk;
  log.set_sink([&](const stv::LogLine& l) { sunk.push_back(l.text); });
  log.set_capacity(3);
  for (int i = 0; i < 5; ++i) log.plain("line " + std::to_string(i));

  EXPECT_EQ(sunk.size(), 5u);  // the sink sees every line, kept or not
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().front().text, "line 2");
  EXPECT_EQ(log.written(), 5u);
  EXPECT_EQ(log.first_kept(), 2u);

  struct Case {
    size_t number;
    const char* text;  // null: not kept
  };
  // Five lines in a ring of three leave numbers 2 to 4. Number 5 is the next to be written, so it
  // has no line yet.
  const Case cases[] = {{0, nullptr}, {1, nullptr}, {2, "line 2"}, {4, "line 4"}, {5, nullptr}};
  for (const Case& c : cases) {
    const stv::LogLine* l = log.line(c.number);
    if (c.text) {
      ASSERT_NE(l, nullptr) << c.number;
      EXPECT_EQ(l->text, c.text);
    } else {
      EXPECT_EQ(l, nullptr) << c.number;
    }
  }
  // Counting from a number before the oldest kept line counts what is kept.
  EXPECT_EQ(log.count("line"), 3);
  EXPECT_EQ(log.count("line", 4), 1);
  EXPECT_EQ(log.count("line", 9), 0);
}

TEST(LogRing, ClearAndASmallerCapacityKeepTheNumbering) {
  stv::Log log;
  for (int i = 0; i < 4; ++i) log.error("e" + std::to_string(i));
  log.set_capacity(2);
  EXPECT_EQ(log.first_kept(), 2u);
  EXPECT_EQ(log.line(3)->text, "e3");
  log.clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(log.written(), 4u);
  log.plain("after");
  // Four lines were written before the clear, so this one is number 4, not 0.
  EXPECT_EQ(log.line(4)->text, "after");
  log.set_capacity(0);  // at least one line stays
  EXPECT_EQ(log.capacity(), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
