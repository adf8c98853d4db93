/*
 * Reads the journal table of an open database into a JournalContents, and holds the SQL and the
 * binding that write its rows. read_journal asks the schema for the table, compares its column
 * names, and only then walks the rows in seq order, where take either fills a JournalRow or gives
 * the reason to drop it. The column order is shared by kColumns, the SELECT, the INSERT and
 * bind_journal_row, so a change to one needs the same change in the others. The last two functions
 * turn a row into one line of text.
 */
#include "platform/prefs/pref_journal.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/prefs/pref_rows.hpp"

namespace stv::prefs_detail {

// As INTEGER PRIMARY KEY, seq is the rowid itself and can hold nothing but an integer, so take
// reads it without a type check.
const char* const kCreateJournal =
    "CREATE TABLE IF NOT EXISTS journal(seq INTEGER PRIMARY KEY, frame INTEGER NOT NULL, key TEXT NOT NULL, "
    "change REAL NOT NULL, balance REAL NOT NULL, source TEXT NOT NULL, mode TEXT NOT NULL, "
    "level INTEGER NOT NULL, advert TEXT NOT NULL, cause TEXT NOT NULL)";
// OR REPLACE makes writing a seq again overwrite its row instead of failing.
const char* const kInsertJournal =
    "INSERT OR REPLACE INTO journal(seq, frame, key, change, balance, source, mode, level, advert, cause) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
const char* const kTrimJournal = "DELETE FROM journal WHERE seq <= ?1";
const char* const kDeleteJournalRow = "DELETE FROM journal WHERE seq = ?1";

namespace {

struct StmtFinalize {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

Stmt prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // On failure SQLite sets raw to null, so the caller gets an empty Stmt and takes the reason from
  // sqlite3_errmsg.
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

std::string text(sqlite3_stmt* st, int col) {
  // The text is fetched before its length, so the length is that of the UTF-8 form; a NULL becomes
  // an empty string.
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

constexpr const char* kColumns[] = {"seq",    "frame", "key",   "change", "balance",
                                    "source", "mode",  "level", "advert", "cause"};

// Whether the table named journal is the one this version writes.
bool layout_ours(sqlite3* db, std::string& problem) {
  Stmt st = prepare(db, "SELECT name FROM pragma_table_info('journal')");
  if (!st) {
    problem = sqlite3_errmsg(db);
    return false;
  }
  size_t column = 0;
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    const std::string name = text(st.get(), 0);
    // The bound is tested first, so an eleventh column is reported without reading past kColumns.
    if (column >= std::size(kColumns) || name != kColumns[column]) {
      problem = "the journal table's column " + std::to_string(column + 1) + " is '" + one_line(name) + "'";
      return false;
    }
    ++column;
  }
  if (column != std::size(kColumns)) {
    problem = "the journal table has " + std::to_string(column) + " columns";
    return false;
  }
  return true;
}

// The row at the statement's cursor, or why it cannot be used.
std::string take(sqlite3_stmt* st, JournalRow& row) {
  auto is = [&](int col, int type) { return sqlite3_column_type(st, col) == type; };
  // Infinity can be stored as a REAL and is refused by isfinite; a NaN is stored as NULL and
  // already fails the type test.
  auto number = [&](int col, double& out) {
    if (!is(col, SQLITE_INTEGER) && !is(col, SQLITE_FLOAT)) return false;
    out = sqlite3_column_double(st, col);
    return std::isfinite(out);
  };
  row.seq = sqlite3_column_int64(st, 0);
  if (!is(1, SQLITE_INTEGER)) return "the frame is not an integer";
  row.frame = sqlite3_column_int64(st, 1);
  // Types are tested before text() runs, because sqlite3_column_text may convert the value, after
  // which its reported type is undefined.
  for (int col : {2, 5, 6, 8, 9})
    if (!is(col, SQLITE_TEXT)) return std::string("the ") + kColumns[col] + " is not text";
  row.key = text(st, 2);
  row.source = text(st, 5);
  row.mode = text(st, 6);
  row.advert = text(st, 8);
  row.cause = text(st, 9);
  if (row.key.empty()) return "no key";
  if (row.source.empty()) return "no source";
  if (!number(3, row.change)) return "the change is not a finite number";
  if (!number(4, row.balance)) return "the balance is not a finite number";
  if (!is(7, SQLITE_INTEGER)) return "the level is not an integer";
  // Read in 64 bits so that a level of 4294967296 is refused instead of being cut to 0.
  const long long level = sqlite3_column_int64(st, 7);
  if (level < INT_MIN || level > INT_MAX) return "the level " + std::to_string(level) + " is out of range";
  row.level = static_cast<int>(level);
  return {};
}

}  // namespace

JournalContents read_journal(sqlite3* db) {
  JournalContents out;
  Stmt exists = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'journal'");
  if (!exists) {
    out.state = JournalContents::State::Damaged;
    out.problem = one_line(sqlite3_errmsg(db));
    return out;
  }
  if (sqlite3_step(exists.get()) != SQLITE_ROW) return out;
  if (!layout_ours(db, out.problem)) {
    out.state = JournalContents::State::Foreign;
    out.problem = one_line(out.problem);
    return out;
  }
  out.state = JournalContents::State::Ok;
  Stmt st =
      prepare(db,
              "SELECT seq, frame, key, change, balance, source, mode, level, advert, cause FROM journal "
              "ORDER BY seq");
  // A sliding window over the valid rows: with 1003 of them the three oldest are popped, and
  // dropped rows take no place in it.
  std::deque<JournalRow> kept;
  // A failed prepare skips the loop, and this starting value then leads to Damaged below.
  int rc = st ? SQLITE_ROW : SQLITE_ERROR;
  while (st && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    JournalRow row;
    if (std::string why = take(st.get(), row); !why.empty()) {
      out.dropped.push_back({sqlite3_column_int64(st.get(), 0), std::move(why)});
      // A dropped row still occupies its seq, so it counts here too; the ascending order makes the
      // last one seen the highest.
      out.last_seq = sqlite3_column_int64(st.get(), 0);
      continue;
    }
    out.last_seq = row.seq;
    kept.push_back(std::move(row));
    if (kept.size() > kJournalRows) kept.pop_front();
  }
  if (rc != SQLITE_DONE) {
    out.state = JournalContents::State::Damaged;
    out.problem = one_line(sqlite3_errmsg(db));
  }
  out.rows.assign(kept.begin(), kept.end());
  return out;
}

int bind_journal_row(sqlite3_stmt* st, const JournalRow& row) {
  auto bind_text = [&](int index, const std::string& s) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the row must stay alive and
    // unchanged until the statement has been stepped.
    return sqlite3_bind_text64(st, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  };
  int rc = sqlite3_bind_int64(st, 1, row.seq);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, row.frame);
  if (rc == SQLITE_OK) rc = bind_text(3, row.key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 4, row.change);
  if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 5, row.balance);
  if (rc == SQLITE_OK) rc = bind_text(6, row.source);
  if (rc == SQLITE_OK) rc = bind_text(7, row.mode);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 8, row.level);
  if (rc == SQLITE_OK) rc = bind_text(9, row.advert);
  if (rc == SQLITE_OK) rc = bind_text(10, row.cause);
  return rc;
}

}  // namespace stv::prefs_detail

namespace stv {

std::string journal_number(double value) {
  char s[40];
  // The limit keeps the cast within long long: 1400 gives "1400", 0.5 gives "0.5" and 1e15 gives
  // "1e+15".
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(s, sizeof s, "%lld", static_cast<long long>(value));
  else
    std::snprintf(s, sizeof s, "%.6g", value);
  return s;
}

std::string describe(const JournalRow& row) {
  // Only a gain needs an explicit plus; a negative change brings its own sign.
  std::string out = row.key + " " + (row.change > 0 ? "+" : "") + journal_number(row.change) + " = " +
                    journal_number(row.balance) + " by " + row.source + " (" + row.cause + ", " + row.mode +
                    " level " + std::to_string(row.level);
  if (!row.advert.empty()) out += ", " + row.advert;
  return out + ")";
}

}  // namespace stv
