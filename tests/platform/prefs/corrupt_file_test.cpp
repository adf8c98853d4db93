/*
 * Puts files that a PrefStore cannot use as they stand in a temporary folder, opens a store on
 * them, and compares the folder and the log with what is expected. The outcomes differ by kind of
 * file: bytes that are no database are moved aside, another program's schema or a symbolic link is
 * refused with saving switched off, and single unreadable rows are dropped after a copy is made.
 * The tests take the original bytes before the store opens, because opening may replace or rewrite
 * the file. Several of them close the store at the end of an inner block, so what closing writes
 * is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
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

// std::mt19937 yields the same sequence for a seed on every platform, so a test can call this
// again with the same arguments to get the expected bytes instead of keeping a copy.
std::string noise(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xff);
  return out;
}

// A genuine store spanning many pages, left without a log file.
void write_real_store(const fs::path& file) {
  // Declared before the store so that it is destroyed after it.
  Log log;
  PrefStore store(file, log);
  // The values come to 400 * 300 = 120,000 bytes. The fill letter cycles, so key27 holds 300 times
  // 'b'.
  for (int i = 0; i < 400; ++i) store.set_string("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  store.flush();
}

// Goes around PrefStore to build tables it would not create itself. The connection ends on return,
// before a caller reads the file's bytes.
void write_schema(const fs::path& file, const std::string& sql) {
  RawDb raw(file);
  raw.exec(sql);
}

const std::string kGoodTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);";

struct CorruptCase {
  const char* name;
  std::function<void(const fs::path&)> write;
  // Also puts noise in the -wal and -shm files, which then have to move along with the main file.
  bool with_sidecars = false;
};

std::vector<CorruptCase> corrupt_cases() {
  return {
      {"garbage bytes", [](const fs::path& f) { write_bytes(f, noise(4096, 1)); }, true},
      {"text file", [](const fs::path& f) { write_bytes(f, "volume=80\nname=Ace\n"); }},
  };
}

std::vector<fs::path> asides_in(const fs::path& dir) {
  // The optional number at the end allows for several files set aside within one second. The whole
  // name must match, so a "-wal" or "-shm" moved along is not counted as another aside.
  static const std::regex name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> out;
  for (const auto& item : fs::directory_iterator(dir))
    if (std::regex_match(item.path().filename().string(), name)) out.push_back(item.path());
  // Directory iteration has no defined order.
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
    // Has to be read before the store opens: afterwards this path names the fresh store.
    const std::string original = read_bytes(file);

    Log log;
    {
      PrefStore store(file, log);
      EXPECT_TRUE(store.entries().empty());
      // Starting over empty must not count as a change waiting to be saved.
      EXPECT_EQ(store.pending_changes(), 0u);
      // Neither commit nor flush follows, so the value found on reopening was saved by closing the
      // store.
      store.set_int("fresh", 1);
    }
    const std::vector<fs::path> asides = asides_in(dir.path());
    // Stops the test here on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(asides.size(), 1u);
    const fs::path& aside = asides[0];
    EXPECT_EQ(read_bytes(aside), original) << "the bad file is kept as it was";
    if (c.with_sidecars) {
      EXPECT_EQ(read_bytes(aside.string() + "-wal"), noise(1000, 3));
      // The -shm is only an index SQLite rebuilds from the log, so its bytes may change.
      EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
    }

    // One line covers the whole move, side files included, and the later write and close add none.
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
    // Overwrites the store that the previous round left at the same path. That store was closed
    // when its loop body ended.
    write_bytes(file, noise(2048, 10 + round));
    Log log;
    PrefStore store(file, log);
    EXPECT_EQ(log.count("is not a readable preference store"), 1);
  }
  const std::vector<fs::path> asides = asides_in(dir.path());
  ASSERT_EQ(asides.size(), 3u);
  std::vector<std::string> contents;
  for (const fs::path& p : asides) contents.push_back(read_bytes(p));
  // Both sides are sorted by content, so the test does not depend on the names sorting in the
  // order of the rounds.
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {noise(2048, 10), noise(2048, 11), noise(2048, 12)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contents, expected);
}

// Every file in the folder with its bytes.
std::map<std::string, std::string> folder_snapshot(const fs::path& dir) {
  // Keyed by file name, so comparing two snapshots shows added and removed files as well as
  // changed bytes.
  std::map<std::string, std::string> out;
  for (const auto& item : fs::directory_iterator(dir))
    out[item.path().filename().string()] = read_bytes(item.path());
  return out;
}

struct ForeignCase {
  const char* name;
  std::string sql;
  const char* problem;  // part of the error line
  // True where the values can still be read although saving is off: "coins" must then give 5000
  // instead of the default -1.
  bool values_readable = false;
};

TEST(PrefStoreForeignFile, IsLeftUntouchedAndNothingIsWritten) {
  const std::string row = "INSERT INTO prefs VALUES('coins', 0, 5000);";
  const ForeignCase cases[] = {
      {"wrong columns", "CREATE TABLE prefs(key TEXT PRIMARY KEY, val); PRAGMA user_version = 1;",
       "column 2 is 'val'"},
      {"foreign tables only", "CREATE TABLE scores(name, points);", "not a preference store"},
      {"missing user_version", kGoodTable + row, "not a preference store (schema version 0)"},
      {"newer version", kGoodTable + row + "CREATE TABLE garage(car); PRAGMA user_version = 2;",
       "newer version of the game (schema version 2", true},
      {"trigger on the table",
       kGoodTable + row +
           "CREATE TABLE log(k); CREATE TRIGGER spy AFTER INSERT ON prefs "
           "BEGIN INSERT INTO log VALUES(new.key); END; PRAGMA user_version = 1;",
       "trigger 'spy'"},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_schema(file, c.sql);
    const auto before = folder_snapshot(dir.path());
    // The second session must meet the same file and refuse it the same way, so nothing about the
    // refusal may depend on a first visit.
    for (int session = 0; session < 2; ++session) {
      Log log;
      PrefStore store(file, log);
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& line = log.lines()[0].text;
      EXPECT_NE(line.find("'" + file.string() + "' is left as it is"), std::string::npos) << line;
      EXPECT_NE(line.find(c.problem), std::string::npos) << line;
      EXPECT_FALSE(store.saving());
      EXPECT_EQ(store.get_int("coins", -1), c.values_readable ? 5000 : -1);
      // From here on the test tries each way of writing: changes, commit, flush and, at the end of
      // the block, closing.
      store.set_int("coins", 1);
      store.set_string("new", "value");
      store.commit();
      store.flush();
    }
    EXPECT_EQ(folder_snapshot(dir.path()), before) << "not one byte written, no file added";
  }
}

// A link as the store or one of its side files once led every commit out of the save folder.
TEST(PrefStoreLinks, ALinkAmongTheStoreFilesIsRefusedAndNothingIsWrittenThroughIt) {
  struct Case {
    const char* link;    // the store file that is a link
    bool target_exists;  // false: a link to nothing, which a write would create
  };
  const Case cases[] = {{"prefs.db", true},
                        {"prefs.db", false},
                        {"prefs.db-wal", true},
                        {"prefs.db-shm", true},
                        {"prefs.db-journal", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + (c.target_exists ? "" : " to nothing"));
    TempDir save, elsewhere;
    const fs::path file = save.path() / "prefs.db", target = elsewhere.path() / "target";
    // With a side file as the link, the main file is a sound store, which leaves the link as the
    // one reason to refuse. It is written before the link exists, so that building it cannot write
    // through the link.
    if (std::string(c.link) != "prefs.db") write_real_store(file);
    if (c.target_exists) {
      // The target of a linked main file is a sound store too, so its content gives no cause for
      // refusal.
      if (std::string(c.link) == "prefs.db")
        write_real_store(target);
      else
        write_bytes(target, "theirs");
    }
    fs::create_symlink(target, save.path() / c.link);
    const auto before = folder_snapshot(save.path());
    // Empty when the link points to nothing, so a target created through the link would show up as
    // a new entry.
    const auto target_before = folder_snapshot(elsewhere.path());
    Log log;
    {
      PrefStore store(file, log);
      EXPECT_FALSE(store.saving());
      store.set_int("coins", 1);
      store.commit();
      store.flush();
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("'" + (save.path() / c.link).string() + "' is a symbolic link"),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_EQ(folder_snapshot(save.path()), before);
    EXPECT_EQ(folder_snapshot(elsewhere.path()), target_before) << "nothing written through the link";
  }
}

struct BadRow {
  std::string insert;  // the values of one row
  const char* key;     // as named on the log
  const char* reason;
};

TEST(PrefStoreBadRows, AreDroppedOneByOneAfterTheFileIsCopied) {
  // The order matters: the five good rows inserted first take rowids 1 to 5 and these take 6 to
  // 11, which is why the null key is reported as row 10 and the blob key as row 11. SQLite accepts
  // a NULL in a TEXT PRIMARY KEY, and text that is no number stays text in an INTEGER column, so
  // all of these inserts succeed.
  const BadRow bad_rows[] = {
      {"('skin', 7, 1)", "'skin'", "unknown type 7"},
      {"('level', 0, 'three')", "'level'", "type 0 holding text"},
      {"('volume', 1, x'00')", "'volume'", "type 1 holding a blob"},
      {"('untyped', 'zero', 1)", "'untyped'", "no type number"},
      {"(NULL, 0, 1)", "'<row 10>'", "the key is null"},
      {"(x'6b6579', 2, 'v')", "'<row 11>'", "the key is a blob"},
  };
  std::string sql = kGoodTable +
                    "INSERT INTO prefs VALUES('coins', 0, 5000), ('name', 2, 'Ace'), ('vol', 1, 0.5), "
                    "('huge', 0, 5000000000),"
                    "('debt', 0, -5000000000);";
  for (const BadRow& b : bad_rows) sql += "INSERT INTO prefs(key, type, value) VALUES" + b.insert + ";";
  sql += "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine'); PRAGMA user_version = 1;";

  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_schema(file, sql);
  const std::string original = read_bytes(file);
  {
    Log log;
    PrefStore store(file, log);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.get_int("coins"), 5000);
    EXPECT_EQ(store.get_string("name"), "Ace");
    // 0.5 is exact in binary, so comparing for equality holds.
    EXPECT_EQ(store.get_float("vol"), 0.5f);
    // Integers beyond 32 bits are kept as the nearest ones a stored integer holds.
    EXPECT_EQ(store.get_int("huge"), INT32_MAX);
    EXPECT_EQ(store.get_int("debt"), INT32_MIN);
    EXPECT_EQ(store.entries().size(), 5u);
    ASSERT_EQ(log.lines().size(), 1 + std::size(bad_rows) + 2);
    EXPECT_EQ(
        log.count("key 'huge' held 5000000000, beyond what a stored integer holds; it is kept as 2147483647"),
        1);
    EXPECT_EQ(
        log.count(
            "key 'debt' held -5000000000, beyond what a stored integer holds; it is kept as -2147483648"),
        1);
    EXPECT_NE(log.lines()[0].text.find("held 6 rows this version cannot read"), std::string::npos)
        << log.lines()[0].text;
    for (size_t i = 0; i < std::size(bad_rows); ++i) {
      SCOPED_TRACE(bad_rows[i].insert);
      EXPECT_EQ(log.lines()[i + 1].text,
                std::string("prefs: dropped key ") + bad_rows[i].key + ": " + bad_rows[i].reason);
    }
    store.set_int("coins", 5100);
  }
  std::vector<fs::path> backups;
  for (const auto& item : fs::directory_iterator(dir.path())) {
    const std::string name = item.path().filename().string();
    // A database with some unreadable rows must not be treated as a corrupt file and moved aside.
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    if (std::regex_match(name, std::regex(R"(prefs\.db\.backup-\d{8}-\d{6})")))
      backups.push_back(item.path());
  }
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(read_bytes(backups[0]), original) << "the copy is the file as it was, bad rows and all";
  EXPECT_EQ(fs::status(backups[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  Log log;
  PrefStore reopened(file, log);
  // The message is evaluated only when the check fails, and then there is a first line to index.
  EXPECT_TRUE(log.lines().empty()) << "the dropped rows are gone from the file: " << log.lines()[0].text;
  EXPECT_EQ(reopened.get_int("coins"), 5100);
  EXPECT_EQ(reopened.get_string("name"), "Ace");
  EXPECT_EQ(reopened.get_int("huge"), INT32_MAX);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT text FROM notes"), "mine") << "another table is left alone";
}

TEST(PrefStoreBadRows, AreKeptWhileNoCopyCanBeMade) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_schema(file, kGoodTable +
                         "INSERT INTO prefs VALUES('coins', 0, 5000), ('skin', 7, 1);"
                         "PRAGMA user_version = 1;");
  const std::string original = read_bytes(file);
  Log log;
  // Held by pointer so the store can be constructed under the size limit below and go on living
  // after the limit is lifted.
  std::unique_ptr<PrefStore> store;
  {
    // No file may grow: the copy cannot be written. Nothing in here may print.
    testing_support::FileSizeLimit full(0);
    store = std::make_unique<PrefStore>(file, log);
  }
  EXPECT_FALSE(store->saving());
  EXPECT_EQ(store->get_int("coins"), 5000) << "what could be read is shown";
  EXPECT_EQ(read_bytes(file), original) << "no row is dropped without a copy";
  EXPECT_EQ(log.count("no copy of the file could be kept"), 1);

  store->set_int("trophies", 1);
  // Saving need not resume at the first commit once files can grow again; the bound of 200 keeps a
  // store that never recovers from hanging the test.
  for (int frame = 0; frame < 200 && !store->saving(); ++frame) store->commit();
  EXPECT_TRUE(store->saving());
  // Counted over the whole log, so the row is reported once, not again for each attempt.
  EXPECT_EQ(log.count("prefs: dropped key 'skin': unknown type 7"), 1);
  // Reads through a second connection while the store is still open, so the result is what was
  // committed, not what the store holds in memory.
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"),
            "coins,trophies");
}

}  // namespace
}  // namespace stv
