/*
 * Prints stored preferences as sorted text lines, with keys and strings made printable. Both
 * `list_prefs` overloads end in the one taking a vector, which sends text through `escaped`; that
 * walks the bytes one UTF-8 sequence at a time, as measured by `utf8_length`.
 */
#include "app/prefs_listing.hpp"

#include <algorithm>
#include <cstdio>

namespace scenario {

namespace {

// Length of the UTF-8 sequence starting at `i`, 0 when it is not one; `code` gets its code point.
size_t utf8_length(std::string_view s, size_t i, unsigned& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // The lead byte is read before any length check, so `i` must lie inside `s`.
  const unsigned lead = byte(i);
  size_t n = lead < 0x80             ? 1
             : (lead & 0xe0) == 0xc0 ? 2
             : (lead & 0xf0) == 0xe0 ? 3
             : (lead & 0xf8) == 0xf0 ? 4
                                     : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // The mask strips the length bits from the lead byte. For C3 A9, n is 2, C3 & 1F gives 3, and (3
  // << 6) | 29 gives E9.
  code = n == 1 ? lead : lead & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3f);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // below 0x80, so this overlong form is refused, as are surrogates.
  constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return n;
}

// A key printed bare skips `escaped`, so this must catch every byte that would be changed there;
// non-ASCII keys are quoted too.
bool needs_quotes(std::string_view key) {
  return key.empty() || std::any_of(key.begin(), key.end(), [](char c) {
           return c == ' ' || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
                  static_cast<unsigned char>(c) >= 0x7f;
         });
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char hex[12];
  for (size_t i = 0; i < text.size();) {
    unsigned code = 0;
    const size_t n = utf8_length(text, i, code);
    if (n == 0) {
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
      out += hex;
      // Only one byte is skipped, so a valid sequence right after a bad byte is still recognised.
      ++i;
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) {
      // C0 and C1 controls, DEL: a terminal acts on these.
      std::snprintf(hex, sizeof hex, "\\u%04x", code);
      out += hex;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

void list_prefs(std::vector<stv::PrefEntry> entries, std::ostream& out, const std::string& indent) {
  // `entries` is a copy, so sorting leaves the caller's order alone.
  std::sort(entries.begin(), entries.end(),
            [](const stv::PrefEntry& a, const stv::PrefEntry& b) { return a.key < b.key; });
  if (entries.empty()) out << indent << "(nothing stored)\n";
  for (const stv::PrefEntry& e : entries) {
    out << indent << (needs_quotes(e.key) ? "\"" + escaped(e.key) + "\"" : e.key) << " ";
    switch (e.type) {
      case stv::PrefType::Int:
        out << "int " << e.int_value;
        break;
      case stv::PrefType::Float: {
        char buf[32];
        // %g keeps six significant digits: 1234567 prints as 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", e.float_value);
        out << "float " << buf;
        break;
      }
      case stv::PrefType::String:
        out << "string \"" << escaped(e.string_value) << "\"";
        break;
    }
    out << "\n";
  }
}

void list_prefs(const stv::PrefStore& store, std::ostream& out, const std::string& indent) {
  list_prefs(store.entries(), out, indent);
}

}  // namespace scenario
