// A writer process is killed at chosen points, over and over, on the same store file. The writer stops
// before each file operation and each reported commit until the parent answers, so a kill lands exactly
// where the seeded plan puts it, whatever the machine's load.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/prefs/fault_vfs.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultVfs;
using testing_support::FileKind;
using testing_support::FileOp;

constexpr int kSlots = 50;
constexpr int kWritesPerCommit = 12;
constexpr int kFlushEvery = 4;

std::string slot_key(int n) {
  return "k" + std::to_string(n % kSlots);
}

// About a page per value, so a commit spans several pages and a kill can land between their writes.
std::string slot_value(int n) {
  return std::to_string(n) + ":" + std::string(1500, static_cast<char>('a' + n % 26));
}

enum class Phase { Opening, Committing, Flushing };

// What the writer tells the parent before it goes on.
struct Report {
  bool commit;  // a commit of `counter` has returned; otherwise a file operation is about to run
  int counter;
  Phase phase;
  FileOp op;
  FileKind kind;
};

class Channel {
 public:
  Channel() {
    if (pipe(to_parent_) != 0 || pipe(to_child_) != 0) throw std::runtime_error("pipe failed");
  }
  ~Channel() {
    for (int fd : {to_parent_[0], to_parent_[1], to_child_[0], to_child_[1]})
      if (fd >= 0) ::close(fd);
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Writer side: waits for the parent's go-ahead; a parent that is gone ends the writer.
  void tell(const Report& r) {
    char go = 0;
    if (write(to_parent_[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r) ||
        read(to_child_[0], &go, 1) != 1)
      _exit(4);
  }
  // Parent side: false when the writer ended.
  bool hear(Report& r) { return read(to_parent_[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r); }
  void answer() {
    const char go = 1;
    if (write(to_child_[1], &go, 1) != 1) throw std::runtime_error("writer gone");
  }

 private:
  int to_parent_[2] = {-1, -1};
  int to_child_[2] = {-1, -1};
};

// Continues the counter found in the store: each commit writes the next few counter values to
// their slots together with "committed", so the file must always match one counter value.
[[noreturn]] void run_writer(const fs::path& file, Channel& channel) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Phase phase = Phase::Opening;
  FaultVfs vfs([&](FileOp op, FileKind kind) {
    channel.tell({false, 0, phase, op, kind});
    return SQLITE_OK;
  });
  Log log;
  PrefStore store(file, log);
  if (!log.lines().empty()) _exit(2);
  int n = store.get_int("committed");
  for (int batch = 1;; ++batch) {
    for (int i = 0; i < kWritesPerCommit; ++i) {
      ++n;
      store.set_string(slot_key(n), slot_value(n));
    }
    store.set_int("committed", n);
    phase = Phase::Committing;
    store.commit();
    if (store.pending_changes() != 0) _exit(3);
    channel.tell({true, n, phase, FileOp::Open, FileKind::Other});
    // Checkpoints move pages into the main file; they must be killable too.
    if (batch % kFlushEvery == 0) {
      phase = Phase::Flushing;
      store.flush();
    }
  }
}

// Every slot holds the last counter value written to it up to `committed`, and nothing newer.
void expect_consistent(const PrefStore& store, int committed) {
  size_t expected_keys = committed > 0 ? 1 : 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const int last = committed - ((committed - slot) % kSlots + kSlots) % kSlots;
    const std::string key = "k" + std::to_string(slot);
    if (last >= 1) {
      ++expected_keys;
      const std::string got = store.get_string(key);
      EXPECT_TRUE(got == slot_value(last))
          << key << " holds \"" << got.substr(0, 12) << "...\", expected value " << last << " with committed "
          << committed;
    } else {
      EXPECT_FALSE(store.has_key(key)) << key << " with committed " << committed;
    }
  }
  EXPECT_EQ(store.entries().size(), expected_keys);
}

void remove_store(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fs::path(file.string() + suffix));
}

TEST(PrefStoreCrash, KilledWriterLeavesTheLastCommitIntact) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  std::mt19937 rng(424242);
  std::uniform_int_distribution<int> commits_before_kill(0, 3 * kFlushEvery);
  std::uniform_int_distribution<int> operations_after(0, 60);
  constexpr int kKills = 150;
  constexpr int kFreshFileEvery = 25;

  int committed = 0;
  int before_first_commit = 0, between_commits = 0, inside_checkpoint = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Some rounds create the file, so kills also land while it is being set up.
    if (round % kFreshFileEvery == 0) {
      remove_store(file);
      committed = 0;
    }
    const int commits_wanted = commits_before_kill(rng);
    const int operations_wanted = operations_after(rng);

    Channel channel;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) run_writer(file, channel);

    int commits_seen = 0, operations_seen = 0, last_reported = committed;
    Report r{};
    bool killed = false;
    while (!killed && channel.hear(r)) {
      if (r.commit) {
        ++commits_seen;
        last_reported = r.counter;
      } else if (commits_seen >= commits_wanted && operations_seen++ == operations_wanted) {
        kill(child, SIGKILL);
        killed = true;
        if (commits_seen == 0) {
          ++before_first_commit;
        } else if (r.phase == Phase::Flushing && r.op == FileOp::Write && r.kind == FileKind::Main) {
          ++inside_checkpoint;
        } else if (r.phase == Phase::Committing) {
          ++between_commits;
        }
        break;
      }
      channel.answer();
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    Log log;
    PrefStore store(file, log);
    ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
    const int now = store.get_int("committed");
    // A commit that returned is on disk; the one cut short is either wholly there or not at all.
    ASSERT_TRUE(now == last_reported || now == last_reported + kWritesPerCommit)
        << "counter " << now << " after the writer reported " << last_reported;
    committed = now;
    expect_consistent(store, committed);
    if (HasFailure()) return;
  }
  EXPECT_GT(before_first_commit, 0) << "no kill landed before a writer's first commit";
  EXPECT_GT(between_commits, 0) << "no kill landed while a commit was written";
  EXPECT_GT(inside_checkpoint, 0) << "no kill landed while a checkpoint copied pages into the file";
}

// Opening a file with a row this version cannot read copies the file before dropping the row. A
// process that may not grow any file past a limit dies the moment a write would, so each limit
// below the file's size stops the writer at another point of the copy.
TEST(PrefStoreCrash, KilledWhileCopyingAFileAsideLosesNothing) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  {
    testing_support::RawDb raw(file);
    std::string sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES('coins', 0, 5000), ('skin', 7, 1);";
    for (int i = 0; i < 60; ++i)
      sql += "INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 2, '" + std::string(1500, 'v') + "');";
    raw.exec(sql + "PRAGMA user_version = 1;");
  }
  const std::string original = testing_support::read_bytes(file);
  const auto size = static_cast<rlim_t>(original.size());
  int killed_in_copy = 0;
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, size / 4, size / 2, size - 1, size}) {
    SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
    for (const auto& item : fs::directory_iterator(dir.path())) fs::remove(item.path());
    testing_support::write_bytes(file, original);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      const rlimit no_core{0, 0}, files{limit, limit};
      setrlimit(RLIMIT_CORE, &no_core);
      setrlimit(RLIMIT_FSIZE, &files);
      signal(SIGXFSZ, SIG_DFL);
      Log log;
      PrefStore store(file, log);
      _exit(store.get_int("coins") == 5000 ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGXFSZ) << status;

    bool partial = false;
    int copies = 0;
    for (const auto& item : fs::directory_iterator(dir.path())) {
      const std::string name = item.path().filename().string();
      if (name.ends_with(".partial")) {
        partial = true;
      } else if (name.find(".backup-") != std::string::npos) {
        ++copies;
        EXPECT_EQ(testing_support::read_bytes(item.path()), original) << name << " is a whole copy";
      }
    }
    killed_in_copy += WIFSIGNALED(status) && copies == 0;
    EXPECT_TRUE(partial || copies == 1 || limit == 0) << "a kill inside the copy leaves only a partial file";

    Log log;
    {
      PrefStore store(file, log);
      EXPECT_EQ(store.get_int("coins"), 5000);
      EXPECT_EQ(store.get_string("k59"), std::string(1500, 'v'));
      EXPECT_FALSE(store.has_key("skin"));
      EXPECT_TRUE(store.saving());
    }
    int whole_copies = 0;
    for (const auto& item : fs::directory_iterator(dir.path())) {
      const std::string name = item.path().filename().string();
      EXPECT_FALSE(name.ends_with(".partial")) << name << " is left behind";
      EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
      if (name.find(".backup-") != std::string::npos && !name.ends_with("-wal")) {
        ++whole_copies;
        EXPECT_EQ(testing_support::read_bytes(item.path()), original) << name;
      }
    }
    EXPECT_GE(whole_copies, 1);
    Log again;
    PrefStore reopened(file, again);
    EXPECT_TRUE(again.lines().empty()) << again.lines()[0].text;
    if (HasFailure()) return;
  }
  EXPECT_EQ(killed_in_copy, 5) << "every limit below the file's size stops the copy";
}

}  // namespace
}  // namespace stv
