// A writer process is killed at random points, over and over, on the same store file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs_test_support.hpp"

namespace stv {
namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 50;
constexpr int kWritesPerCommit = 12;

std::string slot_key(int n) {
  return "k" + std::to_string(n % kSlots);
}

// About a page per value, so a commit spans several pages and a kill can land between their writes.
std::string slot_value(int n) {
  return std::to_string(n) + ":" + std::string(1500, static_cast<char>('a' + n % 26));
}

// Continues the counter found in the store: each commit writes the next few counter values to
// their slots together with "committed", so the file must always match one counter value.
[[noreturn]] void run_writer(const fs::path& file) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log log;
  PrefStore store(file, log);
  if (!log.lines().empty()) _exit(2);
  int n = store.get_int("committed");
  for (int batch = 1; batch < 10'000'000; ++batch) {
    for (int i = 0; i < kWritesPerCommit; ++i) {
      ++n;
      store.set_string(slot_key(n), slot_value(n));
    }
    store.set_int("committed", n);
    store.commit();
    if (store.pending_changes() != 0) _exit(3);
    // Checkpoints move pages into the main file; they must be killable too.
    if (batch % 16 == 0) store.flush();
  }
  _exit(0);
}

// Lets the writer run for `micros`, then kills it. Returns the wait status.
int kill_after(pid_t child, int micros) {
  int status = 0;
  for (int waited = 0; waited < micros; waited += 500) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    usleep(500);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return status;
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

TEST(PrefStoreCrash, KilledWriterLeavesTheLastCommitIntact) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  std::mt19937 rng(424242);
  // Starts at zero so some kills land while the writer is still opening the file.
  std::uniform_int_distribution<int> run_micros(0, 10'000);
  constexpr int kKills = 100;

  int committed = 0;
  int rounds_with_progress = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) run_writer(file);
    const int status = kill_after(child, run_micros(rng));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    Log log;
    PrefStore store(file, log);
    ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
    const int now = store.get_int("committed");
    ASSERT_GE(now, committed) << "a commit seen before was lost";
    ASSERT_EQ(now % kWritesPerCommit, 0) << "a commit was cut in half";
    rounds_with_progress += now > committed;
    committed = now;
    expect_consistent(store, committed);
    if (HasFailure()) return;
  }
  EXPECT_GT(rounds_with_progress, kKills / 4)
      << "too few writers got a commit in; last counter " << committed;
}

}  // namespace
}  // namespace stv
