// The preference store against the plain structures it wraps: a hash map and a raw SQLite transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.hpp"
#include "platform/prefs/pref_store.hpp"
#include "ratio.hpp"

namespace {

std::vector<std::string> make_keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("key_" + std::to_string(i));
  return keys;
}

std::filesystem::path fresh_file(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "stuntville-bench";
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

void BM_StoreSet(benchmark::State& state) {
  stv::Log log;
  stv::PrefStore store(log);
  auto keys = make_keys(1000);
  int v = 0;
  for (auto _ : state) {
    for (const auto& k : keys) store.set_int(k, ++v);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_StoreSet);

void BM_MapInsert(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  auto keys = make_keys(1000);
  int v = 0;
  for (auto _ : state) {
    for (const auto& k : keys) map.insert_or_assign(k, ++v);
    benchmark::DoNotOptimize(map);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_MapInsert);
STV_RATIO("store set vs unordered_map insert", "BM_StoreSet", "BM_MapInsert", 3.0)

void BM_StoreCommit100(benchmark::State& state) {
  stv::Log log;
  stv::PrefStore store(fresh_file("commit.db"), log);
  auto keys = make_keys(100);
  int v = 0;
  for (auto _ : state) {
    for (const auto& k : keys) store.set_int(k, ++v);
    store.commit();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreCommit100);

// The same 100 upserts in one transaction on the same schema and settings, with a prepared statement.
void BM_RawSqliteTransaction100(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(fresh_file("raw.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &st, nullptr);
  auto keys = make_keys(100);
  int v = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& k : keys) {
      sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
      sqlite3_bind_int(st, 2, 0);
      sqlite3_bind_int(st, 3, ++v);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteTransaction100);
STV_RATIO("end-of-frame commit of 100 keys vs raw sqlite3 transaction", "BM_StoreCommit100",
          "BM_RawSqliteTransaction100", 1.2)

}  // namespace
