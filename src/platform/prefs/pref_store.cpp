#include "platform/prefs/pref_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

namespace stv {

namespace fs = std::filesystem;

namespace {

// Bump when the table layout changes; files with another version are not ours to read.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// Opening may wait for another process finishing its own recovery; a commit runs inside a frame
// and must never stall it, so it gives up at once and retries next frame.
constexpr int kOpenBusyMs = 1000;
constexpr int kCommitBusyMs = 0;
constexpr int kFlushBusyMs = 1000;
// Keys in error messages are cut so a huge key cannot flood the log.
constexpr size_t kMaxKeyInMessage = 64;

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Log entries are single lines: integrity reports span several and keys may hold control bytes.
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
  if (key.size() <= kMaxKeyInMessage) return "'" + std::string(key) + "'";
  return "'" + std::string(key.substr(0, kMaxKeyInMessage)) + "...'";
}

// Failures that say nothing about the file itself: someone else holds it, or we ran out of memory.
bool is_transient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

bool exists_quietly(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// "<file>.corrupt-YYYYMMDD-HHMMSS", with a counter when an earlier one from the same second is there.
fs::path aside_path_for(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path base = with_suffix(file, std::string(".corrupt-") + stamp);
  fs::path candidate = base;
  for (int n = 1;; ++n) {
    bool taken = exists_quietly(candidate);
    for (std::string_view side : kSidecars) taken = taken || exists_quietly(with_suffix(candidate, side));
    if (!taken) return candidate;
    candidate = with_suffix(base, "-" + std::to_string(n));
  }
}

std::string column_string(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int bytes = sqlite3_column_bytes(st, col);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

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

PrefStore::PrefStore(fs::path file, Log& log) : path_(std::move(file)), log_(log) {
  std::string problem;
  switch (open_file(problem)) {
    case OpenResult::Ok:
      return;
    case OpenResult::Corrupt:
      recover_from_corrupt_file(problem);
      return;
    case OpenResult::Unavailable:
      log_.error("prefs: cannot open " + quoted(path_) + ": " + problem +
                 "; preferences will not be saved this session");
      open_in_memory();
      return;
  }
}

PrefStore::PrefStore(Log& log) : log_(log) {
  open_in_memory();
}

PrefStore::~PrefStore() {
  flush();
  close(true);
}

PrefStore::OpenResult PrefStore::open_file(std::string& problem) {
  close(true);
  file_backed_ = false;
  if (path_.empty()) {
    problem = "no file name given";
    return OpenResult::Unavailable;
  }
  const bool existed = exists_quietly(path_);
  const int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    close(false);
    // A file we were about to create cannot be corrupt: the folder is the problem.
    return existed && !is_transient(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  sqlite3_busy_timeout(db_.get(), kOpenBusyMs);

  bool fresh = false;
  if (const OpenResult r = load_and_validate(fresh, problem); r != OpenResult::Ok) {
    values_.clear();
    // Leave a rejected file exactly as found: no checkpoint into it on close.
    close(false);
    return r;
  }
  if (!configure(fresh, problem) || !prepare_statements(problem)) {
    // The values loaded are good; the caller keeps them in memory.
    close(false);
    return OpenResult::Unavailable;
  }
  file_backed_ = true;
  return OpenResult::Ok;
}

PrefStore::OpenResult PrefStore::load_and_validate(bool& fresh, std::string& problem) {
  sqlite3* db = db_.get();
  values_.clear();
  auto sqlite_failure = [&](int rc) {
    problem = sqlite3_errmsg(db);
    return is_transient(rc) ? OpenResult::Unavailable : OpenResult::Corrupt;
  };
  auto corrupt = [&](std::string why) {
    problem = std::move(why);
    return OpenResult::Corrupt;
  };
  auto prepare = [&](const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
  };

  Stmt st;
  int rc = prepare("PRAGMA quick_check", st);
  if (rc != SQLITE_OK) return sqlite_failure(rc);
  bool first = true;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const std::string line = column_string(st.get(), 0);
    if (!first || line != "ok") return corrupt("integrity check failed: " + line);
    first = false;
  }
  if (rc != SQLITE_DONE) return sqlite_failure(rc);

  rc = prepare("PRAGMA user_version", st);
  if (rc != SQLITE_OK) return sqlite_failure(rc);
  if ((rc = sqlite3_step(st.get())) != SQLITE_ROW) return sqlite_failure(rc);
  const int user_version = sqlite3_column_int(st.get(), 0);

  rc = prepare("SELECT type, name FROM sqlite_master", st);
  if (rc != SQLITE_OK) return sqlite_failure(rc);
  bool has_table = false;
  bool has_objects = false;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    has_objects = true;
    const std::string type = column_string(st.get(), 0);
    const std::string name = column_string(st.get(), 1);
    if (type == "table" && name == "prefs") {
      has_table = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
      return corrupt("unexpected " + type + " '" + name + "'");
    }
  }
  if (rc != SQLITE_DONE) return sqlite_failure(rc);
  if (!has_objects && user_version == 0) {
    fresh = true;
    return OpenResult::Ok;
  }
  if (user_version != kSchemaVersion)
    return corrupt("schema version " + std::to_string(user_version) + ", expected " +
                   std::to_string(kSchemaVersion));
  if (!has_table) return corrupt("no prefs table");

  struct Column {
    const char* name;
    const char* type;
    int not_null;
    int primary_key;
  };
  constexpr Column kColumns[] = {{"key", "TEXT", 0, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
  rc = prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", st);
  if (rc != SQLITE_OK) return sqlite_failure(rc);
  size_t column = 0;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const std::string name = column_string(st.get(), 0);
    if (column >= std::size(kColumns)) return corrupt("unexpected column '" + name + "'");
    const Column& want = kColumns[column];
    if (name != want.name || column_string(st.get(), 1) != want.type ||
        sqlite3_column_int(st.get(), 2) != want.not_null ||
        sqlite3_column_int(st.get(), 3) != want.primary_key)
      return corrupt("column " + std::to_string(column + 1) + " is '" + name + "', not the expected '" +
                     want.name + "'");
    ++column;
  }
  if (rc != SQLITE_DONE) return sqlite_failure(rc);
  if (column != std::size(kColumns)) return corrupt("prefs table has too few columns");

  rc = prepare("SELECT key, type, value FROM prefs", st);
  if (rc != SQLITE_OK) return sqlite_failure(rc);
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) return corrupt("a key that is not text");
    std::string key = column_string(st.get(), 0);
    const std::string where = "key " + key_for_message(key);
    if (sqlite3_column_type(st.get(), 1) != SQLITE_INTEGER) return corrupt(where + " has no type number");
    const long long type = sqlite3_column_int64(st.get(), 1);
    const int storage = sqlite3_column_type(st.get(), 2);
    Value value;
    if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
      const long long v = sqlite3_column_int64(st.get(), 2);
      if (v < INT_MIN || v > INT_MAX) return corrupt(where + " holds an integer out of range");
      value = static_cast<int>(v);
    } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_FLOAT) {
      value = static_cast<float>(sqlite3_column_double(st.get(), 2));
    } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      value = std::numeric_limits<float>::quiet_NaN();
    } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
      value = column_string(st.get(), 2);
    } else if (type < 0 || type > static_cast<int>(PrefType::String)) {
      return corrupt(where + " has unknown type " + std::to_string(type));
    } else {
      return corrupt(where + " holds a value that does not match its type");
    }
    if (!values_.emplace(std::move(key), std::move(value)).second) return corrupt(where + " appears twice");
  }
  if (rc != SQLITE_DONE) return sqlite_failure(rc);
  return OpenResult::Ok;
}

bool PrefStore::configure(bool fresh, std::string& problem) {
  sqlite3* db = db_.get();
  if (sqlite3_db_readonly(db, "main") == 1) {
    // Still usable for reading; every commit will fail and say so once.
    log_.error("prefs: " + quoted(path_) + " is read-only; changes will not be saved");
    return true;
  }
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
  if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    problem = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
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
  };
  for (const Wanted& w : wanted) {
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

void PrefStore::recover_from_corrupt_file(const std::string& problem) {
  const std::string what =
      "prefs: " + quoted(path_) + " is not a readable preference store (" + one_line(problem) + ")";
  const fs::path aside = aside_path_for(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    log_.error(what + " and could not be moved to " + quoted(aside) + ": " + ec.message() +
               "; preferences will not be saved this session");
    open_in_memory();
    return;
  }
  for (std::string_view side : kSidecars) {
    const fs::path from = with_suffix(path_, side);
    if (!exists_quietly(from)) continue;
    fs::rename(from, with_suffix(aside, side), ec);
    if (ec) {
      // A stale log left beside a new file would be replayed into it, so do not create one.
      log_.error(what + "; moved it to " + quoted(aside) + " but could not move " + quoted(from) + ": " +
                 ec.message() + "; preferences will not be saved this session");
      open_in_memory();
      return;
    }
  }
  log_.error(what + "; moved it to " + quoted(aside) + " and starting with empty preferences");
  std::string again;
  if (open_file(again) != OpenResult::Ok) {
    log_.error("prefs: cannot create " + quoted(path_) + ": " + again +
               "; preferences will not be saved this session");
    open_in_memory();
  }
}

void PrefStore::open_in_memory() {
  close(true);
  file_backed_ = false;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);
  std::string problem;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_.get(), kCreateSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK || !prepare_statements(problem)) {
    // Only memory exhaustion gets here; the values still work, commits become no-ops.
    close(true);
  }
}

void PrefStore::close(bool checkpoint) {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  delete_.reset();
  if (db_ && !checkpoint) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db_.reset();
}

const PrefStore::Value* PrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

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
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefStore::delete_all() {
  for (const auto& [key, value] : values_) dirty_.insert(key);
  values_.clear();
}

std::optional<PrefType> PrefStore::type_of(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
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

bool PrefStore::write_dirty(std::string& problem) {
  sqlite3* db = db_.get();
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_reset(st);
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
  return run(commit_.get());
}

void PrefStore::commit() {
  if (dirty_.empty()) return;
  if (!db_) {
    dirty_.clear();
    return;
  }
  sqlite3_busy_timeout(db_.get(), kCommitBusyMs);
  std::string problem;
  if (!write_dirty(problem)) {
    if (!sqlite3_get_autocommit(db_.get())) {
      sqlite3_step(rollback_.get());
      sqlite3_reset(rollback_.get());
    }
    if (problem != commit_error_) {
      log_.error("prefs: could not save " + std::to_string(dirty_.size()) + " changes to " + quoted(path_) +
                 ": " + problem + "; keeping them to retry");
      commit_error_ = problem;
    }
    return;
  }
  dirty_.clear();
  if (!commit_error_.empty()) {
    log_.plain("prefs: saving to " + quoted(path_) + " works again");
    commit_error_.clear();
  }
}

void PrefStore::flush() {
  commit();
  if (!file_backed_ || !db_) return;
  sqlite3_busy_timeout(db_.get(), kFlushBusyMs);
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)
    log_.error("prefs: could not checkpoint " + quoted(path_) + ": " + sqlite3_errmsg(db_.get()));
}

}  // namespace stv
