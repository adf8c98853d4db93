// Faults that pass: a save that cannot be used for a while is never set aside, and nothing the player
// earned before or during the fault is lost once it is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

#include "platform/prefs/fault_vfs.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::error_lines;
using testing_support::FaultVfs;
using testing_support::FileKind;
using testing_support::FileOp;
using testing_support::nothing_set_aside;
using testing_support::RawDb;
using testing_support::read_bytes;
using testing_support::TempDir;

// The store closes on return, so callers get a finished file they can compare byte for byte. The
// fatal assertion ends only this helper; its caller runs on.
void write_saved_game(const fs::path& file) {
  Log log;
  PrefStore store(file, log);
  store.set_int("coins", 5000);
  store.set_string("name", "Ace");
  // The destructor runs after the log check, too late for its errors to be seen there, so the
  // values are flushed first.
  store.flush();
  ASSERT_TRUE(log.lines().empty());
}

struct StartFault {
  const char* name;
  testing_support::FileOpHook hook;
  const char* problem;  // SQLite's words for it, on the error line
};

TEST(PrefStoreFaultAtStart, LeavesTheFileAloneAndSavesOnceTheFaultIsGone) {
  const StartFault faults[] = {
      {"full disk",
       [](FileOp op, FileKind kind) {
         // Mapping the shared-memory index reaches the hook as an Open of kind Shm, so it fails
         // too, while opening and reading the main file still pass.
         return op == FileOp::Write || op == FileOp::Truncate || (op == FileOp::Open && kind == FileKind::Shm)
                    ? SQLITE_FULL
                    : SQLITE_OK;
       },
       "database or disk is full"},
      {"I/O error", [](FileOp op, FileKind) { return op == FileOp::Read ? SQLITE_IOERR_READ : SQLITE_OK; },
       "disk I/O error"},
      {"permission denied",
       [](FileOp op, FileKind) { return op == FileOp::Open ? SQLITE_CANTOPEN : SQLITE_OK; },
       "unable to open database file"},
      {"locked by another process",
       [](FileOp op, FileKind) { return op == FileOp::Lock ? SQLITE_BUSY : SQLITE_OK; },
       "database is locked"},
  };
  for (const StartFault& f : faults) {
    SCOPED_TRACE(f.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_saved_game(file);
    const std::string saved = read_bytes(file);

    Log log;
    {
      // The VFS must be declared before the store: a connection takes the default VFS when it
      // opens, and at the end of the scope the store has to close its files before the VFS goes
      // away.
      FaultVfs vfs(f.hook);
      PrefStore store(file, log);
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& line = log.lines()[0].text;
      EXPECT_NE(line.find("'" + file.string() + "'"), std::string::npos) << line;
      EXPECT_NE(line.find(f.problem), std::string::npos) << line;
      EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
      EXPECT_FALSE(store.saving());
      EXPECT_NE(store.save_problem().find(f.problem), std::string::npos) << store.save_problem();

      // The session goes on: the player earns something new and touches a value the file holds.
      store.set_int("trophies", 3);
      store.set_int("coins", 20);
      // The fault holds through all 50 commits, so both keys set above must stay pending and the
      // line logged at opening must remain the only error.
      for (int frame = 0; frame < 50; ++frame) store.commit();
      EXPECT_EQ(error_lines(log), 1) << "retries are quiet";
      EXPECT_EQ(store.pending_changes(), 2u);
      EXPECT_TRUE(nothing_set_aside(dir.path()));
      EXPECT_EQ(read_bytes(file), saved);

      // An empty hook lets every operation through but leaves the VFS in place, so the same store
      // has to recover by itself.
      vfs.set_hook(nullptr);
      // The limit of 200 turns a store that never resumes into a failed expectation instead of an
      // endless loop.
      for (int frame = 0; frame < 200 && !store.saving(); ++frame) store.commit();
      EXPECT_TRUE(store.saving());
      EXPECT_EQ(log.count("can be used again; saving resumes"), 1);
      // The session started without the file, so its coins were never the player's.
      EXPECT_EQ(store.get_int("coins"), 5000);
      // Coins exist on both sides, 20 in the session and 5000 in the file, and the file wins.
      // Trophies exist only in the session, so 3 survives.
      EXPECT_EQ(log.count("kept the saved value of key 'coins'"), 1);
      EXPECT_EQ(store.get_int("trophies"), 3);
      EXPECT_EQ(store.get_string("name"), "Ace");
    }
    // The store above is closed and the default VFS restored, so these values can come only from
    // the file.
    Log reopen_log;
    PrefStore reopened(file, reopen_log);
    EXPECT_TRUE(reopen_log.lines().empty());
    EXPECT_EQ(reopened.get_int("coins"), 5000);
    EXPECT_EQ(reopened.get_string("name"), "Ace");
    EXPECT_EQ(reopened.get_int("trophies"), 3);
    EXPECT_TRUE(nothing_set_aside(dir.path()));
  }
}

TEST(PrefStoreFaultAtStart, AFileItMayNotOpenIsLeftAsItIs) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_saved_game(file);
  const std::string saved = read_bytes(file);
  // The directory is opened to everyone so that the refusal comes from the file's own mode, not
  // from the path to it.
  fs::permissions(dir.path(), fs::perms::all);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  }
  fs::permissions(file, fs::perms::none);
  // The outcome comes back as a number: 3 when the store claims to save or the log lacks its one
  // expected line, 4 when the session's value is lost, 0 when all is well.
  const int code = testing_support::exit_code_as_ordinary_user([&] {
    Log log;
    PrefStore store(file, log);
    if (store.saving() || log.count("unable to open database file") != 1) return 3;
    store.set_int("trophies", 1);
    for (int frame = 0; frame < 20; ++frame) store.commit();
    return store.get_int("trophies") == 1 ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
  // Access must be restored before the bytes are read, or a run without root could not open the
  // file either.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_bytes(file), saved);
  EXPECT_TRUE(nothing_set_aside(dir.path()));
  Log log;
  PrefStore store(file, log);
  EXPECT_EQ(store.get_int("coins"), 5000);
}

// This session sees the file's coins before changing them, so its 5010 replaces the saved 5000,
// unlike in a session that started without the file.
TEST(PrefStoreFaultAtStart, AReadOnlyFileIsReadAndTheSessionsChangesGoOnTopLater) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_saved_game(file);
  Log log;
  {
    // For an Open, SQLITE_READONLY makes v_open request a read-only file from the real VFS instead
    // of failing. Other kinds of file open normally.
    FaultVfs vfs([](FileOp op, FileKind kind) {
      return op == FileOp::Open && kind == FileKind::Main ? SQLITE_READONLY : SQLITE_OK;
    });
    PrefStore store(file, log);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.get_int("coins"), 5000) << "what could be read is shown";
    store.set_int("coins", 5010);
    vfs.set_hook(nullptr);
    for (int frame = 0; frame < 200 && !store.saving(); ++frame) store.commit();
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.get_int("coins"), 5010) << "earned on top of what the file held";
    EXPECT_EQ(log.count("kept the saved value"), 0);
  }
  PrefStore reopened(file, log);
  EXPECT_EQ(reopened.get_int("coins"), 5010);
}

TEST(PrefStoreFaultAtStart, ARealLockWaitsThenPlaysOnInMemory) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_saved_game(file);
  // Opened before the FaultVfs exists, so this connection uses the ordinary VFS; the pointer lets
  // the test drop the lock midway.
  auto other = std::make_unique<RawDb>(file);
  // The transaction stays open to hold the lock, and the update matches no row, so the saved
  // values do not change.
  other->exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value WHERE 0;");
  Log log;
  // Only to make the busy wait free; every file operation passes.
  FaultVfs vfs(nullptr);
  PrefStore store(file, log);
  EXPECT_FALSE(store.saving());
  EXPECT_EQ(log.count("database is locked"), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
  store.set_int("trophies", 1);
  store.commit();
  other.reset();
  for (int frame = 0; frame < 200 && !store.saving(); ++frame) store.commit();
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(store.get_int("coins"), 5000);
  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'trophies'"), "1");
}

TEST(PrefStoreFaultAtCommit, IsLoggedOnceRetriedWithBackoffAndSavedWhenItPasses) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_saved_game(file);
  bool disk_full = false;
  int log_writes = 0;
  // The flag is captured by reference, so flipping it takes effect at the next write to the
  // write-ahead log. Refused writes are counted too, which makes failed retries visible.
  FaultVfs vfs([&](FileOp op, FileKind kind) {
    if (op != FileOp::Write || kind != FileKind::Wal) return SQLITE_OK;
    ++log_writes;
    return disk_full ? SQLITE_FULL : SQLITE_OK;
  });
  Log log;
  PrefStore store(file, log);
  ASSERT_TRUE(store.saving());

  disk_full = true;
  store.set_int("coins", 5100);
  store.commit();
  EXPECT_FALSE(store.saving());
  ASSERT_EQ(error_lines(log), 1);
  EXPECT_NE(log.lines()[0].text.find("could not save 1 changes to '" + file.string() + "'"),
            std::string::npos)
      << log.lines()[0].text;
  EXPECT_NE(store.save_problem().find("database or disk is full"), std::string::npos);

  constexpr int kFrames = 300;
  const int writes_before = log_writes;
  for (int frame = 0; frame < kFrames; ++frame) {
    // Frames 0, 7, 14 and so on up to 294 set this key 43 times, yet it counts as one pending
    // change; with coins that makes the 2 expected below.
    if (frame % 7 == 0) store.set_int("frame", frame);
    store.commit();
  }
  store.flush();
  EXPECT_EQ(error_lines(log), 1) << "a failure repeated is not logged again";
  EXPECT_GT(log_writes, writes_before) << "the commit is retried";
  // The bound is 300 / 4 = 75 writes, whereas a store that tried on every frame would make at
  // least 300.
  EXPECT_LT(log_writes - writes_before, kFrames / 4) << "but not every frame";
  EXPECT_EQ(store.pending_changes(), 2u);
  EXPECT_EQ(RawDb(file).scalar("SELECT value FROM prefs WHERE key = 'coins'"), "5000")
      << "nothing half-saved";

  disk_full = false;
  for (int frame = 0; frame < 100 && !store.saving(); ++frame) store.commit();
  EXPECT_TRUE(store.saving());
  EXPECT_EQ(store.pending_changes(), 0u);
  EXPECT_EQ(log.count("saving to '" + file.string() + "' works again"), 1);

  // A later failure is news again.
  disk_full = true;
  store.set_int("coins", 5200);
  store.commit();
  EXPECT_EQ(error_lines(log), 2);
  disk_full = false;
  store.flush();
  EXPECT_TRUE(store.saving()) << "a flush retries at once";
  EXPECT_EQ(RawDb(file).scalar("SELECT value FROM prefs WHERE key = 'coins'"), "5200");
}

}  // namespace
}  // namespace stv
