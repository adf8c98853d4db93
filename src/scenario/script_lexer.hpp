// The lexical layer of scenario scripts: words of a line, numbers and durations.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// A problem at a column of the line being read (1 = the first character).
class SyntaxError : public std::runtime_error {
 public:
  SyntaxError(int column, const std::string& message) : std::runtime_error(message), column(column) {}
  int column;
};

struct Token {
  std::string text;
  int column;      // of its first character
  int end_column;  // just past its last character
  bool quoted;
};

// Blanks separate words; a double-quoted word may hold blanks, \" and \\; '#' outside quotes starts
// a comment. Throws SyntaxError.
std::vector<Token> split_line(std::string_view line);

// Numbers use a dot as decimal separator: 12, -3, 0.5. Nothing else (no exponent, no "+", no ",").
std::optional<double> parse_number(std::string_view text);
// Whole numbers that fit 32 bits.
std::optional<long long> parse_integer(std::string_view text);
// One or more parts of a number and a unit (ms, s, m, h, d): 2s, 1.5m, 1h30m. Seconds.
std::optional<double> parse_duration(std::string_view text);
// The longest run of frames a line may ask for (wait, wait-until max, advert delays), and the longest
// step of the device clock (clock advance, which runs no frames).
constexpr double kMaxRunSeconds = 30 * 86400.0;
constexpr double kMaxClockStepSeconds = 3660 * 86400.0;
// The latest frame an `at` line may name: 30 days at 60 frames per second.
constexpr long kMaxAtFrame = 30L * 86400 * 60;
// "1.5s", "90s" for messages.
std::string format_seconds(double seconds);

}  // namespace scenario
