// Every stored key with its type and value, one per line, sorted by key.
#pragma once

#include <ostream>
#include <string>

#include "platform/prefs/pref_store.hpp"

namespace scenario {

void list_prefs(const stv::PrefStore& store, std::ostream& out, const std::string& indent = "");

}  // namespace scenario
