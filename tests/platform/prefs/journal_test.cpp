// The store's journal of balance changes: written in the transaction of the values changed with it,
// bounded in memory and in the file, and never the cause of a lost key/value row.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::error_lines;
using testing_support::RawDb;
using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

JournalRow paid(double change, double balance, std::string source = "Shop.Claim") {
  JournalRow row;
  row.frame = 7;
  row.key = "coins";
  row.change = change;
  row.balance = balance;
  row.source = std::move(source);
  row.mode = "FreeRoam";
  row.level = 2;
  row.cause = "tap";
  return row;
}

std::vector<long long> seqs(const std::deque<JournalRow>& rows) {
  std::vector<long long> out;
  for (const JournalRow& r : rows) out.push_back(r.seq);
  return out;
}

int count(RawDb& raw, const std::string& where = "1") {
  return std::stoi(raw.scalar("SELECT count(*) FROM journal WHERE " + where));
}

// A payout is in the file exactly when its balance is: a commit the file refuses writes neither, and the
// retry writes both.
TEST(PrefJournal, RowsAndBalanceCommitTogether) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  Log log;
  PrefStore store(file, log);
  store.set_int("coins", 100);
  store.journal(paid(100, 100));
  store.commit();
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "100");
  EXPECT_EQ(raw.scalar("SELECT source || ' ' || change || ' ' || balance || ' ' || level FROM journal"),
            "Shop.Claim 100.0 100.0 2");

  raw.exec("BEGIN IMMEDIATE");  // another writer holds the file
  store.set_int("coins", 350);
  store.journal(paid(250, 350));
  store.commit();
  raw.exec("COMMIT");
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "100");
  EXPECT_EQ(count(raw), 1);
  store.flush();
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "350");
  EXPECT_EQ(raw.scalar("SELECT group_concat(seq || ':' || change, ' ') FROM journal"), "1:100.0 2:250.0");
  EXPECT_EQ(error_lines(log, "could not save 1 changes"), 1);
}

// The newest kJournalRows rows, in memory and in the file; numbering goes on across a relaunch.
TEST(PrefJournal, KeepsTheNewestRowsInMemoryAndInTheFile) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  const int written = static_cast<int>(kJournalRows) + 205;
  {
    Log log;
    PrefStore store(file, log);
    for (int i = 1; i <= written; ++i) {
      store.journal(paid(1, i));
      if (i % 300 == 0 || i == 10) store.commit();  // rows trimmed over several commits
    }
    ASSERT_EQ(store.journal().size(), kJournalRows);
    EXPECT_EQ(store.journal().front().seq, 206);
    EXPECT_EQ(store.journal().back().seq, written);
  }
  {
    RawDb raw(file);
    EXPECT_EQ(count(raw), static_cast<int>(kJournalRows));
    EXPECT_EQ(raw.scalar("SELECT min(seq) FROM journal"), "206");
  }
  Log log;
  PrefStore store(file, log);
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(store.journal().size(), kJournalRows);
  EXPECT_EQ(store.journal().front().seq, 206);
  EXPECT_EQ(store.journal().back().balance, written);
  store.journal(paid(1, written + 1));
  EXPECT_EQ(store.journal().back().seq, written + 1);
  EXPECT_EQ(store.journal().size(), kJournalRows);
}

// Rows another program or a damaged write left are dropped one by one and named; every other row, and
// every key/value row, is kept, with a copy of the file as it was.
TEST(PrefJournal, BadRowsInASaveAreDroppedAndNamed) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    Log log;
    PrefStore store(file, log);
    store.set_int("coins", 500);
    store.journal(paid(500, 500));
    store.flush();
  }
  struct Bad {
    const char* values;  // seq, frame, key, change, balance, source, mode, level, advert, cause
    const char* reason;
  };
  const Bad bad[] = {
      {"2, 'x', 'coins', 1, 1, 'A.b', '', 0, '', 'tap'", "the frame is not an integer"},
      {"3, 1, X'00', 1, 1, 'A.b', '', 0, '', 'tap'", "the key is not text"},
      {"4, 1, 'coins', 'lots', 1, 'A.b', '', 0, '', 'tap'", "the change is not a finite number"},
      {"5, 1, 'coins', 1, 9e999, 'A.b', '', 0, '', 'tap'", "the balance is not a finite number"},
      {"6, 1, 'coins', 1, 1, '', '', 0, '', 'tap'", "no source"},
      {"7, 1, 'coins', 1, 1, 'A.b', '', 5000000000, '', 'tap'", "the level 5000000000 is out of range"},
      {"8, 1, 'coins', 1, 1, 'A.b', '', 0, X'01', 'tap'", "the advert is not text"},
  };
  {
    RawDb raw(file);
    for (const Bad& b : bad) raw.exec(std::string("INSERT INTO journal VALUES(") + b.values + ")");
    raw.exec(
        "INSERT INTO journal VALUES(9, 1, 'gems', 2, 2, 'Wheel.prize', 'Race', 1, 'rewarded #1', 'advert')");
  }
  const std::string before = read_bytes(file);
  Log log;
  {
    PrefStore store(file, log);
    EXPECT_EQ(store.get_int("coins"), 500);
    ASSERT_EQ(seqs(store.journal()), (std::vector<long long>{1, 9}));
    EXPECT_EQ(store.journal().back().advert, "rewarded #1");
    store.journal(paid(1, 501));
    EXPECT_EQ(store.journal().back().seq, 10);
  }
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.reason);
    EXPECT_EQ(error_lines(log, std::string(": ") + b.reason + " (the file as it was is kept in"), 1);
  }
  int backups = 0;
  for (const auto& item : fs::directory_iterator(dir.path()))
    if (const std::string name = item.path().filename().string();
        name.starts_with("prefs.db.backup-") && !name.ends_with("-wal")) {
      ++backups;
      EXPECT_TRUE(read_bytes(item.path()) == before) << "the file as it was";
    }
  EXPECT_EQ(backups, 1);
  Log again;
  const PrefStore reopened(file, again);
  EXPECT_TRUE(again.lines().empty()) << again.lines().front().text;
  EXPECT_EQ(seqs(reopened.journal()), (std::vector<long long>{1, 9, 10}));
}

// A table named journal that is someone else's is never written; the balances are saved as ever.
TEST(PrefJournal, ATableOfAnotherLayoutIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); PRAGMA user_version = 1;"
        "CREATE TABLE journal(day TEXT, note TEXT); INSERT INTO journal VALUES('monday', 'mine');");
  }
  Log log;
  {
    PrefStore store(file, log);
    store.set_int("coins", 40);
    store.journal(paid(40, 40));
    store.flush();
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.journal().size(), 1u);
  }
  EXPECT_EQ(error_lines(log,
                        "has a journal table this version does not write (the journal table's column 1 "
                        "is 'day')"),
            1);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'coins'"), "40");
  EXPECT_EQ(raw.scalar("SELECT group_concat(day || note) FROM journal"), "mondaymine");
}

// A save from before the journal opens as it was and gains the table; its rows and their formats stay.
TEST(PrefJournal, AnOlderSaveGainsTheTable) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    RawDb raw(file);
    raw.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value); PRAGMA user_version = 1;"
        "INSERT INTO prefs VALUES('coins', 0, 75), ('musicVolume', 1, 0.5);");
  }
  Log log;
  {
    PrefStore store(file, log);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(store.journal().empty());
    store.set_int("coins", 80);
    store.journal(paid(5, 80));
  }
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT group_concat(key || ' ' || type || ' ' || value, ', ') FROM prefs"),
            "coins 0 80, musicVolume 1 0.5");
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
  EXPECT_EQ(count(raw, "change = 5 AND balance = 80"), 1);
}

// Noise over every page of the journal costs no key/value row; the rows of the journal that can still
// be read are kept.
TEST(PrefJournal, ADamagedJournalCostsNoBalance) {
  TempDir pristine;
  const fs::path saved = pristine.path() / "prefs.db";
  {
    Log log;
    PrefStore store(saved, log);
    for (int i = 0; i < 50; ++i) store.set_int("UnlockedPlayer" + std::to_string(i), i);
    store.set_int("coins", 1234);
    for (int i = 1; i <= 400; ++i) store.journal(paid(1, i, std::string(40, 'j')));
  }
  std::vector<int> pages;
  {
    RawDb raw(saved);
    for (int p = 1;; ++p) {
      const std::string page =
          raw.scalar("SELECT pageno FROM dbstat WHERE name = 'journal' ORDER BY pageno LIMIT 1 OFFSET " +
                     std::to_string(p - 1));
      if (page.empty()) break;
      pages.push_back(std::stoi(page));
    }
  }
  ASSERT_GT(pages.size(), 3u);
  const std::string good = read_bytes(saved);
  for (const std::vector<int>& spoilt :
       {std::vector<int>{pages.front()}, std::vector<int>{pages[1]}, pages}) {
    SCOPED_TRACE("pages from " + std::to_string(spoilt.front()) + ", " + std::to_string(spoilt.size()));
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    std::string bytes = good;
    std::mt19937 rng(static_cast<unsigned>(spoilt.size()));
    for (int page : spoilt)
      for (int i = 0; i < 4096; ++i)
        bytes[static_cast<size_t>(page - 1) * 4096 + i] = static_cast<char>(rng());
    write_bytes(file, bytes);
    Log log;
    PrefStore store(file, log);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.get_int("coins"), 1234);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.get_int("UnlockedPlayer" + std::to_string(i), -1), i);
    EXPECT_LT(store.journal().size(), 400u);
    for (const JournalRow& r : store.journal()) EXPECT_EQ(r.change, 1) << r.seq;
    store.journal(paid(1, 1235));
    store.flush();
    EXPECT_EQ(RawDb(file).scalar("PRAGMA integrity_check"), "ok");
  }
}

}  // namespace
}  // namespace stv
