#include "platform/prefs/pref_rows.hpp"

#include <sqlite3.h>

#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "platform/prefs/private_file.hpp"

namespace stv {

namespace fs = std::filesystem;

namespace prefs_detail {

namespace {

constexpr size_t kMaxKeyInMessage = 64;

struct StmtFinalize {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

std::string column_string(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int bytes = sqlite3_column_bytes(st, col);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

const char* storage_name(int storage) {
  switch (storage) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

// The check also lists pages it could not read, with the error: only damage makes the file corrupt,
// a read that failed says nothing about it.
PrefFileContents::Status check_failure_status(std::string_view report) {
  constexpr std::string_view kCode = "error code=";
  for (size_t at = report.find(kCode); at != std::string_view::npos; at = report.find(kCode, at + 1)) {
    const int code = std::atoi(std::string(report.substr(at + kCode.size(), 12)).c_str());
    if (status_of_failure(code) != PrefFileContents::Status::Corrupt)
      return PrefFileContents::Status::Unavailable;
  }
  return PrefFileContents::Status::Corrupt;
}

class Reader {
 public:
  explicit Reader(sqlite3* db) : db_(db) {}

  PrefFileContents read() {
    if (!integrity_ok() || !layout_ok()) return std::move(out_);
    read_all_rows();
    return std::move(out_);
  }

 private:
  bool failed(int rc) {
    out_.status = status_of_failure(rc);
    out_.problem = sqlite3_errmsg(db_);
    return false;
  }
  bool prepare(const char* sql, Stmt& st) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    st.reset(raw);
    return rc == SQLITE_OK || failed(rc);
  }
  bool foreign(std::string why) {
    out_.status = PrefFileContents::Status::Foreign;
    out_.problem = std::move(why);
    return false;
  }

  bool integrity_ok() {
    Stmt st;
    if (!prepare("PRAGMA quick_check", st)) return false;
    int rc;
    bool first = true;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      const std::string line = column_string(st.get(), 0);
      if (!first || line != "ok") {
        out_.status = check_failure_status(line);
        out_.problem = "integrity check failed: " + line;
        return false;
      }
      first = false;
    }
    return rc == SQLITE_DONE || failed(rc);
  }

  bool layout_ok() {
    Stmt st;
    if (!prepare("PRAGMA user_version", st)) return false;
    if (const int rc = sqlite3_step(st.get()); rc != SQLITE_ROW) return failed(rc);
    const int version = sqlite3_column_int(st.get(), 0);

    // Other tables, views and indexes are someone's additions and are left alone; a trigger on the
    // table would run on our writes, so such a file is not ours to write.
    if (!prepare("SELECT type, name, tbl_name FROM sqlite_master", st)) return false;
    bool has_table = false, has_objects = false;
    std::string trigger;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      has_objects = true;
      const std::string type = column_string(st.get(), 0);
      if (type == "table" && column_string(st.get(), 1) == "prefs") has_table = true;
      if (type == "trigger" && column_string(st.get(), 2) == "prefs") trigger = column_string(st.get(), 1);
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (!has_objects && version == 0) {
      out_.status = PrefFileContents::Status::Fresh;
      return false;
    }
    const bool newer = version > kSchemaVersion;
    if (!newer && version != kSchemaVersion)
      return foreign("not a preference store (schema version " + std::to_string(version) + ")");
    if (!has_table) return foreign("no prefs table (schema version " + std::to_string(version) + ")");
    if (!columns_ok()) return false;
    if (!trigger.empty()) return foreign("trigger '" + one_line(trigger) + "' on the prefs table");
    if (newer) {
      // Read what we can; a newer game's save is never written by this one.
      out_.newer = true;
      foreign("written by a newer version of the game (schema version " + std::to_string(version) +
              ", this version reads " + std::to_string(kSchemaVersion) + ")");
    }
    return true;
  }

  bool columns_ok() {
    struct Column {
      const char* name;
      const char* type;
      int not_null;
      int primary_key;
    };
    constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    Stmt st;
    if (!prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", st)) return false;
    size_t column = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      const std::string name = column_string(st.get(), 0);
      if (column >= std::size(kColumns)) return foreign("unexpected column '" + one_line(name) + "'");
      const Column& want = kColumns[column];
      if (name != want.name || column_string(st.get(), 1) != want.type ||
          sqlite3_column_int(st.get(), 2) != want.not_null ||
          sqlite3_column_int(st.get(), 3) != want.primary_key)
        return foreign("column " + std::to_string(column + 1) + " is '" + one_line(name) +
                       "', not the expected '" + want.name + "'");
      ++column;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (column != std::size(kColumns)) return foreign("the prefs table has too few columns");
    return true;
  }

  void read_all_rows() {
    Stmt st;
    if (!prepare("SELECT rowid, key, type, value FROM prefs ORDER BY rowid", st)) return;
    std::unordered_set<std::string> seen;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = st.get();
      const long long rowid = sqlite3_column_int64(row, 0);
      const int key_storage = sqlite3_column_type(row, 1);
      auto drop = [&](std::string key, std::string reason) {
        out_.dropped.push_back({std::move(key), std::move(reason), rowid});
      };
      if (key_storage != SQLITE_TEXT) {
        drop("<row " + std::to_string(rowid) + ">", std::string("the key is ") + storage_name(key_storage));
        continue;
      }
      PrefEntry e;
      e.key = column_string(row, 1);
      if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) {
        drop(std::move(e.key), "no type number");
        continue;
      }
      const long long type = sqlite3_column_int64(row, 2);
      const int storage = sqlite3_column_type(row, 3);
      if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
        e.type = PrefType::Int;
        e.int_value = sqlite3_column_int64(row, 3);
        if (e.int_value < INT_MIN || e.int_value > INT_MAX) {
          drop(std::move(e.key), "integer " + std::to_string(e.int_value) + " out of range");
          continue;
        }
      } else if (type == static_cast<int>(PrefType::Float) &&
                 (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
        e.type = PrefType::Float;
        // SQLite stores a NaN as NULL.
        e.float_value =
            storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(row, 3);
      } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
        e.type = PrefType::String;
        e.string_value = column_string(row, 3);
      } else if (type < 0 || type > static_cast<int>(PrefType::String)) {
        drop(std::move(e.key), "unknown type " + std::to_string(type));
        continue;
      } else {
        drop(std::move(e.key),
             std::string("type ") + std::to_string(type) + " holding " + storage_name(storage));
        continue;
      }
      if (!seen.insert(e.key).second) {
        drop(std::move(e.key), "a second row for the key");
        continue;
      }
      out_.entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) failed(rc);
  }

  sqlite3* db_;
  PrefFileContents out_;
};

}  // namespace

PrefFileContents read_rows(sqlite3* db) {
  return Reader(db).read();
}

PrefFileContents::Status status_of_failure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return PrefFileContents::Status::Corrupt;
    default:
      return PrefFileContents::Status::Unavailable;
  }
}

std::string one_line(std::string_view text) {
  constexpr size_t kMaxLength = 240;
  std::string out;
  for (char c : text) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    if (!control) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
    if (out.size() >= kMaxLength) return out + "...";
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string key_for_message(std::string_view key) {
  if (key.size() <= kMaxKeyInMessage) return "'" + one_line(key) + "'";
  return "'" + one_line(key.substr(0, kMaxKeyInMessage)) + "...'";
}

}  // namespace prefs_detail

namespace {

// SQLite reads URI file names; everything but plain path characters is percent-encoded.
std::string file_uri(const fs::path& file, std::string_view query) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  std::string out = "file:";
  for (unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  out += '?';
  out += query;
  return out;
}

PrefFileContents read_with(const fs::path& file, std::string_view query) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file_uri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  PrefFileContents out;
  if (rc != SQLITE_OK) {
    out.status = prefs_detail::status_of_failure(rc);
    out.problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  } else {
    sqlite3_busy_timeout(db, 1000);
    out = prefs_detail::read_rows(db);
  }
  sqlite3_close_v2(db);
  return out;
}

// A reader of a store with a write-ahead log writes beside it: it marks its place in the -shm index
// (rebuilding it after a kill) and deletes a log it finds empty when it closes. So the log and the file
// are read from a private copy; the log is copied first, so a checkpoint between the two copies only
// puts into the file pages the copied log holds anyway.
PrefFileContents read_copy(const fs::path& file, const fs::path& wal) {
  PrefFileContents out;
  std::string folder = (fs::temp_directory_path() / "stv-prefs-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = std::string("cannot make a private copy to read: ") + std::strerror(errno);
    return out;
  }
  const fs::path copy = fs::path(folder) / "prefs.db";
  fs::path copy_wal = copy;
  copy_wal += "-wal";
  std::string problem;
  if (copy_private_file(wal, copy_wal, problem) && copy_private_file(file, copy, problem)) {
    out = read_with(copy, "mode=ro");
  } else {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = problem;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return out;
}

}  // namespace

PrefFileContents read_pref_file(const fs::path& file) {
  PrefFileContents out;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = ec.message();
    return out;
  }
  if (!fs::exists(status)) {
    out.status = PrefFileContents::Status::Missing;
    out.problem = "no such file";
    return out;
  }
  if (!fs::is_regular_file(status)) {
    out.status = PrefFileContents::Status::Unavailable;
    out.problem = "not a regular file";
    return out;
  }
  // With no log there is nothing to replay and no writer at work (a writer keeps its log), so the file
  // alone is the whole store and is read as one that cannot change.
  fs::path wal = file;
  wal += "-wal";
  if (!exists(fs::symlink_status(wal, ec))) return read_with(file, "mode=ro&immutable=1");
  return read_copy(file, wal);
}

const char* to_string(PrefFileContents::Status status) {
  switch (status) {
    case PrefFileContents::Status::Ok:
      return "ok";
    case PrefFileContents::Status::Fresh:
      return "empty";
    case PrefFileContents::Status::Missing:
      return "missing";
    case PrefFileContents::Status::Unavailable:
      return "unreadable";
    case PrefFileContents::Status::Corrupt:
      return "corrupt";
    case PrefFileContents::Status::Foreign:
      return "not ours to write";
  }
  return "?";
}

}  // namespace stv
