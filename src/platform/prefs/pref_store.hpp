// Key/value preferences kept in memory and persisted to one SQLite file, a frame's changes at a time.
#pragma once

#include <cstddef>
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

struct sqlite3;
struct sqlite3_stmt;

namespace stv {

// The numbers are stored in the file's type column: never renumber.
enum class PrefType { Int = 0, Float = 1, String = 2 };

struct PrefEntry {
  std::string key;
  PrefType type;
  long long int_value = 0;
  double float_value = 0.0;
  std::string string_value;
};

// Not thread-safe; `log` must outlive the store.
class PrefStore {
 public:
  // Opens or creates the store file. A file that is not a readable store is moved aside to
  // "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal/-shm), logged, and the store starts empty.
  // If the file cannot be opened or moved, the store runs in memory only and says so on the log.
  PrefStore(std::filesystem::path file, Log& log);
  // A store with no file.
  explicit PrefStore(Log& log);
  ~PrefStore();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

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

  std::optional<PrefType> type_of(std::string_view key) const;
  // Sorted by key.
  std::vector<PrefEntry> entries() const;

  // Writes every change since the last successful commit in one transaction. On failure the
  // changes stay pending and are retried by the next call.
  void commit();
  // Commits and folds the write-ahead log back into the main file.
  void flush();
  size_t pending_changes() const { return dirty_.size(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  // Alternative index matches PrefType.
  using Value = std::variant<int, float, std::string>;

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbClose>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

  enum class OpenResult { Ok, Corrupt, Unavailable };

  OpenResult open_file(std::string& problem);
  OpenResult load_and_validate(bool& fresh, std::string& problem);
  bool configure(bool fresh, std::string& problem);
  bool prepare_statements(std::string& problem);
  void recover_from_corrupt_file(const std::string& problem);
  void open_in_memory();
  void close(bool checkpoint);
  void set(std::string_view key, Value v);
  const Value* find(std::string_view key) const;
  bool write_dirty(std::string& problem);

  std::filesystem::path path_;
  Log& log_;
  bool file_backed_ = false;

  std::unordered_map<std::string, Value, StringHash, std::equal_to<>> values_;
  // Keys whose value differs from the file; a dirty key missing from values_ is a pending delete.
  std::unordered_set<std::string, StringHash, std::equal_to<>> dirty_;
  // Last commit error logged, so a failure repeated every frame is logged once.
  std::string commit_error_;

  // db_ comes first so it outlives the statements prepared on it.
  Db db_;
  Stmt begin_, commit_, rollback_, upsert_, delete_;
};

}  // namespace stv
