#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::RawDb;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

std::string noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xff);
  return out;
}

// A genuine store spanning many pages, left without a log file.
void write_real_store(const fs::path& file) {
  Log log;
  PrefStore store(file, log);
  for (int i = 0; i < 400; ++i) store.set_string("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  store.flush();
}

void write_schema(const fs::path& file, const std::string& sql) {
  RawDb raw(file);
  raw.exec(sql);
}

const std::string kGoodTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);";

struct CorruptCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  bool with_sidecars = false;
};

std::vector<CorruptCase> corrupt_cases() {
  return {
      {"garbage bytes", [](const fs::path& f) { write_bytes(f, noise(4096, 1)); }, true},
      {"text file", [](const fs::path& f) { write_bytes(f, "volume=80\nname=Ace\n"); }},
      {"truncated store",
       [](const fs::path& f) {
         write_real_store(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"scribbled page",
       [](const fs::path& f) {
         write_real_store(f);
         std::string bytes = read_bytes(f);
         const std::string junk = noise(4096, 2);
         bytes.replace(4096 * 3, junk.size(), junk);
         write_bytes(f, bytes);
       }},
      {"damaged key index",  // loading never reads the index; only the integrity check sees this
       [](const fs::path& f) {
         write_real_store(f);
         int page = 0, page_size = 0;
         {
           RawDb raw(f);
           page = std::stoi(
               raw.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
           page_size = std::stoi(raw.scalar("PRAGMA page_size"));
         }
         std::string bytes = read_bytes(f);
         bytes.replace(static_cast<size_t>(page - 1) * page_size, page_size, noise(page_size, 5));
         write_bytes(f, bytes);
       }},
      {"wrong columns",
       [](const fs::path& f) {
         write_schema(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, val); PRAGMA user_version = 1;");
       }},
      {"foreign tables only",
       [](const fs::path& f) { write_schema(f, "CREATE TABLE scores(name, points);"); }},
      {"foreign table beside prefs",
       [](const fs::path& f) {
         write_schema(f, kGoodTable + "CREATE TABLE extra(x); PRAGMA user_version = 1;");
       }},
      {"wrong user_version",
       [](const fs::path& f) {
         write_schema(f, kGoodTable + "INSERT INTO prefs VALUES('a', 0, 1); PRAGMA user_version = 2;");
       }},
      {"missing user_version", [](const fs::path& f) { write_schema(f, kGoodTable); }},
      {"type out of range",
       [](const fs::path& f) {
         write_schema(f, kGoodTable + "INSERT INTO prefs VALUES('a', 7, 1); PRAGMA user_version = 1;");
       }},
      {"value not matching its type",
       [](const fs::path& f) {
         write_schema(f, kGoodTable + "INSERT INTO prefs VALUES('a', 0, 'text'); PRAGMA user_version = 1;");
       }},
      {"null key",
       [](const fs::path& f) {
         write_schema(f, kGoodTable + "INSERT INTO prefs VALUES(NULL, 0, 1); PRAGMA user_version = 1;");
       }},
  };
}

std::vector<fs::path> asides_in(const fs::path& dir) {
  static const std::regex name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> out;
  for (const auto& item : fs::directory_iterator(dir))
    if (std::regex_match(item.path().filename().string(), name)) out.push_back(item.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PrefStoreCorruptFile, IsMovedAsideAndTheStoreStartsEmpty) {
  for (const CorruptCase& c : corrupt_cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    c.write(file);
    if (c.with_sidecars) {
      write_bytes(fs::path(file.string() + "-wal"), noise(1000, 3));
      write_bytes(fs::path(file.string() + "-shm"), noise(500, 4));
    }
    const std::string original = read_bytes(file);

    Log log;
    {
      PrefStore store(file, log);
      EXPECT_TRUE(store.entries().empty());
      EXPECT_EQ(store.pending_changes(), 0u);
      store.set_int("fresh", 1);
    }
    const std::vector<fs::path> asides = asides_in(dir.path());
    ASSERT_EQ(asides.size(), 1u);
    const fs::path& aside = asides[0];
    EXPECT_EQ(read_bytes(aside), original) << "the bad file is kept as it was";
    if (c.with_sidecars) {
      EXPECT_EQ(read_bytes(aside.string() + "-wal"), noise(1000, 3));
      // The -shm is only an index SQLite rebuilds from the log, so its bytes may change.
      EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
    }

    ASSERT_EQ(log.lines().size(), 1u);
    const LogLine& line = log.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("'" + file.string() + "'"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("'" + aside.string() + "'"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;

    Log reopen_log;
    PrefStore reopened(file, reopen_log);
    EXPECT_EQ(reopened.get_int("fresh"), 1);
    EXPECT_TRUE(reopen_log.lines().empty());
  }
}

TEST(PrefStoreCorruptFile, RepeatedCorruptionKeepsEveryEarlierCopy) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  for (unsigned round = 0; round < 3; ++round) {
    write_bytes(file, noise(2048, 10 + round));
    Log log;
    PrefStore store(file, log);
    EXPECT_EQ(log.count("is not a readable preference store"), 1);
  }
  const std::vector<fs::path> asides = asides_in(dir.path());
  ASSERT_EQ(asides.size(), 3u);
  std::vector<std::string> contents;
  for (const fs::path& p : asides) contents.push_back(read_bytes(p));
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {noise(2048, 10), noise(2048, 11), noise(2048, 12)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
}

}  // namespace
}  // namespace stv
