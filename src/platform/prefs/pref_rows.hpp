// Reading the rows of an open store connection; shared by the store and the read-only listing.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/pref_file.hpp"

struct sqlite3;

namespace stv::prefs_detail {

// The version of the table layout this build reads and writes.
constexpr int kSchemaVersion = 1;

// Checks the file's integrity and layout and reads every row.
PrefFileContents read_rows(sqlite3* db);

// The status an SQLite result code means for the file: damage, or a passing condition.
PrefFileContents::Status status_of_failure(int rc);

// Log entries are single lines: integrity reports span several and keys may hold control bytes.
std::string one_line(std::string_view text);
std::string key_for_message(std::string_view key);

}  // namespace stv::prefs_detail
