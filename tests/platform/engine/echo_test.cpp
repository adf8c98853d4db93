#include "platform/engine/echo.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Echo, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain text, ünïcødé ✓ 🚗", "plain text, ünïcødé ✓ 🚗"},
      {"quote \" and backslash \\", "quote \\\" and backslash \\\\"},
      {"tab\tcr\rnl\n", "tab\\tcr\\rnl\\n"},
      {std::string("nul\0del\x7f", 8), "nul\\u0000del\\u007f"},
      {"\x1b[2J esc, \x07 bel, \xc2\x9b csi", "\\u001b[2J esc, \\u0007 bel, \\u009b csi"},
      {"\xc0\xaf overlong, \xed\xa0\x80 surrogate, \xe2\x9c cut",
       "\\xc0\\xaf overlong, \\xed\\xa0\\x80 surrogate, \\xe2\\x9c cut"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stv::escaped(c.text), c.shown);
    EXPECT_EQ(stv::quoted(c.text), "\"" + c.shown + "\"");
  }
}

// A value of any size gives a message of bounded size that still says how big the value was, and is never
// cut inside a character or an escape.
TEST(Echo, LongValuesAreCutWithTheirSizeNoted) {
  const std::string huge(20 * 1024 * 1024, 'n');
  const std::string q = stv::quoted(huge);
  EXPECT_EQ(q, "\"" + std::string(stv::kEchoLimit, 'n') + "\"... (20971520 bytes)");
  EXPECT_EQ(stv::echoed(huge, 3), "nnn... (20971520 bytes)");
  EXPECT_EQ(stv::echoed("abc", 3), "abc");
  struct Case {
    std::string text;
    size_t limit;
    std::string shown;
  };
  const Case cases[] = {
      {"ab✓cd", 3, "ab... (7 bytes)"},  // the check mark's three bytes would pass the limit
      {"ab✓cd", 5, "ab✓... (7 bytes)"},
      {"a\x1b"
       "bc",
       2, "a\\u001b... (4 bytes)"},
      {"a\xff"
       "bc",
       1, "a... (4 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(stv::echoed(c.text, c.limit), c.shown) << c.text;
}

// The last guard before a terminal keeps a message's own quotes and escapes readable.
TEST(Echo, APrintableLineEscapesOnlyWhatATerminalWouldActOn) {
  EXPECT_EQ(stv::printable_line("levels.json: /jump/0: \"a\\u0007\" \x07\x1b[1m"),
            "levels.json: /jump/0: \"a\\u0007\" \\u0007\\u001b[1m");
  EXPECT_EQ(stv::printable_line(std::string(50, 'x'), 10), std::string(10, 'x') + "... (50 bytes)");
}

}  // namespace
