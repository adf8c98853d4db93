/*
 * Drives a typed key-value store through its public calls, first without a file and then on a
 * SQLite file in a scratch folder. Setters and deletions change what the getters see at once and
 * raise the pending count, while commit(), flush(), end_frame() or the destructor carry the
 * changes to the file. A RawDb connection looks at that file from outside, or holds its write lock
 * to make commits fail. The Log receives errors and recoveries while the store lives, so each test
 * declares it before the store.
 */
#include "platform/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::error_lines;
using testing_support::FileSizeLimit;
using testing_support::nothing_set_aside;
using testing_support::RawDb;
using testing_support::TempDir;

// Each row reads one key through all three getters, with fallbacks that differ from the stored
// values. A getter that converted between types would show: "f" holds 2.5, and get_int must give
// -1 for it, not 2.
TEST(PrefStoreValues, ReadsGiveTheFallbackForMissingKeysAndOtherTypes) {
  Log log;
  PrefStore store(log);
  store.set_int("i", 7);
  store.set_float("f", 2.5f);
  store.set_string("s", "text");

  struct Case {
    const char* key;
    int as_int;
    float as_float;
    const char* as_string;
    // Empty for a key that is not there, so has_value() doubles as the expected answer of
    // has_key().
    std::optional<PrefType> type;
  };
  const Case cases[] = {
      {"i", 7, -1.0f, "fb", PrefType::Int},       {"f", -1, 2.5f, "fb", PrefType::Float},
      {"s", -1, -1.0f, "text", PrefType::String}, {"missing", -1, -1.0f, "fb", std::nullopt},
      {"I", -1, -1.0f, "fb", std::nullopt},  // keys are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.get_int(c.key, -1), c.as_int);
    EXPECT_EQ(store.get_float(c.key, -1.0f), c.as_float);
    EXPECT_EQ(store.get_string(c.key, "fb"), c.as_string);
    EXPECT_EQ(store.type_of(c.key), c.type);
    EXPECT_EQ(store.has_key(c.key), c.type.has_value());
  }
  EXPECT_EQ(store.get_int("missing"), 0);
  EXPECT_EQ(store.get_float("missing"), 0.0f);
  EXPECT_EQ(store.get_string("missing"), "");

  // Writing another type replaces the value and its type.
  store.set_string("i", "now text");
  // The int 7 stored earlier must be gone, not hidden behind the new string.
  EXPECT_EQ(store.get_int("i", -1), -1);
  EXPECT_EQ(store.get_string("i"), "now text");
  EXPECT_EQ(store.type_of("i"), PrefType::String);
}

TEST(PrefStoreValues, DeleteAndHasKey) {
  Log log;
  PrefStore store(log);
  store.set_int("a", 1);
  store.set_int("b", 2);
  // Committing here brings the pending count to zero, so the counts below measure the deletions
  // alone.
  store.commit();

  store.delete_key("missing");
  EXPECT_EQ(store.pending_changes(), 0u) << "deleting a missing key changes nothing";

  store.delete_key("a");
  EXPECT_FALSE(store.has_key("a"));
  EXPECT_EQ(store.get_int("a", -1), -1);
  EXPECT_TRUE(store.has_key("b"));
  // Removing a committed key is itself a change that the next commit has to write.
  EXPECT_EQ(store.pending_changes(), 1u);

  // A key deleted but not yet committed can be set again, and the later call wins.
  store.set_int("a", 3);
  EXPECT_EQ(store.get_int("a"), 3);

  store.delete_all();
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.has_key("b"));
  // delete_all() covers what was set before it, not what follows, so "c" is the single entry left.
  store.set_string("c", "kept");
  ASSERT_EQ(store.entries().size(), 1u);
  EXPECT_EQ(store.entries()[0].key, "c");
}

TEST(PrefStoreValues, EntriesAreSortedAndTyped) {
  Log log;
  PrefStore store(log);
  // Set out of alphabetical order, so insertion order cannot pass for sorted order.
  store.set_string("zeta", "z");
  store.set_float("alpha", 0.5f);
  store.set_int("mid", -4);
  const std::vector<PrefEntry> entries = store.entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "alpha");
  EXPECT_EQ(entries[0].type, PrefType::Float);
  EXPECT_EQ(entries[0].float_value, 0.5);
  EXPECT_EQ(entries[1].key, "mid");
  EXPECT_EQ(entries[1].type, PrefType::Int);
  EXPECT_EQ(entries[1].int_value, -4);
  EXPECT_EQ(entries[2].key, "zeta");
  EXPECT_EQ(entries[2].type, PrefType::String);
  EXPECT_EQ(entries[2].string_value, "z");
}

TEST(PrefStoreFile, ValuesPersistAcrossReopen) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  {
    // The scope destroys this store before the next one opens the file, so the values checked
    // below come from disk and not from this store's memory.
    PrefStore store(file, log);
    EXPECT_EQ(store.path(), file);
    store.set_int("volume", 80);
    store.set_int("min", std::numeric_limits<int>::min());
    store.set_float("sensitivity", 1.25f);
    store.set_string("name", "Ace");
    store.set_int("retyped", 1);
    // "retyped" and "volume" are already rows in the file when they change below, so the second
    // commit has to replace rows, including a stored type, and not just add new ones.
    store.commit();
    store.set_string("retyped", "one");
    store.set_int("volume", 65);
    store.commit();
  }
  PrefStore store(file, log);
  EXPECT_EQ(store.get_int("volume"), 65);
  EXPECT_EQ(store.get_int("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.get_float("sensitivity"), 1.25f);
  EXPECT_EQ(store.get_string("name"), "Ace");
  EXPECT_EQ(store.type_of("retyped"), PrefType::String);
  EXPECT_EQ(store.get_string("retyped"), "one");
  // Five distinct keys were set; a rewrite that added a second entry for "volume" or "retyped"
  // would give more.
  EXPECT_EQ(store.entries().size(), 5u);
  EXPECT_TRUE(log.lines().empty());
}

TEST(PrefStoreFile, ChangesReachTheFileOnlyOnCommit) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  RawDb raw(file);
  // scalar() throws when a statement cannot be prepared, so the "0" below also shows that the
  // table exists before the first commit.
  auto rows = [&] { return raw.scalar("SELECT count(*) FROM prefs"); };

  store.set_int("a", 1);
  store.set_float("b", 2.0f);
  store.set_string("c", "three");
  EXPECT_EQ(store.pending_changes(), 3u);
  EXPECT_EQ(rows(), "0");

  store.commit();
  EXPECT_EQ(store.pending_changes(), 0u);
  EXPECT_EQ(rows(), "3");
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'c'"), "three");

  store.delete_key("a");
  // Set and deleted between two commits, "temp" must leave no row behind.
  store.set_string("temp", "gone before commit");
  store.delete_key("temp");
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs WHERE key = 'a'"), "1");
  store.commit();
  // The inner SELECT sorts the keys because group_concat by itself promises no order.
  EXPECT_EQ(raw.scalar("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"), "b,c");

  store.delete_all();
  store.set_int("d", 4);
  // Still "b" and "c": neither the clearing nor the new key has reached the file.
  EXPECT_EQ(rows(), "2");
  store.commit();
  EXPECT_EQ(raw.scalar("SELECT group_concat(key, ',') FROM prefs"), "d");

  // flush() folds the log into the main file: a copy of that file alone holds everything.
  store.set_int("e", 5);
  // "e" has not been committed yet, so flush() has to commit pending changes before it folds the
  // log.
  store.flush();
  const fs::path copy = dir.path() / "copy.db";
  fs::copy_file(file, copy);
  RawDb copied(copy);
  EXPECT_EQ(copied.scalar("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"), "d,e");
  EXPECT_TRUE(log.lines().empty());
}

// Another connection holding the write lock makes any write attempt fail at once, which tells
// whether the store ran SQL at all.
TEST(PrefStoreFile, UnchangedValuesAndEmptyCommitsRunNoSql) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  store.set_int("a", 1);
  store.set_float("neg_zero", -0.0f);
  store.commit();

  RawDb other(file);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything in the file.
  other.exec("BEGIN IMMEDIATE");
  // Nothing is pending, so this must return without trying for the lock; an attempt would leave an
  // error line.
  store.commit();
  store.set_int("a", 1);
  // -0.0 and 0.0 compare equal as floats, so the store has to tell them apart by more than ==. The
  // same -0.0 again is no change, but 0.0 in its place is one.
  store.set_float("neg_zero", -0.0f);
  EXPECT_EQ(store.pending_changes(), 0u);
  store.commit();
  EXPECT_EQ(error_lines(log), 0);

  store.set_float("neg_zero", 0.0f);
  EXPECT_EQ(store.pending_changes(), 1u) << "0.0 replacing -0.0 is a change";
  // Frees the lock before the store's destructor saves the change still pending.
  other.exec("ROLLBACK");
}

TEST(PrefStoreFile, FailedCommitKeepsChangesAndRetries) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  RawDb other(file);
  store.set_int("a", 1);
  store.set_string("b", "two");

  other.exec("BEGIN IMMEDIATE");
  // Two commits stand for two frames that meet the same lock.
  store.commit();
  store.commit();
  ASSERT_EQ(error_lines(log), 1) << "a failure repeated every frame is logged once";
  EXPECT_NE(log.lines()[0].text.find("database is locked"), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find("'" + file.string() + "'"), std::string::npos);
  EXPECT_EQ(store.pending_changes(), 2u);
  // Reads are answered with the new value even though the file never received it.
  EXPECT_EQ(store.get_int("a"), 1);
  other.exec("ROLLBACK");

  // A change made after the failure joins the two kept ones, and a single commit then writes all
  // three.
  store.set_int("c", 3);
  store.commit();
  EXPECT_EQ(store.pending_changes(), 0u);
  EXPECT_EQ(other.scalar("SELECT group_concat(key, ',') FROM (SELECT key FROM prefs ORDER BY key)"), "a,b,c");
  // The recovery is reported once, and not as an error, so the count of error lines stays at 1.
  EXPECT_EQ(log.count("works again"), 1);
  EXPECT_EQ(error_lines(log), 1);
}

TEST(PrefStoreFile, DiskFullCommitKeepsChangesAndRetries) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  store.set_string("small", "fits");
  // Puts the tables and a first value into the main file before the limit applies, so what fails
  // later is the commit and not the opening.
  store.flush();

  const std::string big(64 * 1024, 'x');
  // Filled in under the limit but checked after it, since a failing expectation would print.
  size_t pending_while_full = 0;
  {
    // Nothing in here may print: a redirected test log is a file too.
    FileSizeLimit limit(16 * 1024);
    // 64 KiB cannot fit into a file held to 16 KiB, so the commit must fail part of the way
    // through.
    store.set_string("big", big);
    // This small change would fit by itself, yet it shares the commit with "big", so both stay
    // pending and the count is 2.
    store.set_int("small", 5);
    store.commit();
    store.commit();
    pending_while_full = store.pending_changes();
  }
  EXPECT_EQ(pending_while_full, 2u);
  ASSERT_EQ(error_lines(log), 1);
  EXPECT_NE(log.lines()[0].text.find("'" + file.string() + "'"), std::string::npos) << log.lines()[0].text;
  EXPECT_EQ(store.get_string("big"), big);

  store.commit();
  EXPECT_EQ(store.pending_changes(), 0u);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT length(value) FROM prefs WHERE key = 'big'"), std::to_string(big.size()));
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'small'"), "5");
  // The writes cut short by the limit must not have damaged the database.
  EXPECT_EQ(raw.scalar("PRAGMA quick_check"), "ok");
}

TEST(PrefStoreFile, FilesAreCreatedForTheOwnerAloneWhateverTheUmask) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // With a umask of 0 the system strips no permission bits, so the modes seen below are the ones
  // asked for at creation.
  const mode_t old_umask = umask(0);
  {
    Log log;
    PrefStore store(file, log);
    store.set_int("a", 1);
    store.commit();
    // Checked while the store is open, because SQLite normally removes the -wal and -shm files
    // when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      struct stat st {};
      ASSERT_EQ(stat((file.string() + suffix).c_str(), &st), 0) << suffix;
      EXPECT_EQ(st.st_mode & 07777, 0600u) << suffix;
    }
  }
  // The umask belongs to the whole process, so later tests would inherit the 0.
  umask(old_umask);
}

TEST(PrefStoreFile, FloatsRoundTripBitExact) {
  // Values that a short decimal text or a careless conversion would change. 16777217 is 2^24 + 1,
  // which a float cannot hold, so the literal itself is already 16777216.
  const float cases[] = {0.1f,
                         1.0f / 3.0f,
                         -0.0f,
                         16777217.0f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  {
    PrefStore store(file, log);
    for (size_t i = 0; i < std::size(cases); ++i) store.set_float("f" + std::to_string(i), cases[i]);
    // SQLite turns a NaN bound as a number into NULL, so this value needs care to come back as a
    // float.
    store.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    store.commit();
  }
  PrefStore store(file, log);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i]);
    // Compares bits because == would accept 0.0 for -0.0; the fallback 42 gives away a key that
    // was lost.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.get_float("f" + std::to_string(i), 42.0f)),
              std::bit_cast<std::uint32_t>(cases[i]));
  }
  // NaN is unequal even to itself, so this asks for some NaN and not for the same bits.
  EXPECT_TRUE(std::isnan(store.get_float("nan")));
  EXPECT_EQ(store.type_of("nan"), PrefType::Float);
  EXPECT_EQ(error_lines(log), 0);
}

TEST(PrefStoreFile, UnusualKeysAndStringsRoundTrip) {
  struct Case {
    std::string key;
    std::string value;
  };
  // Keys and values that break SQL built by pasting text, C strings that end at a NUL, or format
  // strings. The explicit lengths 10 and 3 keep the bytes after the NUL; without them the first
  // key would shrink to "nul" and clash with the next row.
  const std::vector<Case> cases = {
      {"", "empty key"},
      {"empty value", ""},
      {"a'); DROP TABLE prefs;--", "x'); DELETE FROM prefs;--"},
      {"quotes \"double\" 'single' `back`", "it's \"quoted\""},
      {"Straße/ラリー/🚗", "ünïcødé ✓"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"nul", "must not collide with the key above"},
      {std::string(5000, 'k'), std::string(1 << 20, 'v')},
      {"lines", "one\ntwo\r\nthree\t"},
      {"%s%n?1:key", "?"},
  };
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  {
    PrefStore store(file, log);
    for (const Case& c : cases) store.set_string(c.key, c.value);
    store.commit();
  }
  PrefStore store(file, log);
  // Equal counts show that no two keys were merged into one.
  EXPECT_EQ(store.entries().size(), cases.size());
  for (const Case& c : cases) {
    // Shortened because one of the keys is 5000 characters long.
    SCOPED_TRACE(c.key.substr(0, 40));
    EXPECT_EQ(store.get_string(c.key, "<missing>"), c.value);
  }
  EXPECT_EQ(error_lines(log), 0);
}

TEST(PrefStoreFile, EmptyFileIsANewStore) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // SQLite takes a file of zero bytes for an empty database, so it must not be treated as a
  // damaged one.
  testing_support::write_bytes(file, "");
  Log log;
  {
    PrefStore store(file, log);
    EXPECT_TRUE(store.entries().empty());
    // Left uncommitted on purpose: the end of the scope has to save it.
    store.set_int("a", 1);
  }
  PrefStore store(file, log);
  EXPECT_EQ(store.get_int("a"), 1) << "the destructor saves pending changes";
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(nothing_set_aside(dir.path()));
}

TEST(PrefStoreFile, UnusableLocationKeepsWorkingInMemoryUntilItCanBeUsed) {
  TempDir dir;
  // SQLite creates a missing file but not a missing folder, so the store cannot open this path.
  const fs::path file = dir.path() / "no such folder" / "prefs.db";
  Log log;
  PrefStore store(file, log);
  ASSERT_EQ(error_lines(log), 1);
  EXPECT_NE(log.lines()[0].text.find("'" + file.string() + "'"), std::string::npos) << log.lines()[0].text;
  EXPECT_FALSE(store.saving());
  store.set_int("a", 2);
  for (int frame = 0; frame < 10; ++frame) store.commit();
  store.flush();
  EXPECT_EQ(store.get_int("a"), 2);
  EXPECT_EQ(store.pending_changes(), 1u) << "kept for when the file can be used";
  EXPECT_FALSE(fs::exists(file.parent_path())) << "the store never makes the folder";
  EXPECT_EQ(error_lines(log), 1) << "retries are quiet";

  fs::create_directory(file.parent_path());
  // Not every commit has to try the file again, so this allows up to 200 frames and stops at the
  // first success.
  for (int frame = 0; frame < 200 && !store.saving(); ++frame) store.commit();
  EXPECT_TRUE(store.saving());
  // The change made while the file was out of reach is written as part of the recovery, with no
  // further set call.
  EXPECT_EQ(store.pending_changes(), 0u);
  EXPECT_EQ(log.count("can be used again"), 1);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'a'"), "2");
}

TEST(PrefStoreFile, FramesLeaveTheLogToGrowUntilItsLimitOrAFlush) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  // `most` is the size of the log before the latest frame. The loop ends when a frame leaves the
  // log smaller than that, which means it was folded back; the cap on `frames` stops a log that
  // never shrinks.
  int most = 0, frames = 0;
  // Each frame's commit appends to the log; nothing folds it back on the way (SQLite's own automatic
  // checkpoint would have at 1,000 pages) until it passes the store's limit.
  while (store.wal_pages() >= most && frames < 100000) {
    most = store.wal_pages();
    store.set_int("lap", ++frames);
    store.end_frame();
  }
  // The frame that passed the limit is not in `most`, so it lies a little below: with a limit of L
  // pages, L - 3 passes and L - 9 does not.
  EXPECT_GE(most, PrefStore::kWalCheckpointPages - 8);
  EXPECT_LT(most, PrefStore::kWalCheckpointPages);
  EXPECT_EQ(store.wal_pages(), 0);
  EXPECT_EQ(RawDb(file).scalar("SELECT value FROM prefs WHERE key = 'lap'"), std::to_string(frames));

  // The log starts to grow again after a fold, and flush() empties it far below the limit.
  store.set_int("lap", 0);
  store.end_frame();
  EXPECT_GT(store.wal_pages(), 0);
  store.flush();
  EXPECT_EQ(store.wal_pages(), 0);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace stv
