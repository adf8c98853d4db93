// Every stored key with its type and value, one per line, sorted by key. Keys and strings are escaped,
// so no stored byte can start a line of its own or reach the terminal as a control sequence.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/pref_store.hpp"

namespace scenario {

void list_prefs(const stv::PrefStore& store, std::ostream& out, const std::string& indent = "");
void list_prefs(std::vector<stv::PrefEntry> entries, std::ostream& out, const std::string& indent = "");

// The journal of balance changes, oldest first, one row a line with its number and frame: where the
// coins went. Texts are escaped as the keys are.
void list_journal(const std::vector<stv::JournalRow>& rows, std::ostream& out,
                  const std::string& indent = "");

}  // namespace scenario
