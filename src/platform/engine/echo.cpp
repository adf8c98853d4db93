/*
 * Turns arbitrary bytes into text that can be shown in a message. One loop decodes the input a
 * character at a time, copies printable UTF-8 and escapes the rest; the public functions differ in
 * their quoting, their limit and the note added after a cut. They find out about a cut by
 * comparing the number of input bytes taken with the input's size.
 */
#include "platform/engine/echo.hpp"

#include <cstdio>

namespace stv {

namespace {

// Length of the UTF-8 sequence starting at `i`, 0 when it is not one; `code` gets its code point.
size_t utf8_length(std::string_view s, size_t i, unsigned& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned lead = byte(i);
  size_t n = lead < 0x80             ? 1
             : (lead & 0xe0) == 0xc0 ? 2
             : (lead & 0xf0) == 0xe0 ? 3
             : (lead & 0xf8) == 0xf0 ? 4
                                     : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // The shift keeps the payload bits of the lead byte. For e2 82 ac, n is 3 and the mask 0x0f
  // gives 2; the next bytes make it 0x82 and then 0x20ac.
  code = n == 1 ? lead : lead & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3f);
  }
  // Indexed by length, this refuses forms longer than needed: c0 80 decodes to 0, below the 0x80
  // that two bytes must reach. Surrogates and values above 0x10ffff are refused too.
  constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

// Escapes up to `limit` bytes of `text` into `out`; returns how many bytes it took.
size_t escape_into(std::string& out, std::string_view text, size_t limit, bool quotes) {
  char hex[12];
  size_t i = 0;
  while (i < text.size()) {
    unsigned code = 0;
    const size_t n = utf8_length(text, i, code);
    // The limit counts input bytes, not output: 120 control bytes may become 720 characters. A
    // byte that is not UTF-8 counts as one.
    if (i + (n == 0 ? 1 : n) > limit) break;
    if (n == 0) {
      // Without the cast a negative char would be widened and print as ffffffff before the cut.
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
      out += hex;
      ++i;
      continue;
    }
    if (quotes && (code == '"' || code == '\\')) {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) {
      std::snprintf(hex, sizeof hex, "\\u%04x", code);
      out += hex;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return i;
}

std::string cut_note(size_t size) {
  return "... (" + std::to_string(size) + " bytes)";
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  escape_into(out, text, text.size(), true);
  return out;
}

std::string echoed(std::string_view text, size_t limit) {
  std::string out;
  if (escape_into(out, text, limit, true) < text.size()) out += cut_note(text.size());
  return out;
}

std::string quoted(std::string_view text, size_t limit) {
  std::string out = "\"";
  // The closing quote goes before the note, so the note cannot be taken for part of the value.
  const size_t taken = escape_into(out, text, limit, true);
  out += '"';
  if (taken < text.size()) out += cut_note(text.size());
  return out;
}

std::string printable_line(std::string_view text, size_t limit) {
  std::string out;
  if (escape_into(out, text, limit, false) < text.size()) out += cut_note(text.size());
  return out;
}

}  // namespace stv
