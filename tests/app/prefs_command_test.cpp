// `stuntville prefs` only looks: whatever state the save is in, it prints what it can, says what it
// cannot, and leaves every file as it found it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "app/cli.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"
#include "scenario/prefs_listing.hpp"

namespace {

namespace fs = std::filesystem;
using stv::testing_support::RawDb;
using stv::testing_support::read_bytes;
using stv::testing_support::TempDir;
using stv::testing_support::write_bytes;

struct Outcome {
  int code;
  std::string out, err;
};

// Runs the command in process on the given save folder. The option always has a slot in argv, but
// with an empty option argc is 4 and the parser never sees it.
Outcome prefs_command(const fs::path& save_dir, std::string option = {}) {
  std::string a0 = "stuntville", a1 = "--save-dir", a2 = save_dir.string(), a3 = "prefs";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), option.data()};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = app::run_cli(option.empty() ? 4 : 5, argv);
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

// Names, modes and bytes of every file, the -shm index SQLite keeps beside a log too.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Sorted by name, so two snapshots compare equal whatever order the directory is read in.
  std::map<std::string, std::string> out;
  for (const auto& item : fs::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    const auto mode = std::to_string(static_cast<int>(fs::status(item.path()).permissions()));
    // Contents are reduced to size and hash, which keeps a failed comparison readable.
    const std::string bytes = read_bytes(item.path());
    out[name] = "mode " + mode + ", " + std::to_string(bytes.size()) + " bytes, hash " +
                std::to_string(std::hash<std::string>{}(bytes));
  }
  return out;
}

// Leaves a closed store behind: the store goes out of scope here, and the values are then on disk
// for whoever opens the file next.
void saved_game(const fs::path& file) {
  stv::Log log;
  stv::PrefStore store(file, log);
  store.set_int("coins", 5000);
  store.set_string("name", "Ace");
}

// Builds the table by hand, for rows and versions that PrefStore would not write. The value column
// has no declared type, so SQLite keeps what it is given; user_version is left to the caller's
// sql.
void schema(const fs::path& file, const std::string& sql) {
  RawDb(file).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);" + sql);
}

// A game killed after a commit: the value sits in the write-ahead log only.
void killed_game(const fs::path& file) {
  saved_game(file);
  const pid_t child = fork();
  if (child == 0) {
    stv::Log log;
    stv::PrefStore store(file, log);
    store.set_int("coins", 7);
    store.commit();
    // SIGKILL runs no destructor, so the store is never closed and SQLite gets no chance to fold
    // the log back into the database. The main file still says 5000 while the log says 7.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  // Waits until the child is gone, so that nothing is still writing when the caller takes its
  // snapshot.
  waitpid(child, &status, 0);
}

// Gives an empty map for a folder that cannot be listed, where the directory iterator would throw.
// It goes by the owner's read bit, so the answer is the same before and after the command.
std::map<std::string, std::string> snapshot_if_readable(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec) ||
      (fs::status(dir).permissions() & fs::perms::owner_read) == fs::perms::none)
    return {};
  return snapshot(dir);
}

struct Case {
  const char* name;
  std::function<void(const fs::path&)> make;
  int code;
  std::string out;           // all of standard output; the folder's path is added in front
  const char* err;           // part of standard error
  const char* heading = "";  // after the folder's path in the first line of standard output
};

TEST(PrefsCommand, PrintsWhatItCanAndChangesNothing) {
  // The damaged index case expects this full listing too: the rows live in the table's own pages,
  // not in the index.
  const std::string valid = "  coins int 5000\n  name string \"Ace\"\n";
  const Case cases[] = {
      {"valid store", saved_game, 0, valid, ""},
      {"killed game", killed_game, 0, "  coins int 7\n  name string \"Ace\"\n", ""},
      // A reader that opened the store itself marked its place in the -shm index, and deleted a log it
      // found empty on closing.
      {"stray garbage log",
       [](const fs::path& f) {
         saved_game(f);
         // These bytes form no valid log header, so SQLite takes nothing from the file and the
         // saved values still show.
         write_bytes(fs::path(f.string() + "-wal"), std::string(4096, '\x5a'));
       },
       0, valid, ""},
      {"damaged key index",
       [](const fs::path& f) {
         saved_game(f);
         std::string bytes = read_bytes(f);
         // The index SQLite makes by itself for the text primary key. Pages are 4096 bytes here
         // and numbered from 1, so page 3 would start at byte 8192.
         const int index = std::stoi(
             RawDb(f).scalar("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
         // XOR with a non-zero value changes every byte it touches, whatever was there before.
         // Only the start of the index page is hit.
         for (size_t i = 0; i < 4; ++i) bytes[static_cast<size_t>(index - 1) * 4096 + i] ^= 0x5a;
         write_bytes(f, bytes);
       },
       2, valid, "is damaged (", "(damaged; what can still be read)"},
      {"garbage", [](const fs::path& f) { write_bytes(f, std::string(4096, '\x5a')); }, 2, "",
       "(corrupt): file is not a database"},
      {"empty file", [](const fs::path& f) { write_bytes(f, ""); }, 0, "  (nothing stored)\n", ""},
      {"bad rows",
       [](const fs::path& f) {
         // The good row must still be listed although its neighbour has an unknown type, and the
         // newline in the bad key has to come out escaped in the message.
         schema(f, "INSERT INTO prefs VALUES('coins', 0, 5000), ('skin\n', 7, 1); PRAGMA user_version = 1;");
       },
       2, "  coins int 5000\n", "cannot read key \"skin\\n\": unknown type 7"},
      {"an integer beyond 32 bits",
       [](const fs::path& f) {
         // The value is listed clamped to 2147483647, the largest 32-bit signed integer, while the
         // error stream gives the real one and the exit code is 2.
         schema(f, "INSERT INTO prefs VALUES('coins', 0, 5000000000); PRAGMA user_version = 1;");
       },
       2, "  coins int 2147483647\n", "key \"coins\" holds 5000000000, beyond what a stored integer holds"},
      {"newer version",
       [](const fs::path& f) {
         // A newer version alone is no failure: the listing is complete, the exit code 0, and the
         // error stream carries a note.
         schema(f, "INSERT INTO prefs VALUES('coins', 0, 5000); PRAGMA user_version = 9;");
       },
       0, "  coins int 5000\n", "newer version of the game"},
      {"another program's database", [](const fs::path& f) { RawDb(f).exec("CREATE TABLE scores(x);"); }, 2,
       "", "(not ours to write): not a preference store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    c.make(file);
    // Taken after the case is set up, so only the command's own doing can make a difference.
    const auto before = snapshot(dir.path());
    const Outcome o = prefs_command(dir.path());
    EXPECT_EQ(o.code, c.code) << o.err;
    // A row with no expected output expects no heading either: when nothing can be read, standard
    // output stays empty.
    const std::string heading = c.out.empty() ? ""
                                              : "Save data in " + file.string() +
                                                    (*c.heading ? " " + std::string(c.heading) : "") + ":\n";
    EXPECT_EQ(o.out, heading + c.out);
    // An empty string is found in any text, so rows with an empty err put no demand on the error
    // stream.
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    if (c.code != 0) {
      EXPECT_NE(o.err.find("'" + file.string() + "'"), std::string::npos) << o.err;
    }
    EXPECT_EQ(snapshot(dir.path()), before) << "nothing created, moved or changed";
  }
}

TEST(PrefsCommand, NoStoredByteReachesTheTerminalRaw) {
  TempDir dir;
  {
    stv::Log log;
    stv::PrefStore store(dir.path() / "prefs.db", log);
    // Printed raw, this value would end its own line and add a second one that looks like a real
    // coins entry.
    store.set_string("name", "Ace\"\n  coins int 999999");
    store.set_string("title", "\x1b]0;owned\x07\x1b[2J");
    // The next literal is written in two pieces because a hex escape takes every hex digit that
    // follows, and "31" would be swallowed. The bytes c2 9b are UTF-8 for U+009B, a control
    // character.
    store.set_string("c1",
                     "\xc2\x9b"
                     "31m");
    // ff and fe can never occur in UTF-8 and are shown as \xff\xfe; the check mark after them is
    // valid and passes unchanged.
    store.set_string("bytes", "\xff\xfe ok \xe2\x9c\x93");
    store.set_int("two words\n", 1);
  }
  const Outcome o = prefs_command(dir.path());
  EXPECT_EQ(o.code, 0) << o.err;
  // Keys come out in sorted order, not in the order stored. A key with a space or control
  // character is quoted as well, so it cannot blur into the type beside it.
  EXPECT_EQ(o.out, "Save data in " + (dir.path() / "prefs.db").string() +
                       ":\n"
                       "  bytes string \"\\xff\\xfe ok \xe2\x9c\x93\"\n"
                       "  c1 string \"\\u009b31m\"\n"
                       "  name string \"Ace\\\"\\n  coins int 999999\"\n"
                       "  title string \"\\u001b]0;owned\\u0007\\u001b[2J\"\n"
                       "  \"two words\\n\" int 1\n");
}

// The prefs command run by an ordinary user on a folder of the given mode holding a saved game.
Outcome prefs_command_as_ordinary_user(fs::perms folder_mode) {
  TempDir dir;
  // The ordinary user must be able to pass through this outer folder, so that only the mode of the
  // save folder decides the outcome.
  fs::permissions(dir.path(), fs::perms::all);
  const fs::path save = dir.path() / "save";
  fs::create_directory(save);
  saved_game(save / "prefs.db");
  fs::permissions(save / "prefs.db", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
  // Created in advance and open to all, so that the ordinary user can write to them.
  for (const fs::path& f : {out, err}) {
    write_bytes(f, "");
    fs::permissions(f, fs::perms::all);
  }
  // Restricted last, once the saved game is in place.
  fs::permissions(save, folder_mode);
  const auto before = snapshot_if_readable(save);
  const int code = stv::testing_support::exit_code_as_ordinary_user([&] {
    // 101 marks a failed redirection, apart from the codes 0 and 2 the tests expect from the
    // command.
    if (!freopen(err.c_str(), "w", stderr) || !freopen(out.c_str(), "w", stdout)) return 101;
    std::string a0 = "stuntville", a1 = "--save-dir", a2 = save.string(), a3 = "prefs";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
    const int exit_code = app::run_cli(4, argv);
    // Flushed here, so the text is in the files however the process ends afterwards.
    fflush(stdout);
    fflush(stderr);
    return exit_code;
  });
  EXPECT_EQ(snapshot_if_readable(save), before);
  // Gives the owner access again, as a folder left with no permissions could not be emptied by an
  // ordinary owner.
  fs::permissions(save, fs::perms::owner_all);
  return {code, read_bytes(out), read_bytes(err)};
}

TEST(PrefsCommand, AFolderItMayNotReadIsReportedNotThrown) {
  const Outcome o = prefs_command_as_ordinary_user(fs::perms::none);
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("/save/prefs.db' (unreadable): Permission denied"), std::string::npos) << o.err;
}

TEST(PrefsCommand, AFolderItMayOnlyReadIsListed) {
  // Read permission lists the folder and execute permission enters it. With no write permission,
  // no helper file can be created beside the database, and the listing must work without one.
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
  const Outcome o = prefs_command_as_ordinary_user(read_only);
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("  coins int 5000\n  name string \"Ace\"\n"), std::string::npos) << o.out;
}

// Where the coins went: every row of the journal, oldest first, its texts escaped; a row this version
// cannot read is named on the error stream; nothing in the folder changes.
TEST(PrefsCommand, TheJournalListsTheBalanceChanges) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    stv::Log log;
    stv::PrefStore store(file, log);
    store.set_int("coins", 1400);
    // The first field is 0 here, yet the listing shows #1, #2 and #3: the store numbers the rows
    // itself.
    store.journal({0, 120, "coins", 1000, 1000, "GameController.checkLevelReward", "Race", 3, "", "tap"});
    store.journal(
        {0, 300, "coins", 400, 1400, "Coll_Controller.CoinAfterAd", "FreeRoam", 0, "rewarded #2", "advert"});
    store.journal({0, 301, "fuel", 37.5, 100, "Odd\x1b[2Jsource", "FreeRoam", 0, "", "play"});
  }
  // Written past the store, since the change column holds text where a number belongs. The row is
  // reported and skipped, and the exit code stays 0.
  RawDb(file).exec("INSERT INTO journal VALUES(9, 1, 'coins', 'lots', 1, 'A.b', '', 0, '', 'tap')");
  const auto before = snapshot(dir.path());
  const Outcome o = prefs_command(dir.path(), "--journal");
  EXPECT_EQ(o.code, 0) << o.err;
  // An empty detail leaves no trace, so row 1 ends after its level while row 2 adds "rewarded #2".
  // Whole changes print without decimals, and 37.5 keeps its fraction.
  EXPECT_EQ(o.out,
            "Balance changes in " + file.string() +
                ":\n"
                "  #1 frame 120: coins +1000 = 1000 by GameController.checkLevelReward (tap, Race level 3)\n"
                "  #2 frame 300: coins +400 = 1400 by Coll_Controller.CoinAfterAd (advert, FreeRoam level 0, "
                "rewarded #2)\n"
                "  #3 frame 301: fuel +37.5 = 100 by Odd\\u001b[2Jsource (play, FreeRoam level 0)\n");
  EXPECT_EQ(o.err, "stuntville: '" + file.string() +
                       "': cannot read journal row 9: the change is not a finite number\n");
  EXPECT_EQ(snapshot(dir.path()), before);

  // Without the option the journal stays out of the listing: fuel was only journalled, never set,
  // so coins is the one key shown.
  const Outcome keys = prefs_command(dir.path());
  EXPECT_EQ(keys.out, "Save data in " + file.string() + ":\n  coins int 1400\n");
}

}  // namespace
