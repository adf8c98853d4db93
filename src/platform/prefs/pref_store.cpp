/*
 * Keeps typed key/value preferences in memory and mirrors them to an SQLite file, together with a
 * bounded journal of rows. Reads come from values_; a change updates values_ and puts its key in
 * dirty_, and end_frame or flush later writes those keys and the new journal rows in one
 * transaction. Opening checks the file and then uses it, rebuilds it, moves it aside or leaves it
 * alone, and state_ records the outcome. While the file is out of reach the session runs from
 * memory, and a later successful open merges its changes into what the file holds.
 */
#include "platform/prefs/pref_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include "platform/prefs/pref_journal.hpp"
#include "platform/prefs/pref_rows.hpp"
#include "platform/prefs/private_file.hpp"

namespace stv {

namespace fs = std::filesystem;
using prefs_detail::key_for_message;
using prefs_detail::one_line;
using Status = PrefFileContents::Status;

namespace {

// Table and version are created in one transaction, so a process killed midway leaves neither.
// `value` has no declared type, so SQLite stores an integer, a real or a text as it was bound.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(prefs_detail::kSchemaVersion == 1, "kCreateSchema writes the version");
// Opening may wait for another process finishing its own recovery; a commit runs inside a frame
// and must never stall it, so it gives up at once and retries later.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 0;
constexpr int kFlushBusyMs = 1000;
// The longest wait between attempts, in commits (frames).
constexpr int kMaxBackoff = 64;

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// SQLite finds these files by the main file's name, so they have to be moved or removed along with
// it.
constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

// symlink_status looks at the name itself, so a link with no target still counts as there. A
// lookup error counts as absent instead of throwing.
bool exists_quietly(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// "<file>.<tag>-YYYYMMDD-HHMMSS", with a counter when an earlier one from the same second is there.
fs::path stamped_path_for(const fs::path& file, std::string_view tag) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path base = with_suffix(file, "." + std::string(tag) + "-" + stamp);
  // The sidecar names are checked too because move_aside renames the log files after this path,
  // and a rename replaces an existing file silently. The counter goes on `base`, giving base-1,
  // then base-2, not base-1-2.
  fs::path candidate = base;
  for (int n = 1;; ++n) {
    bool taken = exists_quietly(candidate) || exists_quietly(with_suffix(candidate, ".partial"));
    for (std::string_view side : kSidecars) taken = taken || exists_quietly(with_suffix(candidate, side));
    if (!taken) return candidate;
    candidate = with_suffix(base, "-" + std::to_string(n));
  }
}

// The first of the store's files that is a symbolic link; empty when none is.
fs::path link_among_store_files(const fs::path& file) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(file, ec))) return file;
  for (std::string_view side : kSidecars)
    if (const fs::path p = with_suffix(file, side); fs::is_symlink(fs::symlink_status(p, ec))) return p;
  return {};
}

// The types must match before the values do: int 1 and float 1.0 differ, so a change of type is
// saved.
bool same_value(const auto& a, const auto& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats so that -0.0 replacing 0.0 still counts as a change.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

void PrefStore::DbClose::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void PrefStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

// Each call uses up one turn of the wait: with wait_ at 4 it returns false four times and true on
// the fifth. Call it only when there is something to try.
bool PrefStore::Backoff::due() {
  if (wait_ == 0) return true;
  --wait_;
  return false;
}

// Takes the current step as the wait, then doubles the step: from next_ = 16, failures in a row
// wait 16, 32, 64 and then 64 again.
void PrefStore::Backoff::failed() {
  wait_ = next_;
  next_ = std::min(next_ * 2, kMaxBackoff);
}

PrefStore::PrefStore(fs::path file, Log& log) : path_(std::move(file)), log_(&log) {
  start(false);
}

PrefStore::PrefStore(Log& log) : log_(&log) {}

// The flush has to come first: close finalizes the statements and writes no pending change.
PrefStore::~PrefStore() {
  flush();
  close(true);
}

// Tries the remedies in order: rebuild a damaged file, then move it aside and open again, which
// finds no file and makes a new one. `retry` means the session already holds values, so a retry
// that fails leaves values_, base_ and the journal untouched.
void PrefStore::start(bool retry) {
  ValueMap loaded;
  std::string problem;
  Status status = open_file(loaded, problem);
  if (status == Status::Corrupt && rebuild(problem)) status = open_file(loaded, problem);
  if (status == Status::Corrupt) {
    if (!move_aside(problem, retry)) {
      // Not tried again: a new file beside a leftover log of the damaged one would take in its pages.
      state_ = State::Foreign;
      problem_ = "the file is damaged and could not be moved aside";
      return;
    }
    status = open_file(loaded, problem);
  }
  switch (status) {
    case Status::Ok:
    case Status::Fresh:
      adopt_file_values(std::move(loaded), status == Status::Fresh);
      adopt_journal(std::move(opened_journal_));
      state_ = State::File;
      // With the wait cleared, the commit that called start can go on to write in the same call.
      backoff_.reset();
      if (retry) log_->plain("prefs: " + quoted(path_) + " can be used again; saving resumes");
      problem_.clear();
      return;
    case Status::Foreign:
      // State::Foreign is final, since commit and flush open the file again only from
      // State::Waiting. At the first start the values that could be read are shown; on a retry the
      // session's own stay in place.
      if (!retry) {
        values_ = std::move(loaded);
        adopt_journal(std::move(opened_journal_));
      }
      state_ = State::Foreign;
      problem_ = one_line(problem);
      log_->error("prefs: " + quoted(path_) + " is left as it is: " + problem_ +
                  "; nothing is saved this session");
      return;
    case Status::Missing:
    case Status::Unavailable:
    case Status::Corrupt:
      if (!retry) {
        // base_ remembers what the session started from, for adopt_file_values to compare with
        // later. It must be copied before `loaded` is moved away.
        base_ = loaded;
        values_ = std::move(loaded);
        adopt_journal(std::move(opened_journal_));
        problem_ = one_line(problem);
        log_->error("prefs: cannot use " + quoted(path_) + ": " + problem_ +
                    "; the file is left as it is, progress is not saved for now and the file is tried again");
      }
      state_ = State::Waiting;
      backoff_.failed();
      return;
  }
}

// On Ok or Fresh the connection stays open, configured and with its statements ready; otherwise it
// is closed. `loaded` can hold good values even on failure, so the caller must go by the status
// and not by whether the map is empty.
Status PrefStore::open_file(ValueMap& loaded, std::string& problem) {
  loaded.clear();
  if (path_.empty()) {
    problem = "no file name given";
    return Status::Unavailable;
  }
  // A link would lead the store's writes out of the save folder, to whatever it names.
  if (const fs::path link = link_among_store_files(path_); !link.empty()) {
    problem = quoted(link) +
              " is a symbolic link; the game writes no file through a link (put the file itself "
              "in its place)";
    return Status::Foreign;
  }
  // Done before opening, since a connection opened first would stay on the file that the rename
  // replaces.
  finish_rebuild();
  // SQLite gives its log and index files the mode of the main file.
  if (!create_private_file(path_, problem)) return Status::Unavailable;
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE, SQLite makes no file of its own here, so the one from
  // create_private_file is used. SQLITE_OPEN_NOFOLLOW refuses a link that appears after the check
  // above.
  const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // SQLite can return a handle along with an error code. Storing it first lets the message be read
  // from it and give_up close it.
  db_.reset(raw);
  // Leaves a file we do not write exactly as found: no checkpoint into it on close. The values read
  // stay with the caller where they are worth showing.
  auto give_up = [&](Status status, bool keep_values) {
    if (!keep_values) loaded.clear();
    close(false);
    return status;
  };
  if (rc != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return give_up(prefs_detail::status_of_failure(rc), false);
  }
  sqlite3* db = db_.get();
  sqlite3_busy_timeout(db, kOpenBusyMs);

  // One read transaction, so the copy below matches what was read.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  PrefFileContents contents = prefs_detail::read_rows(db);
  for (PrefEntry& e : contents.entries) {
    Value v;
    if (e.type == PrefType::Int) v = static_cast<int>(e.int_value);
    if (e.type == PrefType::Float) v = static_cast<float>(e.float_value);
    if (e.type == PrefType::String) v = std::move(e.string_value);
    loaded.emplace(std::move(e.key), std::move(v));
  }
  const Status status = contents.status;
  opened_journal_ = std::move(contents.journal);
  // A foreign journal table does not reject the file: preferences are still saved, and this flag
  // keeps the table from being created, prepared for or written to.
  journal_to_file_ = opened_journal_.state != JournalContents::State::Foreign;
  if (status != Status::Ok && status != Status::Fresh) {
    problem = contents.problem;
    // A newer game's values are shown; everything else read from a file we reject is not.
    return give_up(status, status == Status::Foreign);
  }
  fs::path backup;
  // salvage deletes or overwrites these rows, so a copy must exist before it runs. Without one the
  // file is left unaltered.
  const bool changes =
      !contents.dropped.empty() || !contents.clamped.empty() || !opened_journal_.dropped.empty();
  if (std::string copy_problem; changes && !keep_backup(backup, copy_problem)) {
    problem =
        "rows are to be dropped or mended, but no copy of the file could be kept (" + copy_problem + ")";
    return give_up(Status::Unavailable, true);
  }
  // The read transaction has to end here, because SQLite cannot switch to write-ahead logging
  // inside one.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // Asked for write access, SQLite falls back to read-only when permissions allow no more, so a
  // successful open does not prove that saving works.
  if (sqlite3_db_readonly(db, "main") == 1) {
    problem = "the file is read-only";
    return give_up(Status::Unavailable, true);
  }
  // The order matters: configure creates the tables that prepare_statements needs, since SQLite
  // cannot prepare a statement for a missing table.
  if (!configure(status == Status::Fresh, problem) || !salvage(contents, opened_journal_, problem) ||
      !prepare_statements(problem)) {
    // The values read are good; the caller keeps them in memory.
    return give_up(Status::Unavailable, true);
  }
  // Reported only after salvage has committed, so an attempt that fails and is repeated does not
  // announce rows as dropped.
  if (!contents.dropped.empty()) {
    log_->error("prefs: " + quoted(path_) + " held " + std::to_string(contents.dropped.size()) +
                " rows this version cannot read; the file as it was is kept in " + quoted(backup));
    for (const DroppedPref& d : contents.dropped)
      log_->error("prefs: dropped key " + key_for_message(d.key) + ": " + one_line(d.reason));
  }
  log_clamped(contents, backup);
  log_journal(opened_journal_, backup);
  return status;
}

void PrefStore::log_journal(const JournalContents& journal, const fs::path& backup) {
  using State = JournalContents::State;
  if (journal.state == State::Foreign)
    log_->error("prefs: " + quoted(path_) + " has a journal table this version does not write (" +
                journal.problem + "); the journal of balance changes is kept in memory only");
  if (journal.state == State::Damaged)
    log_->error("prefs: the journal in " + quoted(path_) + " could not be read to its end (" +
                journal.problem + "); the rows read are kept");
  for (const DroppedJournalRow& d : journal.dropped)
    log_->error("prefs: dropped journal row " + std::to_string(d.seq) + ": " + one_line(d.reason) +
                " (the file as it was is kept in " + quoted(backup) + ")");
}

void PrefStore::log_clamped(const PrefFileContents& contents, const fs::path& backup) {
  for (const ClampedPref& c : contents.clamped)
    log_->error("prefs: key " + key_for_message(c.key) + " held " + std::to_string(c.stored) +
                ", beyond what a stored integer holds; it is kept as " + std::to_string(c.kept) +
                " (the file as it was is kept in " + quoted(backup) + ")");
}

// The log can hold commits that are not yet in the main file, so a copy needs both. The log is
// copied first, so once the main copy is there its log already stands beside it under the matching
// name. The -shm index is left out, as SQLite rebuilds it from the log.
bool PrefStore::keep_backup(fs::path& backup, std::string& problem) {
  backup = stamped_path_for(path_, "backup");
  const fs::path wal = with_suffix(path_, "-wal");
  if ((exists_quietly(wal) && !copy_private_file(wal, with_suffix(backup, "-wal"), problem)) ||
      !copy_private_file(path_, backup, problem))
    return false;
  remove_partial_copies();
  return true;
}

namespace {

// SQLITE_STATIC makes SQLite keep a pointer and not a copy, so `e` must stay alive and unchanged
// until the statement has been stepped. A type outside the enum gives SQLITE_MISUSE, which fails
// the write instead of storing a row without its value.
int bind_entry(sqlite3_stmt* st, const PrefEntry& e) {
  int rc = sqlite3_bind_text64(st, 1, e.key.data(), e.key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(e.type));
  if (rc != SQLITE_OK) return rc;
  switch (e.type) {
    case PrefType::Int:
      return sqlite3_bind_int64(st, 3, e.int_value);
    case PrefType::Float:
      return sqlite3_bind_double(st, 3, e.float_value);
    case PrefType::String:
      return sqlite3_bind_text64(st, 3, e.string_value.data(), e.string_value.size(), SQLITE_STATIC,
                                 SQLITE_UTF8);
  }
  return SQLITE_MISUSE;
}

// A new store file holding `entries`, written beside `file` and renamed to it once it is whole.
bool write_store_file(const fs::path& file, const std::vector<PrefEntry>& entries,
                      const std::vector<JournalRow>& journal, std::string& problem) {
  // Leftovers of a killed run go first: SQLite would take an old rollback journal beside the new
  // file for its own and play it back.
  const fs::path partial = with_suffix(file, ".partial");
  std::error_code ec;
  fs::remove(partial, ec);
  fs::remove(with_suffix(partial, "-journal"), ec);
  if (!create_private_file(partial, problem)) return false;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  // From here rc carries the first failure: later database steps are skipped once it is set, while
  // the cleanup at the end still runs.
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, prefs_detail::kCreateJournal, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(raw, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert,
                            nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(insert, sqlite3_finalize);
  for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
    rc = bind_entry(insert, entries[i]);
    if (rc == SQLITE_OK) rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
    sqlite3_reset(insert);
  }
  st.reset();
  insert = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(raw, prefs_detail::kInsertJournal, -1, &insert, nullptr);
  st.reset(insert);
  for (size_t i = 0; rc == SQLITE_OK && i < journal.size(); ++i) {
    rc = prefs_detail::bind_journal_row(insert, journal[i]);
    if (rc == SQLITE_OK) rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(raw);
    sqlite3_reset(insert);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  // The message belongs to the connection, so it is read before the handles below are released.
  if (rc != SQLITE_OK) problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
  st.reset();
  // Closed before the rename. The new file is not in write-ahead mode, so after the commit it
  // holds everything by itself, and the rename puts it under its final name in one step.
  db.reset();
  if (rc == SQLITE_OK && ::rename(partial.c_str(), file.c_str()) != 0) {
    problem = "cannot rename " + quoted(partial) + ": " + std::strerror(errno);
    rc = SQLITE_IOERR;
  }
  if (rc != SQLITE_OK) fs::remove(partial, ec);
  return rc == SQLITE_OK;
}

}  // namespace

// What SQLite calls damage in a page that holds no row (an index, the free list, the header) costs no
// row: every row that can be read goes into a fresh file, which takes the damaged file's place after a
// byte-for-byte copy of it is kept.
bool PrefStore::rebuild(const std::string& damage) {
  // Returning false sends start on to move_aside, which keeps the damaged file under another name.
  const PrefFileContents salvaged = read_damaged_pref_file(path_);
  if (salvaged.status != Status::Ok) return false;
  fs::path backup;
  std::string problem;
  // The copy must succeed first, because finish_rebuild deletes the damaged file's log and
  // replaces the file itself. The ".rebuilt" suffix has to match the one finish_rebuild looks for.
  if (!keep_backup(backup, problem) ||
      !write_store_file(with_suffix(path_, ".rebuilt"), salvaged.entries, salvaged.journal.rows, problem) ||
      !finish_rebuild()) {
    log_->error("prefs: " + quoted(path_) + " is damaged and no fresh file could be written from it (" +
                one_line(problem) + ")");
    return false;
  }
  log_clamped(salvaged, backup);
  if (salvaged.journal.state == JournalContents::State::Damaged)
    log_->error("prefs: the journal of balance changes in " + quoted(path_) + " was damaged (" +
                salvaged.journal.problem + "); " + std::to_string(salvaged.journal.rows.size()) +
                " of its rows could be read and are kept");
  const std::string what = "prefs: " + quoted(path_) + " was damaged (" + one_line(damage) + "); ";
  const std::string kept = "; the damaged file is kept in " + quoted(backup);
  // An empty `dropped` is not enough to claim that nothing is lost: `incomplete` stands for parts
  // that could not be read, whose rows cannot be named.
  if (salvaged.dropped.empty() && !salvaged.incomplete) {
    log_->error(what + "every row was read from it into a fresh file, so nothing is lost" + kept);
    return true;
  }
  const std::string lost =
      salvaged.dropped.empty() ? std::string() : ", " + std::to_string(salvaged.dropped.size()) + " are lost";
  log_->error(what + "the rows that could be read went into a fresh file" + lost +
              (salvaged.incomplete ? ", and more may be lost where the file could not be read at all" : "") +
              kept);
  for (const DroppedPref& d : salvaged.dropped)
    log_->error("prefs: dropped key " + key_for_message(d.key) + ": " + one_line(d.reason));
  return true;
}

// The fresh file of a rebuild goes in under the store's name: the damaged file's log and index go first,
// so that none of their pages is replayed into it. A process killed on the way leaves the whole fresh
// file, and the next start finishes the move.
bool PrefStore::finish_rebuild() {
  const fs::path rebuilt = with_suffix(path_, ".rebuilt");
  std::error_code ec;
  fs::remove(with_suffix(rebuilt, ".partial"), ec);
  fs::remove(with_suffix(with_suffix(rebuilt, ".partial"), "-journal"), ec);
  // write_store_file gives this name only to a finished file, so finding it means the fresh file
  // is whole. Not finding it is the usual case and counts as success.
  if (!exists_quietly(rebuilt)) return true;
  // Removing a file that is not there is no error. A real failure returns before the rename, so
  // the fresh file stays and the next open tries again.
  for (std::string_view side : kSidecars)
    if (fs::remove(with_suffix(path_, side), ec); ec) return false;
  fs::rename(rebuilt, path_, ec);
  return !ec;
}

// Copies a killed process left half written; the finished copy makes them worthless.
void PrefStore::remove_partial_copies() {
  // Matches the names keep_backup builds, for the main copy and the log copy alike; finished
  // backups lack the ".partial" ending and are kept.
  const std::string prefix = path_.filename().string() + ".backup-";
  std::error_code ec;
  for (const auto& item :
       fs::directory_iterator(path_.parent_path().empty() ? "." : path_.parent_path(), ec)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".partial")) fs::remove(item.path(), ec);
  }
}

// Applies to the file what the reading decided, in one transaction, so it is either mended whole
// or left with its old rows. Rows are addressed by rowid, which works whatever the key column
// holds. With nothing to mend it returns before taking the write lock.
bool PrefStore::salvage(const PrefFileContents& contents, const JournalContents& journal,
                        std::string& problem) {
  if (contents.dropped.empty() && contents.clamped.empty() && journal.dropped.empty()) return true;
  sqlite3* db = db_.get();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE rowid = ?1", -1, &raw, nullptr);
  Stmt del(raw);
  // Cleared each time an owner has taken it: when a later prepare is skipped, `raw` would
  // otherwise still name this statement and a second owner would finalize it again.
  raw = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?2 WHERE rowid = ?1", -1, &raw, nullptr);
  Stmt update(raw);
  raw = nullptr;
  if (rc == SQLITE_OK && !journal.dropped.empty())
    rc = sqlite3_prepare_v2(db, prefs_detail::kDeleteJournalRow, -1, &raw, nullptr);
  Stmt del_journal(raw);
  auto run = [&](sqlite3_stmt* st) {
    if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(st);
  };
  for (size_t i = 0; rc == SQLITE_OK && i < contents.dropped.size(); ++i) {
    rc = sqlite3_bind_int64(del.get(), 1, contents.dropped[i].rowid);
    run(del.get());
  }
  for (size_t i = 0; rc == SQLITE_OK && i < contents.clamped.size(); ++i) {
    rc = sqlite3_bind_int64(update.get(), 1, contents.clamped[i].rowid);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(update.get(), 2, contents.clamped[i].kept);
    run(update.get());
  }
  for (size_t i = 0; rc == SQLITE_OK && i < journal.dropped.size(); ++i) {
    rc = sqlite3_bind_int64(del_journal.get(), 1, journal.dropped[i].seq);
    run(del_journal.get());
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  // Read before the rollback, which would replace the message. The autocommit test tells whether a
  // transaction is still open, as BEGIN itself may be what failed.
  problem = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool PrefStore::configure(bool fresh, std::string& problem) {
  sqlite3* db = db_.get();
  // WAL: a commit is one append to the log and a torn append is dropped on the next open, so a
  // crash mid-commit leaves the previous commit intact. synchronous=NORMAL skips the fsync per
  // commit: a killed or crashed process loses nothing, since its writes already sit in the OS
  // cache; only a power cut or kernel crash may drop the last commits, and never corrupts the file.
  // Settings are not worth an fsync every frame.
  char* err = nullptr;
  std::string mode;
  int rc = sqlite3_exec(
      db, "PRAGMA journal_mode = WAL",
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, &err);
  if (rc == SQLITE_OK && mode != "wal") {
    problem = "cannot switch to write-ahead logging (journal mode is '" + mode + "')";
    return false;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, &err);
  // Our own log hook replaces SQLite's automatic checkpoint, which would stall whichever frame's commit
  // crossed its threshold; the store checkpoints at the moments end_frame and flush choose.
  if (rc == SQLITE_OK)
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
          // end_frame compares this count with its checkpoint threshold. The hook holds `this`, so
          // the store must stay at one address while the connection is open.
          static_cast<PrefStore*>(self)->wal_pages_ = pages;
          return SQLITE_OK;
        },
        this);
  if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &err);
  // Runs for existing files as well as fresh ones, so the statement has to succeed when the table
  // is already there.
  if (rc == SQLITE_OK && journal_to_file_)
    rc = sqlite3_exec(db, prefs_detail::kCreateJournal, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    problem = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    // kCreateSchema begins its own transaction, and sqlite3_exec stops at the first failing
    // statement, which can leave that transaction open.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool PrefStore::prepare_statements(std::string& problem) {
  struct Wanted {
    Stmt* out;
    const char* sql;
  };
  const Wanted wanted[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&journal_insert_, prefs_detail::kInsertJournal},
      {&journal_trim_, prefs_detail::kTrimJournal},
  };
  for (const Wanted& w : wanted) {
    // These two stay null when the journal is not saved; write_journal tests the same flag before
    // it uses them.
    if (!journal_to_file_ && (w.out == &journal_insert_ || w.out == &journal_trim_)) continue;
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), w.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    w.out->reset(raw);
    if (rc != SQLITE_OK) {
      problem = sqlite3_errmsg(db_.get());
      return false;
    }
  }
  return true;
}

// The file is what the player earned before; this session's changes go on top of it only where the
// file still holds what the session saw when it started without the file.
void PrefStore::adopt_file_values(ValueMap file_values, bool fresh) {
  if (fresh) {
    // Nothing to protect in an empty file: everything the session holds is saved.
    for (const auto& [key, value] : values_) dirty_.insert(key);
    base_.clear();
    return;
  }
  std::vector<std::string> kept_saved;
  // Compares three values per changed key: the file now, the file as first seen (base_) and the
  // session. With 5 seen at the start and 7 set since, a file still at 5 takes 7, a file already
  // at 7 needs no write, and a file at 9 keeps 9 and the lost change is logged.
  for (auto it = dirty_.begin(); it != dirty_.end();) {
    const std::string& key = *it;
    const Value* in_file = nullptr;
    if (auto f = file_values.find(key); f != file_values.end()) in_file = &f->second;
    const Value* seen = nullptr;
    if (auto b = base_.find(key); b != base_.end()) seen = &b->second;
    const Value* mine = find(key);
    // A key absent both then and now counts as unchanged, so one that is new in this session gets
    // saved. A key that appeared in the file or vanished from it in the meantime counts as
    // changed.
    const bool file_unchanged = in_file ? seen && same_value(*in_file, *seen) : !seen;
    if (mine && in_file && same_value(*mine, *in_file)) {
      it = dirty_.erase(it);
    } else if (file_unchanged) {
      if (mine)
        file_values.insert_or_assign(key, *mine);
      else
        file_values.erase(key);
      // Stays dirty, so the next commit writes the value or deletes the row.
      ++it;
    } else {
      kept_saved.push_back(key);
      it = dirty_.erase(it);
    }
  }
  // Keys the session did not change come from the file as it is now. At a first start dirty_ is
  // empty, so the file's values are taken over whole.
  values_ = std::move(file_values);
  base_.clear();
  std::sort(kept_saved.begin(), kept_saved.end());
  for (const std::string& key : kept_saved)
    log_->error("prefs: kept the saved value of key " + key_for_message(key) + " over this session's change");
}

// Puts the session's unwritten rows after the file's and renumbers them. With the file's last
// number at 40 and three unwritten rows, those become 41 to 43, journal_seq_ is 43 and
// journal_written_ is 40, so the next commit inserts just these three.
void PrefStore::adopt_journal(JournalContents file) {
  opened_journal_ = {};
  std::deque<JournalRow> ring(std::make_move_iterator(file.rows.begin()),
                              std::make_move_iterator(file.rows.end()));
  long long seq = file.last_seq;
  const long long written = seq;
  for (JournalRow& row : journal_) {
    // Rows up to this number are not waiting to be saved; adding them again would repeat rows that
    // `file` already brings.
    if (row.seq <= journal_written_) continue;
    row.seq = ++seq;
    ring.push_back(std::move(row));
  }
  while (ring.size() > kJournalRows) ring.pop_front();
  journal_ = std::move(ring);
  journal_seq_ = seq;
  journal_written_ = written;
}

// When the ring is full the oldest row leaves, whether it has been written or not. Numbers keep
// rising and are not reused for the rows that left.
void PrefStore::journal(JournalRow row) {
  row.seq = ++journal_seq_;
  journal_.push_back(std::move(row));
  if (journal_.size() > kJournalRows) journal_.pop_front();
}

// Runs inside write_dirty's transaction, so journal rows and preferences are saved together or not
// at all. journal_written_ moves only in try_commit, after the commit, so rows that were rolled
// back are inserted again next time.
bool PrefStore::write_journal(std::string& problem) {
  if (!journal_to_file_ || !journal_pending()) return true;
  sqlite3* db = db_.get();
  auto step = [&](sqlite3_stmt* st, int bound) {
    const int rc = bound == SQLITE_OK ? sqlite3_step(st) : bound;
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  };
  for (const JournalRow& row : journal_)
    if (row.seq > journal_written_ &&
        !step(journal_insert_.get(), prefs_detail::bind_journal_row(journal_insert_.get(), row)))
      return false;
  // The newest row sets the window. Were kJournalRows 100 and the last number 250, oldest_kept
  // would be 250 - 100 + 1 = 151 and the trim would be given 150. back() needs at least one row in
  // journal_.
  const long long oldest_kept = journal_.back().seq - static_cast<long long>(kJournalRows) + 1;
  return step(journal_trim_.get(), sqlite3_bind_int64(journal_trim_.get(), 1, oldest_kept - 1));
}

// False means that no new file may be created at path_, and start stops there. `quiet` silences
// the failure messages on a retry; a successful move is logged either way.
bool PrefStore::move_aside(const std::string& problem, bool quiet) {
  const std::string what =
      "prefs: " + quoted(path_) + " is not a readable preference store (" + one_line(problem) + ")";
  const fs::path aside = stamped_path_for(path_, "corrupt");
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    if (!quiet)
      log_->error(what + " and could not be moved to " + quoted(aside) + ": " + ec.message() +
                  "; progress is not saved this session");
    return false;
  }
  for (std::string_view side : kSidecars) {
    const fs::path from = with_suffix(path_, side);
    if (!exists_quietly(from)) continue;
    fs::rename(from, with_suffix(aside, side), ec);
    if (ec) {
      // A stale log left beside a new file would be replayed into it, so do not create one.
      if (!quiet)
        log_->error(what + "; moved it to " + quoted(aside) + " but could not move " + quoted(from) + ": " +
                    ec.message() + "; progress is not saved this session");
      return false;
    }
  }
  log_->error(what + "; moved it to " + quoted(aside) + " and starting with empty preferences");
  return true;
}

// Statements go before the connection: sqlite3_close_v2 would otherwise put off the real close
// until the last of them is finalized.
void PrefStore::close(bool checkpoint) {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  delete_.reset();
  journal_insert_.reset();
  journal_trim_.reset();
  // By default the last connection to close copies the log into the main file and deletes it.
  // Switching that off leaves a rejected file and its log as they were found.
  if (db_ && !checkpoint) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db_.reset();
}

// The pointer leads into values_, so use it before the map changes.
const PrefStore::Value* PrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Nothing is converted: a key holding the float 2.0 gives the fallback here, just like a missing
// key. The other getters work the same way.
int PrefStore::get_int(std::string_view key, int fallback) const {
  const Value* v = find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float PrefStore::get_float(std::string_view key, float fallback) const {
  const Value* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string PrefStore::get_string(std::string_view key, std::string_view fallback) const {
  const Value* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

// dirty_ records the key and not the value, which is read at commit time. Three changes to one key
// between two commits therefore cost one row write.
void PrefStore::set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(v));
  } else if (same_value(it->second, v)) {
    // Games write the same settings every frame; unchanged values cost no SQL.
    return;
  } else {
    it->second = std::move(v);
  }
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefStore::set_int(std::string_view key, int v) {
  set(key, v);
}
void PrefStore::set_float(std::string_view key, float v) {
  set(key, v);
}
void PrefStore::set_string(std::string_view key, std::string_view v) {
  set(key, std::string(v));
}

bool PrefStore::has_key(std::string_view key) const {
  return values_.contains(key);
}

void PrefStore::delete_key(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // A key in dirty_ with no entry in values_ stands for a deletion; write_dirty turns it into a
  // DELETE.
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefStore::delete_all() {
  // The keys must be noted before the map is cleared, or their rows would stay in the file.
  for (const auto& [key, value] : values_) dirty_.insert(key);
  values_.clear();
}

std::optional<PrefType> PrefStore::type_of(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
  // The variant's alternatives must stand in the order of PrefType's values. write_dirty stores
  // the same index as the row's type, so reordering them would also misread files already saved.
  return static_cast<PrefType>(v->index());
}

std::vector<PrefEntry> PrefStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    PrefEntry e;
    e.key = key;
    e.type = static_cast<PrefType>(value.index());
    if (const int* i = std::get_if<int>(&value)) e.int_value = *i;
    if (const float* f = std::get_if<float>(&value)) e.float_value = *f;
    if (const std::string* s = std::get_if<std::string>(&value)) e.string_value = *s;
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

// Writes all pending changes in one transaction. On false that transaction may still be open and
// dirty_ is untouched: try_commit rolls back and keeps the keys for the next attempt.
bool PrefStore::write_dirty(std::string& problem) {
  sqlite3* db = db_.get();
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_reset(st);
    // The bound texts point into dirty_ and values_, so they are let go before either can change.
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  };
  auto bound = [&](int rc) {
    if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
    return rc == SQLITE_OK;
  };
  auto bind_text = [](sqlite3_stmt* st, int index, std::string_view text) {
    return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  };

  // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another writer fails here,
  // before a row is written.
  if (!run(begin_.get())) return false;
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
      if (!bound(bind_text(delete_.get(), 1, key)) || !run(delete_.get())) return false;
      continue;
    }
    sqlite3_stmt* st = upsert_.get();
    const Value& value = it->second;
    int rc = bind_text(st, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&value)) rc = sqlite3_bind_int(st, 3, *i);
      if (const float* f = std::get_if<float>(&value)) rc = sqlite3_bind_double(st, 3, *f);
      if (const std::string* s = std::get_if<std::string>(&value)) rc = bind_text(st, 3, *s);
    }
    if (!bound(rc) || !run(st)) return false;
  }
  return write_journal(problem) && run(commit_.get());
}

void PrefStore::try_commit() {
  std::string problem;
  if (!write_dirty(problem)) {
    // There may be nothing to roll back: BEGIN can be what failed, and SQLite ends the transaction
    // by itself after some errors, such as a full disk.
    if (!sqlite3_get_autocommit(db_.get())) {
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    }
    backoff_.failed();
    // problem_ also marks that the failure has been reported, so a run of failures logs one line
    // and the next success logs the recovery.
    if (problem_.empty()) {
      problem_ = one_line(problem);
      log_->error("prefs: could not save " + std::to_string(dirty_.size()) + " changes to " + quoted(path_) +
                  ": " + problem_ + "; keeping them and trying again");
    }
    return;
  }
  dirty_.clear();
  journal_written_ = journal_seq_;
  backoff_.reset();
  if (!problem_.empty()) {
    log_->plain("prefs: saving to " + quoted(path_) + " works again");
    problem_.clear();
  }
}

void PrefStore::commit() {
  if (state_ == State::Waiting && backoff_.due()) start(true);
  if (state_ == State::Memory) forget_pending();
  // due() comes last because it counts down: a frame with nothing to save must not use up the
  // wait.
  if (state_ != State::File || (dirty_.empty() && !journal_pending()) || !backoff_.due()) return;
  sqlite3_busy_timeout(db_.get(), kCommitBusyMs);
  try_commit();
}

// Does not consult the backoff: it opens or writes at once and may wait up to kFlushBusyMs for a
// lock.
void PrefStore::flush() {
  if (state_ == State::Waiting) start(true);
  if (state_ == State::Memory) forget_pending();
  if (state_ != State::File) return;
  sqlite3_busy_timeout(db_.get(), kFlushBusyMs);
  if (!dirty_.empty() || journal_pending()) try_commit();
  // Something still pending means the commit failed, so the checkpoint is left for a later flush.
  if (!dirty_.empty() || journal_pending()) return;
  // TRUNCATE copies the whole log into the main file and cuts the log to zero bytes. If it fails,
  // the committed changes are still in the log and nothing is lost.
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    log_->error("prefs: could not checkpoint " + quoted(path_) + ": " + sqlite3_errmsg(db_.get()));
  else
    wal_pages_ = 0;
}

// Drops only the marks of what is unsaved, so dirty_ does not grow without a file to write to; the
// values and journal rows stay readable.
void PrefStore::forget_pending() {
  dirty_.clear();
  journal_written_ = journal_seq_;
}

void PrefStore::end_frame() {
  commit();
  // Tested after the commit, whose log hook updates wal_pages_, so the pages this frame added are
  // counted.
  if (wal_pages_ >= kWalCheckpointPages) flush();
}

}  // namespace stv
