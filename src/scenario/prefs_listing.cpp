/*
 * Writes stored values and journal rows as text, one line each, for people to read.
 */
#include "scenario/prefs_listing.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/engine/echo.hpp"

namespace scenario {

using stv::escaped;

namespace {

// An empty key is quoted so that it stays visible. The casts matter where char is signed: bytes
// from 0x80 up would otherwise be negative and fail the comparison with 0x7f.
bool needs_quotes(std::string_view key) {
  return key.empty() || std::any_of(key.begin(), key.end(), [](char c) {
           return c == ' ' || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
                  static_cast<unsigned char>(c) >= 0x7f;
         });
}

}  // namespace

// Takes the entries by value because it sorts them; the caller's list keeps its order.
void list_prefs(std::vector<stv::PrefEntry> entries, std::ostream& out, const std::string& indent) {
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
        // %g keeps six significant digits, so 1234567 shows as 1.23457e+06.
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

// Prints the rows in the order given, without sorting, so the caller must pass them oldest first.
void list_journal(const std::vector<stv::JournalRow>& rows, std::ostream& out, const std::string& indent) {
  if (rows.empty()) out << indent << "(no balance changes journaled)\n";
  for (const stv::JournalRow& r : rows)
    out << indent << "#" << r.seq << " frame " << r.frame << ": " << escaped(stv::describe(r)) << "\n";
}

void list_prefs(const stv::PrefStore& store, std::ostream& out, const std::string& indent) {
  list_prefs(store.entries(), out, indent);
}

}  // namespace scenario
