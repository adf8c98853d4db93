// Key/value preferences kept in memory and persisted to one SQLite file, a frame's changes at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/engine/log.hpp"
#include "platform/prefs/pref_file.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace stv {

// Not thread-safe. The log must outlive the store, or be replaced by one that does (`set_log`).
class PrefStore {
 public:
  // What a front end shows while changes cannot reach the file.
  static constexpr const char* kNotSavedCaption = "progress not saved";

  // Opens or creates the store file (mode 0600).
  // - A file SQLite calls damaged has every row that can still be read written to a fresh file, which
  //   replaces it after a byte-for-byte copy is kept as "<file>.backup-YYYYMMDD-HHMMSS"; the log says
  //   whether anything was lost and names each row that was. A file with no readable store in it is
  //   moved aside to "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal/-shm) and the store starts empty.
  // - Rows this version cannot read are dropped one by one and named on the log, after a byte-for-byte
  //   copy of the file is kept as "<file>.backup-YYYYMMDD-HHMMSS"; an integer beyond 32 bits is kept as
  //   the nearest one a stored integer holds, and named the same way.
  // - A file that cannot be used now (permission, full disk, lock, I/O error) is left untouched: the
  //   store runs in memory and tries the file again at later commits.
  // - A newer game's file, or a database of another layout, is read where possible and never written.
  // - A store file (or its -wal, -shm or -journal) that is a symbolic link is refused and never written:
  //   nothing leaves the save folder through a link.
  PrefStore(std::filesystem::path file, Log& log);
  // A store with no file.
  explicit PrefStore(Log& log);
  ~PrefStore();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  void set_log(Log& log) { log_ = &log; }

  // Reading a missing key, or one stored with another type, gives the fallback.
  int get_int(std::string_view key, int fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view fallback = "") const;

  void set_int(std::string_view key, int v);
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);

  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // A change of a balance and what made it: numbered (its seq is set here), kept in memory with the
  // newest kJournalRows, and written to the file with the next commit, in the same transaction as the
  // values changed with it. The file keeps the newest kJournalRows too.
  void journal(JournalRow row);
  const std::deque<JournalRow>& journal() const { return journal_; }

  std::optional<PrefType> type_of(std::string_view key) const;
  // Sorted by key.
  std::vector<PrefEntry> entries() const;

  // Called at every frame boundary. Writes every change since the last successful commit in one
  // transaction. After a failure the changes stay pending and are retried at later calls, waiting
  // twice as many calls after each failure (up to a limit); a file that could not be opened is tried
  // again the same way.
  void commit();
  // Commits at once, whatever the wait, and folds the write-ahead log back into the main file.
  void flush();
  // The end of a frame: commits, and folds the log back only once it has grown past
  // kWalCheckpointPages, so a frame's commit never pays for a checkpoint it did not ask for.
  void end_frame();
  static constexpr int kWalCheckpointPages = 4096;
  // Pages in the write-ahead log since it was last folded back.
  int wal_pages() const { return wal_pages_; }
  size_t pending_changes() const { return dirty_.size(); }
  const std::filesystem::path& path() const { return path_; }

  // False while a store meant to keep a file cannot save to it; `save_problem` says why.
  bool saving() const { return problem_.empty(); }
  const std::string& save_problem() const { return problem_; }

 private:
  // Alternative index matches PrefType.
  using Value = std::variant<int, float, std::string>;

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbClose>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

  enum class State {
    Memory,   // no file wanted
    File,     // saving to the file
    Waiting,  // the file cannot be used now; tried again later
    Foreign,  // the file is not ours to write
  };

  // Calls to skip before the next attempt, doubling after each failure.
  class Backoff {
   public:
    bool due();
    void failed();
    void reset() { wait_ = 0, next_ = 1; }

   private:
    int wait_ = 0;
    int next_ = 1;
  };

  // Loads the file into `loaded`; Ok means the connection is ready to write.
  PrefFileContents::Status open_file(ValueMap& loaded, std::string& problem);
  bool salvage(const PrefFileContents& contents, const JournalContents& journal, std::string& problem);
  void log_journal(const JournalContents& journal, const std::filesystem::path& backup);
  // A byte-for-byte copy of the file (and its log) as "<file>.backup-…".
  bool keep_backup(std::filesystem::path& backup, std::string& problem);
  void log_clamped(const PrefFileContents& contents, const std::filesystem::path& backup);
  bool rebuild(const std::string& damage);
  bool finish_rebuild();
  void remove_partial_copies();
  bool configure(bool fresh, std::string& problem);
  bool prepare_statements(std::string& problem);
  void start(bool retry);
  void adopt_file_values(ValueMap file_values, bool fresh);
  // The file's journal first, then this session's rows it does not hold yet, numbered after it.
  void adopt_journal(JournalContents file);
  bool journal_pending() const { return !journal_.empty() && journal_.back().seq > journal_written_; }
  bool write_journal(std::string& problem);
  // A store without a file drops its changes at each commit.
  void forget_pending();
  // Quiet when retrying: the first attempt reported the file.
  bool move_aside(const std::string& problem, bool quiet);
  void close(bool checkpoint);
  int wal_pages_ = 0;
  void set(std::string_view key, Value v);
  const Value* find(std::string_view key) const;
  bool write_dirty(std::string& problem);
  void try_commit();

  std::filesystem::path path_;
  Log* log_;
  State state_ = State::Memory;
  Backoff backoff_;

  ValueMap values_;
  // Keys whose value differs from the file; a dirty key missing from values_ is a pending delete.
  std::unordered_set<std::string, StringHash, std::equal_to<>> dirty_;
  // While waiting for the file: the values it held when last read (empty when it could not be read),
  // so that reopening it can tell the player's changes of this session from older values.
  ValueMap base_;
  std::string problem_;

  std::deque<JournalRow> journal_;
  long long journal_seq_ = 0;      // the last seq given out
  long long journal_written_ = 0;  // the last seq the file holds
  // False for a file whose journal table is not ours: the rows then stay in memory.
  bool journal_to_file_ = true;
  JournalContents opened_journal_;  // read by open_file, taken by start

  // db_ comes first so it outlives the statements prepared on it.
  Db db_;
  Stmt begin_, commit_, rollback_, upsert_, delete_, journal_insert_, journal_trim_;
};

}  // namespace stv
