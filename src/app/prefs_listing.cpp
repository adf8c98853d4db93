#include "app/prefs_listing.hpp"

#include <cstdio>

namespace scenario {

void list_prefs(const stv::PrefStore& store, std::ostream& out, const std::string& indent) {
  const auto entries = store.entries();
  if (entries.empty()) out << indent << "(nothing stored)\n";
  for (const stv::PrefEntry& e : entries) {
    out << indent << e.key << " ";
    switch (e.type) {
      case stv::PrefType::Int:
        out << "int " << e.int_value;
        break;
      case stv::PrefType::Float: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", e.float_value);
        out << "float " << buf;
        break;
      }
      case stv::PrefType::String:
        out << "string \"" << e.string_value << "\"";
        break;
    }
    out << "\n";
  }
}

}  // namespace scenario
