/*
 * Cuts one script line into words and turns single words into numbers or seconds. split_line
 * reports a bad line by throwing SyntaxError with the column at fault, while the parse functions
 * return nullopt and leave the wording of the message to their caller. parse_number and
 * parse_duration both measure their digits with number_length, so they agree on what a number
 * looks like. Columns count from 1 while string offsets count from 0, hence the + 1 wherever an
 * offset becomes a column.
 */
#include "scenario/script_lexer.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace scenario {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Digits, then optionally a dot and more digits; returns the length taken (0: not a number here).
size_t number_length(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_digit(s[i])) ++i;
  if (i == 0) return 0;
  if (i < s.size() && s[i] == '.') {
    size_t j = i + 1;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j == i + 1) return 0;  // "1." is not a number
    i = j;
  }
  return i;
}

}  // namespace

std::vector<Token> split_line(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    const int column = static_cast<int>(i) + 1;
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (c == '#') break;
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
    // signed and being taken for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw SyntaxError(column, "control character in the line");
    Token t{"", column, column, c == '"'};
    if (t.quoted) {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\') {
          if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            t.text += line[i + 1];
            i += 2;
            continue;
          }
          throw SyntaxError(static_cast<int>(i) + 1, "only \\\" and \\\\ may follow a backslash in quotes");
        }
        if (static_cast<unsigned char>(q) < 0x20 && q != '\t')
          throw SyntaxError(static_cast<int>(i) + 1, "control character in quotes");
        t.text += q;
        ++i;
      }
      if (!closed) throw SyntaxError(column, "unterminated quote");
      // Without this check `"a"b` would quietly become two words.
      if (i < line.size() && !is_blank(line[i]) && line[i] != '#')
        throw SyntaxError(static_cast<int>(i) + 1, "expected a blank after the closing quote");
    } else {
      while (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
        if (line[i] == '"') throw SyntaxError(static_cast<int>(i) + 1, "a quote inside a word");
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7f)
          throw SyntaxError(static_cast<int>(i) + 1, "control character in the line");
        t.text += line[i++];
      }
    }
    // For a quoted word the span includes both quotes: `"ab"` at column 1 has end_column 5.
    t.end_column = static_cast<int>(i) + 1;
    out.push_back(std::move(t));
  }
  return out;
}

std::optional<double> parse_number(std::string_view text) {
  std::string_view s = text;
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  if (s.empty() || number_length(s) != s.size()) return std::nullopt;
  // The copy gives strtod the terminating zero a string_view may lack.
  double v = std::strtod(std::string(s).c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

std::optional<long long> parse_integer(std::string_view text) {
  std::string_view s = text;
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  // Ten digits give at most 9999999999, so v cannot overflow before the range check below.
  if (s.empty() || s.size() > 10) return std::nullopt;
  long long v = 0;
  for (char c : s) {
    if (!is_digit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  // The range joins signed and unsigned 32-bit, -2147483648 to 4294967295; a caller that needs an
  // int must narrow it.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max())
    return std::nullopt;
  return v;
}

std::optional<double> parse_duration(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double total = 0;
  while (!text.empty()) {
    size_t n = number_length(text);
    if (n == 0) return std::nullopt;
    double amount = std::strtod(std::string(text.substr(0, n)).c_str(), nullptr);
    text.remove_prefix(n);
    double unit;
    // Must come before the single letters, or 5ms would read as five minutes and a stray s.
    if (text.substr(0, 2) == "ms") {
      unit = 0.001;
      text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == 's' || text[0] == 'm' || text[0] == 'h' || text[0] == 'd')) {
      unit = text[0] == 's' ? 1 : text[0] == 'm' ? 60 : text[0] == 'h' ? 3600 : 86400;
      text.remove_prefix(1);
    } else {
      return std::nullopt;
    }
    // 1h30m adds 3600 and 30 * 60, giving 5400. Units may come in any order and may repeat.
    total += amount * unit;
  }
  if (!std::isfinite(total)) return std::nullopt;
  return total;
}

std::string format_seconds(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%gs", seconds);
  return buf;
}

}  // namespace scenario
