// Damage SQLite reports in a save costs no row that can still be read: four bytes spoilt in turn in every
// kind of page of a real save (table leaf and interior, index leaf and interior, free list, header), and
// the next start keeps every row it can read, names every row it cannot, and leaves a sound file with a
// byte-for-byte copy of the damaged one beside it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <set>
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

constexpr int kPageSize = 4096;

std::string describe(const PrefEntry& e) {
  switch (e.type) {
    case PrefType::Int:
      return "int " + std::to_string(e.int_value);
    case PrefType::Float:
      return "float " + std::to_string(e.float_value);
    case PrefType::String:
      return "string " + e.string_value;
  }
  return "?";
}

std::map<std::string, std::string> rows_of(const PrefStore& store) {
  std::map<std::string, std::string> out;
  for (const PrefEntry& e : store.entries()) out[e.key] = describe(e);
  return out;
}

// A save of some years: enough keys for interior pages in the table and its key index, a long text that
// spills onto overflow pages, and deleted keys whose pages sit on the free list.
std::map<std::string, std::string> write_save(const fs::path& file) {
  {
    Log log;
    PrefStore store(file, log);
    for (int i = 0; i < 300; ++i) store.set_string("old" + std::to_string(i), std::string(200, 'x'));
    store.set_int("coins", 5000);
    store.set_float("musicVolume", 0.75f);
    store.set_string("story", std::string(9000, 's'));
    for (int i = 0; i < 600; ++i) store.set_string("UnlockedPlayer" + std::to_string(i), "Purchased");
    store.flush();
    for (int i = 0; i < 300; ++i) store.delete_key("old" + std::to_string(i));
  }
  Log log;
  const PrefStore store(file, log);
  return rows_of(store);
}

uint32_t u32_at(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

struct Damage {
  std::string kind;
  int page;
  std::vector<int> offsets;  // within the page, each spoilt on its own
  int may_lose;              // rows the damage may cost: those whose only copy is on the page
};

// A page of each kind, from SQLite's own page statistics and the header's free list.
std::vector<Damage> damages(const fs::path& file) {
  RawDb raw(file);
  auto page_of = [&](const std::string& name, const std::string& type) {
    return std::stoi(raw.scalar("SELECT pageno FROM dbstat WHERE name = '" + name + "' AND pagetype = '" +
                                type + "' ORDER BY pageno LIMIT 1"));
  };
  const int table_leaf = page_of("prefs", "leaf");
  const int rows_on_it =
      std::stoi(raw.scalar("SELECT ncell FROM dbstat WHERE pageno = " + std::to_string(table_leaf)));
  const std::string bytes = read_bytes(file);
  const int trunk = static_cast<int>(u32_at(bytes, 32));
  const int free_leaf = static_cast<int>(u32_at(bytes, static_cast<size_t>(trunk - 1) * kPageSize + 8));
  // The b-tree page header and its first cell pointers: what SQLite reads to find its way.
  const std::vector<int> btree = {0, 1, 3, 5, 7, 8, 12, 14, 16, 20};
  std::vector<int> header;
  // The layout version (offset 60) is the game's own field, not damage SQLite sees: a file with another
  // one is another program's (PrefStoreForeignFile).
  for (int at = 0; at < 100; at += 4)
    if (at != 60) header.push_back(at);
  return {
      {"table leaf", table_leaf, btree, rows_on_it},
      {"index leaf", page_of("sqlite_autoindex_prefs_1", "leaf"), btree, 0},
      // Keys in the index that no longer match the table's: only the full integrity check sees these.
      {"index leaf keys", page_of("sqlite_autoindex_prefs_1", "leaf"), {1500, 2500, 3500, 4000}, 0},
      {"index interior", page_of("sqlite_autoindex_prefs_1", "internal"), btree, 0},
      {"table interior", page_of("prefs", "internal"), btree, 0},
      {"free list trunk", trunk, {0, 4, 8, 100, 2000}, 0},
      {"free list leaf", free_leaf, {0, 100, 2000, 4092}, 0},
      // Its link to the next page; what it holds is the text itself, and a spoilt text no reader can tell.
      {"overflow", page_of("prefs", "overflow"), {0}, 1},
      {"header", 1, header, 0},
  };
}

// Opens the damaged `bytes` as the save and checks what the next start keeps: every row of `saved` as it
// was, or named as lost (at most `may_lose` of them); a sound file after, the damaged one copied beside
// it. `unnamed`: the damage may also hide rows nothing in the file names any more, which the log says.
void expect_recovery(const std::string& bytes, const std::map<std::string, std::string>& saved,
                     size_t may_lose, bool unnamed = false) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_bytes(file, bytes);
  std::map<std::string, std::string> rows;
  Log log;
  {
    PrefStore store(file, log);
    EXPECT_TRUE(store.saving());
    rows = rows_of(store);
  }
  std::set<std::string> lost;
  static const std::regex dropped("prefs: dropped key '(.*)': it cannot be read.*");
  std::smatch m;
  for (const LogLine& line : log.lines())
    if (std::regex_match(line.text, m, dropped)) lost.insert(m[1]);
  size_t missing = 0;
  for (const auto& [key, value] : saved) {
    if (lost.contains(key)) continue;
    if (unnamed && !rows.contains(key)) {
      ++missing;
      continue;
    }
    EXPECT_TRUE(rows[key] == value) << key << " is kept as it was";
  }
  EXPECT_LE(lost.size(), may_lose) << "first lost: " << (lost.empty() ? "" : *lost.begin());
  EXPECT_EQ(log.count("more may be lost where the file could not be read at all"), missing > 0 ? 1 : 0);
  if (log.count("was damaged") == 1) {
    EXPECT_EQ(log.count("so nothing is lost"), lost.empty() && missing == 0 ? 1 : 0);
    std::vector<fs::path> backups;
    for (const auto& item : fs::directory_iterator(dir.path()))
      if (std::regex_match(item.path().filename().string(), std::regex(R"(prefs\.db\.backup-\d{8}-\d{6})")))
        backups.push_back(item.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(read_bytes(backups[0]), bytes) << "the damaged file as it was";
  } else {
    EXPECT_TRUE(log.lines().empty()) << "damage SQLite does not see: the file is used as it is";
  }
  Log again;
  const PrefStore reopened(file, again);
  EXPECT_TRUE(again.lines().empty()) << again.lines().front().text;
  EXPECT_EQ(rows_of(reopened), rows);
  EXPECT_EQ(RawDb(file).scalar("PRAGMA integrity_check"), "ok");
}

TEST(PrefStoreDamage, EveryRowThatCanBeReadIsKeptInASoundFile) {
  TempDir pristine;
  const std::map<std::string, std::string> saved = write_save(pristine.path() / "prefs.db");
  const std::string good = read_bytes(pristine.path() / "prefs.db");
  ASSERT_EQ(saved.size(), 603u);
  for (const Damage& d : damages(pristine.path() / "prefs.db")) {
    for (int offset : d.offsets) {
      SCOPED_TRACE(d.kind + ", page " + std::to_string(d.page) + ", byte " + std::to_string(offset));
      std::string bytes = good;
      for (size_t i = 0; i < 4; ++i) bytes[static_cast<size_t>(d.page - 1) * kPageSize + offset + i] ^= 0x5a;
      expect_recovery(bytes, saved, static_cast<size_t>(d.may_lose));
    }
  }
}

// Whole pages of noise, and a file cut short, where the table and its index cannot both be read.
TEST(PrefStoreDamage, APageOfNoiseOrACutFileKeepsWhatIsLeft) {
  TempDir pristine;
  const std::map<std::string, std::string> saved = write_save(pristine.path() / "prefs.db");
  const std::string good = read_bytes(pristine.path() / "prefs.db");
  for (const Damage& d : damages(pristine.path() / "prefs.db")) {
    if (d.page == 1) continue;  // a page 1 of noise is no database at all: PrefStoreCorruptFile
    SCOPED_TRACE(d.kind + ", page " + std::to_string(d.page) + " of noise");
    std::string bytes = good;
    std::mt19937 rng(static_cast<unsigned>(d.page));
    for (int i = 0; i < kPageSize; ++i)
      bytes[static_cast<size_t>(d.page - 1) * kPageSize + i] = static_cast<char>(rng() & 0xff);
    expect_recovery(bytes, saved, static_cast<size_t>(d.may_lose));
  }
  for (size_t pages : {3, 8, 20}) {
    SCOPED_TRACE("cut after page " + std::to_string(pages));
    expect_recovery(good.substr(0, pages * kPageSize), saved, saved.size(), true);
  }
}

// A process killed while the fresh file goes in leaves it whole beside the damaged one; the next start
// finishes the move, and none of the damaged file's log is replayed into the fresh file.
TEST(PrefStoreDamage, ARebuildCutShortIsFinishedAtTheNextStart) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    Log log;
    PrefStore fresh(dir.path() / "fresh.db", log);
    fresh.set_int("coins", 5000);
  }
  fs::rename(dir.path() / "fresh.db", fs::path(file.string() + ".rebuilt"));
  write_bytes(file, std::string(8192, 'x'));
  write_bytes(fs::path(file.string() + "-wal"), std::string(5000, 'y'));
  write_bytes(fs::path(file.string() + ".rebuilt.partial"), "half");
  Log log;
  const PrefStore store(file, log);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  EXPECT_EQ(store.get_int("coins"), 5000);
  for (const char* gone : {".rebuilt", ".rebuilt.partial"})
    EXPECT_FALSE(fs::exists(file.string() + gone)) << gone;
}

}  // namespace
}  // namespace stv
