#include "platform/prefs/pref_rows.hpp"

#include "platform/prefs/pref_journal.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace stv {

namespace fs = std::filesystem;

namespace prefs_detail {

namespace {

// In bytes, not characters; key_for_message cuts longer keys at this length.
constexpr size_t kMaxKeyInMessage = 64;

struct StmtFinalize {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// The text must be fetched before its length: sqlite3_column_text may convert the value to UTF-8,
// and sqlite3_column_bytes then counts that form. Passing the length keeps zero bytes inside the
// text. A NULL column comes back as an empty string, so callers that must tell the two apart look
// at the column type first.
std::string column_string(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int bytes = sqlite3_column_bytes(st, col);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// The wording completes the messages of read_all_rows, such as "type 0 holding text" or "the key
// is a blob".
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
  // Twelve characters hold any int with its sign, and atoi stops at the first character that is no
  // digit. A report with "error code=10" (an I/O error) gives Unavailable at once; one with only
  // "error code=11" (corrupt), or with no code, falls through to Corrupt.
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
    out_.journal = read_journal(db_);
    return std::move(out_);
  }

  PrefFileContents read_past_damage(const std::vector<LooseRow>& loose) {
    for (const LooseRow& row : loose) loose_.emplace(row.rowid, &row);
    if (!layout_ok()) return std::move(out_);
    read_rows_past_damage();
    out_.journal = read_journal(db_);
    return std::move(out_);
  }

 private:
  bool failed(int rc) {
    out_.problem = sqlite3_errmsg(db_);
    // SQLite has no code of its own for a header field that no version of it writes.
    out_.status =
        out_.problem == "unsupported file format" ? PrefFileContents::Status::Corrupt : status_of_failure(rc);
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
    // The full check, not the quick one: it also finds a key index that no longer matches the table,
    // which would let an upsert add a second row for a key.
    if (!prepare("PRAGMA integrity_check", st)) return false;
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
    // Both conditions count: a file with no objects but a version number set has been used by some
    // program, so it is not Fresh and falls through to the Foreign cases.
    if (!has_objects && version == 0) {
      out_.status = PrefFileContents::Status::Fresh;
      return false;
    }
    // With kSchemaVersion 1, version 2 is newer and goes on to the column check, while 0 with
    // objects in the file, or a negative number, is refused just below.
    const bool newer = version > kSchemaVersion;
    if (!newer && version != kSchemaVersion)
      return foreign("not a preference store (schema version " + std::to_string(version) + ")");
    if (!has_table) return foreign("no prefs table (schema version " + std::to_string(version) + ")");
    // The columns and the trigger are checked before the newer case, so a newer file with other
    // columns is rejected without reading its rows and without setting newer.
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
    // In table order, since columns_ok compares by position. The last number is the column's place
    // in the primary key, counted from 1, with 0 for a column outside it. The value column has no
    // declared type, so SQLite stores each value in the form it was bound.
    constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    Stmt st;
    if (!prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", st)) return false;
    size_t column = 0;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      const std::string name = column_string(st.get(), 0);
      // Tested before kColumns is indexed, so a fourth column is reported instead of being read
      // past the end of the array.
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

  static constexpr const char* kRowColumns = "SELECT rowid, key, type, value FROM prefs ";

  void read_all_rows() {
    Stmt st;
    if (!prepare((std::string(kRowColumns) + "ORDER BY rowid").c_str(), st)) return;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) take_row(st.get());
    if (rc != SQLITE_DONE) {
      failed(rc);
      return;
    }
    emit_rows();
  }

  // The table scanned in rowid order, going on past every stretch it cannot read; then the key index,
  // which names the rows the scan could not reach, each looked up on its own.
  void read_rows_past_damage() {
    if (!scan_table()) return;
    Stmt st;
    if (!prepare((std::string(kRowColumns) + "WHERE rowid = ?1").c_str(), st)) return;
    std::unordered_set<std::string> read;
    for (const auto& [rowid, r] : rows_) read.insert(r.ok ? r.entry.key : r.dropped.key);
    // A table read to its end holds every row; a damaged index could only name rows that never were.
    std::vector<std::pair<long long, std::string>> named;
    if (!table_whole_) named = index_entries();
    for (const auto& [rowid, key] : named) {
      // A damaged index may name a row the scan read under another rowid.
      if (rows_.contains(rowid) || read.contains(key)) continue;
      sqlite3_bind_int64(st.get(), 1, rowid);
      if (!unreadable_.contains(rowid) && sqlite3_step(st.get()) == SQLITE_ROW) {
        take_row(st.get());
      } else if (!take_loose_row(rowid, key)) {
        unreadable_.erase(rowid);
        lose(rowid, key);
      }
      sqlite3_reset(st.get());
    }
    for (long long rowid : unreadable_) lose(rowid, "<row " + std::to_string(rowid) + ">");
    out_.incomplete = !table_whole_ && !index_whole_;
    emit_rows();
  }

  // The row the index names, from the leaf pages read straight: only when every copy found agrees.
  bool take_loose_row(long long rowid, const std::string& key) {
    const LooseRow* found = nullptr;
    const auto [from, to] = loose_.equal_range(rowid);
    for (auto it = from; it != to; ++it) {
      const LooseRow& row = *it->second;
      if (row.columns.size() != 3 || row.columns[0].kind != LooseValue::Kind::Text ||
          row.columns[0].bytes != key)
        continue;
      if (found && !same_columns(*found, row)) return false;
      found = &row;
    }
    if (!found) return false;
    // SQLite reads the values back as it would from the table, so they meet the same checks.
    Stmt st;
    if (!prepare("SELECT ?1, ?2, ?3, ?4", st)) return false;
    sqlite3_bind_int64(st.get(), 1, rowid);
    for (int i = 0; i < 3; ++i) {
      const LooseValue& v = found->columns[static_cast<size_t>(i)];
      switch (v.kind) {
        case LooseValue::Kind::Null:
          break;
        case LooseValue::Kind::Integer:
          sqlite3_bind_int64(st.get(), i + 2, v.integer);
          break;
        case LooseValue::Kind::Real:
          sqlite3_bind_double(st.get(), i + 2, v.real);
          break;
        case LooseValue::Kind::Text:
          sqlite3_bind_text64(st.get(), i + 2, v.bytes.data(), v.bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
          break;
        case LooseValue::Kind::Blob:
          sqlite3_bind_blob64(st.get(), i + 2, v.bytes.data(), v.bytes.size(), SQLITE_STATIC);
          break;
      }
    }
    if (sqlite3_step(st.get()) != SQLITE_ROW) return false;
    take_row(st.get());
    return true;
  }

  static bool same_columns(const LooseRow& a, const LooseRow& b) {
    for (size_t i = 0; i < a.columns.size(); ++i) {
      const LooseValue &x = a.columns[i], &y = b.columns[i];
      if (x.kind != y.kind || x.integer != y.integer || x.bytes != y.bytes ||
          std::memcmp(&x.real, &y.real, sizeof x.real) != 0)
        return false;
    }
    return true;
  }

  void lose(long long rowid, std::string key) {
    rows_[rowid] = {
        false, {}, {std::move(key), "it cannot be read: the file is damaged where it is kept", rowid}, {}};
  }

  // Reads every row from `from` on; the step's result, and the last rowid read when any was.
  int scan_from(long long from, std::optional<long long>& last) {
    Stmt st;
    if (!prepare((std::string(kRowColumns) + "WHERE rowid >= ?1 ORDER BY rowid").c_str(), st))
      return SQLITE_ERROR;
    sqlite3_bind_int64(st.get(), 1, from);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) last = take_row(st.get());
    return rc;
  }

  // The first rowid at or after `from`, found without reading the row: the step's result.
  int first_rowid(long long from, long long& rowid) {
    Stmt st;
    if (!prepare("SELECT rowid FROM prefs WHERE rowid >= ?1 ORDER BY rowid LIMIT 1", st)) return SQLITE_ERROR;
    sqlite3_bind_int64(st.get(), 1, from);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) rowid = sqlite3_column_int64(st.get(), 0);
    return rc;
  }

  // The smallest start after `from` that the table can find its way to again, past a damaged page.
  std::optional<long long> first_reachable_start(long long from) {
    long long failing = from, step = 1, found = 0;
    for (;;) {
      if (failing > std::numeric_limits<long long>::max() - step) return std::nullopt;
      const long long probe = failing + step;
      long long rowid = 0;
      const int rc = first_rowid(probe, rowid);
      if (rc == SQLITE_DONE) return std::nullopt;
      if (rc == SQLITE_ROW) {
        found = probe;
        break;
      }
      failing = probe;
      step =
          step > std::numeric_limits<long long>::max() / 2 ? std::numeric_limits<long long>::max() : step * 2;
    }
    // Back towards the damage, so no readable row just after it is skipped.
    while (found - failing > 1) {
      const long long mid = failing + (found - failing) / 2;
      long long rowid = 0;
      const int rc = first_rowid(mid, rowid);
      if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        found = mid;
      else
        failing = mid;
    }
    return found;
  }

  bool scan_table() {
    long long from = std::numeric_limits<long long>::min();
    for (;;) {
      std::optional<long long> last;
      const int rc = scan_from(from, last);
      if (rc == SQLITE_DONE) return true;
      if (status_of_failure(rc) != PrefFileContents::Status::Corrupt) return failed(rc);
      table_whole_ = false;
      // A damaged tree may give its rows out of order: every pass must start further on, or stop.
      if (last && (*last < from || *last == std::numeric_limits<long long>::max())) return true;
      const long long start = last ? *last + 1 : from;
      long long rowid = 0;
      const int found = first_rowid(start, rowid);
      if (found == SQLITE_DONE) return true;
      if (found == SQLITE_ROW) {
        if (rowid < start || rowid == std::numeric_limits<long long>::max()) return true;
        // The table leads to the row, but the row itself cannot be read.
        unreadable_.insert(rowid);
        from = rowid + 1;
        continue;
      }
      const std::optional<long long> next = first_reachable_start(start);
      if (!next || *next <= from) return true;
      from = *next;
    }
  }

  // Rowid and key of every entry of the table's key index, as far as it can be read.
  std::vector<std::pair<long long, std::string>> index_entries() {
    std::vector<std::pair<long long, std::string>> out;
    sqlite3_stmt* raw = nullptr;
    // Not ours without it: then the scan is all there is.
    if (sqlite3_prepare_v2(db_, "SELECT rowid, key FROM prefs INDEXED BY sqlite_autoindex_prefs_1", -1, &raw,
                           nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return out;
    }
    Stmt st(raw);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
      out.emplace_back(sqlite3_column_int64(st.get(), 0), column_string(st.get(), 1));
    index_whole_ = rc == SQLITE_DONE;
    return out;
  }

  // One row's verdict, kept by rowid until every row is in, so rows read out of order still come out
  // in file order.
  struct RowRead {
    bool ok;
    PrefEntry entry;
    DroppedPref dropped;
    std::optional<long long> stored;  // an integer kept as the nearest one the type holds
  };

  long long take_row(sqlite3_stmt* row) {
    const long long rowid = sqlite3_column_int64(row, 0);
    unreadable_.erase(rowid);
    const int key_storage = sqlite3_column_type(row, 1);
    auto drop = [&](std::string key, std::string reason) {
      rows_[rowid] = {false, {}, {std::move(key), std::move(reason), rowid}, {}};
      return rowid;
    };
    if (key_storage != SQLITE_TEXT)
      return drop("<row " + std::to_string(rowid) + ">",
                  std::string("the key is ") + storage_name(key_storage));
    PrefEntry e;
    e.key = column_string(row, 1);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return drop(std::move(e.key), "no type number");
    const long long type = sqlite3_column_int64(row, 2);
    const int storage = sqlite3_column_type(row, 3);
    if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
      e.type = PrefType::Int;
      const long long stored = sqlite3_column_int64(row, 3);
      e.int_value = std::clamp<long long>(stored, INT_MIN, INT_MAX);
      if (e.int_value != stored) {
        rows_[rowid] = {true, std::move(e), {}, stored};
        return rowid;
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
      return drop(std::move(e.key), "unknown type " + std::to_string(type));
    } else {
      return drop(std::move(e.key),
                  std::string("type ") + std::to_string(type) + " holding " + storage_name(storage));
    }
    rows_[rowid] = {true, std::move(e), {}, {}};
    return rowid;
  }

  void emit_rows() {
    std::unordered_set<std::string> seen;
    for (auto& [rowid, r] : rows_) {
      if (!r.ok) {
        out_.dropped.push_back(std::move(r.dropped));
      } else if (!seen.insert(r.entry.key).second) {
        out_.dropped.push_back({std::move(r.entry.key), "a second row for the key", rowid});
      } else {
        if (r.stored)
          out_.clamped.push_back({r.entry.key, *r.stored, static_cast<int>(r.entry.int_value), rowid});
        out_.entries.push_back(std::move(r.entry));
      }
    }
    rows_.clear();
  }

  sqlite3* db_;
  PrefFileContents out_;
  std::map<long long, RowRead> rows_;
  // Rows the table leads to whose contents cannot be read.
  std::set<long long> unreadable_;
  std::multimap<long long, const LooseRow*> loose_;
  // Whether the scan of the table, and of its key index, read to the end.
  bool table_whole_ = true, index_whole_ = false;
};

}  // namespace

PrefFileContents read_rows(sqlite3* db) {
  return Reader(db).read();
}

PrefFileContents read_rows_past_damage(sqlite3* db, const std::vector<LooseRow>& loose) {
  return Reader(db).read_past_damage(loose);
}

PrefFileContents::Status status_of_failure(int rc) {
  // The low byte is the primary code, the rest adds detail: 266, a failed read, becomes 10 and
  // gives Unavailable, while 267 becomes 11 and gives Corrupt.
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
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
    // negative and count as control characters.
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    if (!control) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      // A run of control bytes becomes one space, and none is added at the start or after a space:
      // "a", two line feeds, "b" gives "a b".
      out += ' ';
    }
    if (out.size() >= kMaxLength) return out + "...";
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string key_for_message(std::string_view key) {
  if (key.size() <= kMaxKeyInMessage) return "'" + one_line(key) + "'";
  // Cut before cleaning, so a huge key is not scanned in full. The dots stand inside the quotes to
  // show that the key itself goes on.
  return "'" + one_line(key.substr(0, kMaxKeyInMessage)) + "...'";
}

}  // namespace prefs_detail

}  // namespace stv
