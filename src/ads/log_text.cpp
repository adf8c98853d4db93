/*
 * Copies the text in one pass and puts arguments in at places of one digit, so an inserted
 * argument is not itself searched for places.
 */
#include "ads/log_text.hpp"

#include <vector>

std::string fill_places(std::string_view text, std::initializer_list<std::string> args) {
  const std::vector<std::string> values(args);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
        text[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(text[i + 1] - '0');
      // A place without an argument stays as written: "{2}" with two arguments.
      if (n < values.size()) {
        out += values[n];
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
