// Every file operation of opening, committing, checkpointing and closing fails in turn, once or from
// then on, with each error the system can give for it. After every fault the store has either saved
// its changes or says it has not and still holds them; the file is never damaged, never set aside, and
// holds every change the store called saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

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
using testing_support::write_bytes;

struct Fault {
  FileOp op;
  int code;
};

const Fault kFaults[] = {
    {FileOp::Open, SQLITE_CANTOPEN},     {FileOp::Open, SQLITE_FULL},
    {FileOp::Read, SQLITE_IOERR_READ},   {FileOp::Write, SQLITE_FULL},
    {FileOp::Write, SQLITE_IOERR_WRITE}, {FileOp::Sync, SQLITE_IOERR_FSYNC},
    {FileOp::Truncate, SQLITE_FULL},     {FileOp::Truncate, SQLITE_IOERR_TRUNCATE},
    {FileOp::Lock, SQLITE_BUSY},         {FileOp::Lock, SQLITE_IOERR_LOCK},
};

// Fails the n-th call of one kind of operation (and, when persistent, every later one) while armed.
class Injector {
 public:
  Injector() : vfs_([this](FileOp op, FileKind) { return answer(op); }) {}

  void arm(Fault fault, int n, bool persistent) {
    fault_ = fault, n_ = n, persistent_ = persistent, seen_ = 0, fired_ = false, armed_ = true;
  }
  void disarm() { armed_ = false; }
  bool fired() const { return fired_; }

 private:
  int answer(FileOp op) {
    if (!armed_ || op != fault_.op) return SQLITE_OK;
    ++seen_;
    if (seen_ < n_ || (seen_ > n_ && !persistent_)) return SQLITE_OK;
    fired_ = true;
    return fault_.code;
  }

  FaultVfs vfs_;
  Fault fault_{};
  int n_ = 0;
  bool persistent_ = false;
  int seen_ = 0;
  bool fired_ = false;
  bool armed_ = false;
};

// A flushed store with a few values, as bytes to lay down afresh for every case.
std::string saved_game_bytes() {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    Log log;
    PrefStore store(file, log);
    store.set_int("coins", 5000);
    store.set_string("name", "Ace");
    for (int i = 0; i < 40; ++i) store.set_string("filler" + std::to_string(i), std::string(400, 'f'));
  }
  return read_bytes(file);
}

// What a fresh process finds in the file, with nothing injected.
struct Found {
  int coins;
  std::string name;
  int trophies;
};

Found reopen_and_check(const fs::path& file) {
  Log log;
  PrefStore store(file, log);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
  EXPECT_EQ(RawDb(file).scalar("PRAGMA quick_check"), "ok");
  return {store.get_int("coins"), store.get_string("name"), store.get_int("trophies", -1)};
}

void until_saved(PrefStore& store) {
  for (int frame = 0; frame < 300 && (!store.saving() || store.pending_changes() > 0); ++frame)
    store.commit();
}

enum class Phase { Open, Commit, Checkpoint, Close };

const char* name_of(Phase p) {
  switch (p) {
    case Phase::Open:
      return "open";
    case Phase::Commit:
      return "commit";
    case Phase::Checkpoint:
      return "checkpoint";
    case Phase::Close:
      return "close";
  }
  return "?";
}

// Runs one phase with the fault armed; false when the fault never fired (n is past the phase's calls).
bool run_case(Phase phase, Fault fault, int n, bool persistent, const std::string& saved) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  write_bytes(file, saved);
  Injector injector;
  Log log;
  std::unique_ptr<PrefStore> store;
  if (phase == Phase::Open) injector.arm(fault, n, persistent);
  store = std::make_unique<PrefStore>(file, log);
  injector.disarm();
  if (phase == Phase::Open) {
    EXPECT_TRUE(store->saving() || error_lines(log, "cannot use") == 1) << "a failed open is reported";
    if (store->saving()) {
      EXPECT_EQ(store->get_int("coins"), 5000);
    }
  }
  EXPECT_TRUE(store->saving() || phase == Phase::Open) << "opened without faults";

  store->set_int("trophies", 3);
  store->set_int("coins", 5100);
  if (phase == Phase::Commit) injector.arm(fault, n, persistent);
  store->commit();
  if (phase == Phase::Commit) {
    injector.disarm();
    if (store->saving() && store->pending_changes() == 0) {
      EXPECT_EQ(RawDb(file).scalar("SELECT value FROM prefs WHERE key = 'trophies'"), "3") << "said saved";
    } else {
      EXPECT_EQ(store->pending_changes(), 2u) << "the changes are kept";
      EXPECT_EQ(error_lines(log, "could not save 2 changes"), 1);
    }
  }
  until_saved(*store);
  EXPECT_TRUE(store->saving());

  if (phase == Phase::Checkpoint) injector.arm(fault, n, persistent);
  store->flush();
  injector.disarm();

  store->set_string("name", "Bea");
  if (phase == Phase::Close) injector.arm(fault, n, persistent);
  store.reset();
  injector.disarm();
  const bool close_failed = error_lines(log, "could not save 1 changes") == 1;

  EXPECT_TRUE(nothing_set_aside(dir.path())) << (log.lines().empty() ? "" : log.lines()[0].text);
  const Found found = reopen_and_check(file);
  EXPECT_EQ(found.trophies, 3);
  const bool session_kept = found.coins == 5100;
  // An open that failed from the start leaves the file's coins over the session's.
  EXPECT_TRUE(session_kept || (phase == Phase::Open && found.coins == 5000)) << found.coins;
  EXPECT_EQ(found.name, close_failed ? "Ace" : "Bea") << "saved unless the close said otherwise";
  return injector.fired();
}

TEST(PrefStoreFaultLoops, EveryFileOperationFailsInTurn) {
  const std::string saved = saved_game_bytes();
  int cases = 0;
  for (Phase phase : {Phase::Open, Phase::Commit, Phase::Checkpoint, Phase::Close}) {
    for (const Fault& fault : kFaults) {
      for (bool persistent : {false, true}) {
        for (int n = 1;; ++n) {
          SCOPED_TRACE(std::string(name_of(phase)) + ": " +
                       std::string(testing_support::to_string(fault.op)) + " number " + std::to_string(n) +
                       " fails with " + sqlite3_errstr(fault.code) +
                       (persistent ? ", and every later one" : ""));
          const bool fired = run_case(phase, fault, n, persistent, saved);
          if (HasFailure()) return;
          if (!fired) break;
          ++cases;
        }
      }
    }
  }
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace stv
