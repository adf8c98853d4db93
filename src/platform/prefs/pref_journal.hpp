// The store's journal of balance changes: one row per change, with what made it, kept beside the
// key/value rows in a table of its own and trimmed to the newest rows.
#pragma once

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace stv {

struct JournalRow {
  long long seq = 0;    // order of the change over the save's life, from 1
  long long frame = 0;  // the engine's frame when it was made
  std::string key;      // what changed: a stored key, or a quantity of the game ("fuel")
  double change = 0;
  double balance = 0;  // after the change
  std::string source;  // "Component.operation"
  std::string mode;
  int level = 0;
  std::string advert;  // the advert that paid or doubled it; empty when none did
  std::string cause;   // what the change answers to, as the game names it
};

struct DroppedJournalRow {
  long long seq = 0;
  std::string reason;
};

// What a file's journal table holds, read row by row like the key/value rows.
struct JournalContents {
  enum class State {
    Absent,   // no journal table yet: an older save
    Ok,       // read; rows this version cannot read are in `dropped`
    Foreign,  // a table of that name in another layout: never written
    Damaged,  // could not be read to its end; `rows` holds what could
  };
  State state = State::Absent;
  std::string problem;
  std::vector<JournalRow> rows;  // the newest kJournalRows, oldest first
  std::vector<DroppedJournalRow> dropped;
  long long last_seq = 0;  // the highest seq in the table, read or not
};

// "coins +400 = 1400 by GameController.checkLevelReward (tap, Race level 3, rewarded #2)": a row as
// the listing, the checks and their failures show it (texts as stored; the caller escapes them).
std::string describe(const JournalRow& row);
// A change or balance as a row shows it: whole numbers in full, others to 6 significant digits.
std::string journal_number(double value);

// Rows the store keeps, in memory and in the file.
inline constexpr size_t kJournalRows = 1000;

namespace prefs_detail {

extern const char* const kCreateJournal;
extern const char* const kInsertJournal;
extern const char* const kTrimJournal;       // ?1: the highest seq to delete
extern const char* const kDeleteJournalRow;  // ?1: the seq

JournalContents read_journal(sqlite3* db);
// Binds a row to a statement of kInsertJournal; an SQLite result code.
int bind_journal_row(sqlite3_stmt* st, const JournalRow& row);

}  // namespace prefs_detail

}  // namespace stv
