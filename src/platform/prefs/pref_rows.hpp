// Reading the rows of an open store connection; shared by the store and the read-only listing.
#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "platform/prefs/pref_file.hpp"
#include "platform/prefs/pref_pages.hpp"

struct sqlite3;

namespace stv::prefs_detail {

// The version of the table layout this build reads and writes.
constexpr int kSchemaVersion = 1;

// Checks the file's integrity and layout and reads every row.
PrefFileContents read_rows(sqlite3* db);
// For a file SQLite calls damaged: checks the layout and reads every row that can still be read, the
// table scanned past the pages it cannot read and the rows the key index names looked up one by one.
// Each row that cannot be read is in `dropped`, named by the index where it can.
// `loose`: the rows read straight from the file's leaf pages, for rows the table's tree cannot lead to.
PrefFileContents read_rows_past_damage(sqlite3* db, const std::vector<LooseRow>& loose);

// The status an SQLite result code means for the file: damage, or a passing condition.
PrefFileContents::Status status_of_failure(int rc);

// Log entries are single lines: integrity reports span several and keys may hold control bytes.
std::string one_line(std::string_view text);
std::string key_for_message(std::string_view key);

}  // namespace stv::prefs_detail
