// The preference store against the plain structures it wraps: a hash map, and raw SQLite doing the same
// upserts in one transaction per frame on the same schema and settings. Plus the frame-time tail of a
// frame that changes one key, where a checkpoint inside the frame would show.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "harness.hpp"
#include "platform/engine/log.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

std::vector<std::string> make_keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("key_" + std::to_string(i));
  return keys;
}

std::filesystem::path fresh_file(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "stuntville-bench";
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

// One item is one key set in memory.
bench::Setup store_set() {
  return [] {
    struct State {
      stv::Log log;
      stv::PrefStore store{log};
      std::vector<std::string> keys = make_keys(1000);
      int v = 0;
    };
    auto s = std::make_shared<State>();
    return bench::Batch([s](int64_t n) {
      for (int64_t i = 0; i < n; ++i) s->store.set_int(s->keys[static_cast<size_t>(i % 1000)], ++s->v);
    });
  };
}

bench::Setup map_insert() {
  return [] {
    struct State {
      std::unordered_map<std::string, int> map;
      std::vector<std::string> keys = make_keys(1000);
      int v = 0;
    };
    auto s = std::make_shared<State>();
    return bench::Batch([s](int64_t n) {
      for (int64_t i = 0; i < n; ++i) s->map.insert_or_assign(s->keys[static_cast<size_t>(i % 1000)], ++s->v);
      bench::keep(s->map);
    });
  };
}
STV_BENCH_REGISTER(bench::ratio("store set vs unordered_map insert", store_set(), map_insert(), 3.0))

// One item is one frame: `changed` keys set, then the end of the frame (its commit, and a checkpoint
// when the log has grown large).
bench::Setup store_frame(int changed) {
  return [changed] {
    struct State {
      stv::Log log;
      std::unique_ptr<stv::PrefStore> store;
      std::vector<std::string> keys;
      int v = 0;
    };
    auto s = std::make_shared<State>();
    s->store =
        std::make_unique<stv::PrefStore>(fresh_file("store" + std::to_string(changed) + ".db"), s->log);
    s->keys = make_keys(changed);
    return bench::Batch([s](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        for (const auto& k : s->keys) s->store->set_int(k, ++s->v);
        s->store->end_frame();
      }
    });
  };
}

// The same upserts on the same schema and settings, one transaction a frame, every statement (BEGIN
// and COMMIT included) prepared once, as the store prepares its own.
bench::Setup raw_sqlite_frame(int changed) {
  return [changed] {
    struct State {
      sqlite3* db = nullptr;
      sqlite3_stmt* begin = nullptr;
      sqlite3_stmt* upsert = nullptr;
      sqlite3_stmt* commit = nullptr;
      std::vector<std::string> keys;
      int v = 0;
      ~State() {
        for (sqlite3_stmt* st : {begin, upsert, commit}) sqlite3_finalize(st);
        sqlite3_close(db);
      }
      void run(sqlite3_stmt* st) const {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string("raw sqlite: ") + sqlite3_errmsg(db));
      }
    };
    auto s = std::make_shared<State>();
    bench::require(
        sqlite3_open(fresh_file("raw" + std::to_string(changed) + ".db").c_str(), &s->db) == SQLITE_OK,
        "raw sqlite: cannot open its file");
    bench::require(sqlite3_exec(s->db,
                                "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);",
                                nullptr, nullptr, nullptr) == SQLITE_OK,
                   "raw sqlite: cannot make its schema");
    // Checkpoints as rarely as the store's end of frame does.
    sqlite3_wal_autocheckpoint(s->db, stv::PrefStore::kWalCheckpointPages);
    auto prepare = [&s](const char* sql, sqlite3_stmt*& out) {
      bench::require(
          sqlite3_prepare_v3(s->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK,
          std::string("raw sqlite: cannot prepare ") + sql);
    };
    prepare("BEGIN IMMEDIATE", s->begin);
    prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        s->upsert);
    prepare("COMMIT", s->commit);
    s->keys = make_keys(changed);
    return bench::Batch([s](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        s->run(s->begin);
        for (const auto& k : s->keys) {
          sqlite3_bind_text(s->upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
          sqlite3_bind_int(s->upsert, 2, 0);
          sqlite3_bind_int(s->upsert, 3, ++s->v);
          s->run(s->upsert);
        }
        s->run(s->commit);
      }
    });
  };
}
STV_BENCH_REGISTER(bench::ratio("frame with 1 changed key (set + commit) vs raw sqlite3", store_frame(1),
                                raw_sqlite_frame(1), 1.3))
STV_BENCH_REGISTER(bench::ratio("frame with 20 changed keys (set + commit) vs raw sqlite3", store_frame(20),
                                raw_sqlite_frame(20), 1.3))
STV_BENCH_REGISTER(bench::ratio("end-of-frame commit of 100 keys vs raw sqlite3 transaction",
                                store_frame(100), raw_sqlite_frame(100), 1.2))

// Frame times (ms) of 10,000 frames that each change one key, sorted, and how many of them folded the
// log back (a checkpoint inside the frame).
struct FrameTimes {
  std::vector<double> ms;
  int checkpoints = 0;
};
FrameTimes one_key_frames() {
  constexpr int kFrames = 10000;
  stv::Log log;
  stv::PrefStore store(fresh_file("tail.db"), log);
  std::vector<double> ms;
  ms.reserve(kFrames);
  int checkpoints = 0;
  for (int i = 0; i < kFrames; ++i) {
    const int pages = store.wal_pages();
    const auto start = std::chrono::steady_clock::now();
    store.set_int("key", i);
    store.end_frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    checkpoints += store.wal_pages() < pages;
  }
  bench::require(checkpoints > 0, "no checkpoint in " + std::to_string(kFrames) + " frames");
  std::sort(ms.begin(), ms.end());
  return {ms, checkpoints};
}

// The tail without the rare frames, where a slow commit would show.
std::string frame_tail(bool& ok) {
  constexpr double kLimitMs = 1.0;
  const std::vector<double> ms = one_key_frames().ms;
  const double p999 = ms[ms.size() * 999 / 1000];
  ok = p999 <= kLimitMs;
  char out[160];
  std::snprintf(out, sizeof out, "p99.9 %.3f ms target <= %.1f ms %s   [median %.3f ms over %zu frames]",
                p999, kLimitMs, ok ? "ok" : "over", ms[ms.size() / 2], ms.size());
  return out;
}

// Every frame, the checkpoint frames included: none may miss a frame's share of the budget.
std::string worst_frame(bool& ok) {
  constexpr double kLimitMs = 2.0;
  const FrameTimes t = one_key_frames();
  const std::vector<double>& ms = t.ms;
  ok = ms.back() <= kLimitMs;
  size_t over = 0;
  for (double m : ms) over += m > kLimitMs;
  char out[200];
  std::snprintf(
      out, sizeof out,
      "max %.3f ms target <= %.1f ms %s   [%zu of %zu frames over, %d with a checkpoint; next slowest "
      "%.3f, %.3f ms]",
      ms.back(), kLimitMs, ok ? "ok" : "over", over, ms.size(), t.checkpoints, ms[ms.size() - 2],
      ms[ms.size() - 3]);
  return out;
}
STV_BENCH_REGISTER(bench::checks().push_back({"store frame time with one key changed per frame", frame_tail}))
STV_BENCH_REGISTER(bench::checks().push_back(
    {"store worst frame of 10,000 with one key changed, checkpoints included", worst_frame}))

}  // namespace
