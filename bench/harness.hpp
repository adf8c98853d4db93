// The benchmark harness. Every figure is a ratio of two sides measured in one run, interleaved: A, B, A,
// B, ... in batches long enough to time, so a noisy machine moves both sides alike; the figure is the
// median of the per-pair ratios, printed with its spread. A side is set up once (warm-up and checks
// included) and then runs `n` items per call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Runs n items of a side's work.
using Batch = std::function<void(int64_t n)>;
// Builds a side; it may fail the benchmark by throwing std::runtime_error (a check that did not hold).
// Side b is built (and may be torn down again) before side a, so a game session of side b never lives
// beside the one of side a.
using Setup = std::function<Batch()>;

enum class Goal {
  AtMost,   // the ratio must stay at or below the target (0: printed only)
  AtLeast,  // real-time figures: times faster than real time must reach the target
};

struct Figure {
  std::string name;
  Setup a;
  Setup b;  // empty: a fixed budget per item instead (see budget_ns)
  double target = 0;
  Goal goal = Goal::AtMost;
  double budget_ns = 0;  // with no side b: the figure is budget_ns / (time per item of a)
};

std::vector<Figure>& figures();

// A's time per item over B's, both sides interleaved.
void ratio(std::string name, Setup a, Setup b, double target);
// How many times faster than a real-time budget per item (e.g. a 60 fps frame) side a runs.
void real_time(std::string name, Setup a, double budget_ns, double at_least);

// Lines printed after the figures (counts, percentiles) with their verdicts.
struct Check {
  std::string name;
  std::function<std::string(bool& ok)> run;  // returns the printed value
};
std::vector<Check>& checks();

// Runs `f` inside a batch without counting its time toward the batch's items (a cache sweep between
// frames). Batches are still sized by their whole time, so a long untimed part makes them hold fewer items.
void untimed(const std::function<void()>& f);

// Fails the benchmark with a message when a condition of its setup does not hold.
void require(bool condition, const std::string& what);

// Keeps the compiler from dropping a value or a write.
template <class T>
inline void keep(T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace bench

#define STV_BENCH_CONCAT_INNER(a, b) a##b
#define STV_BENCH_CONCAT(a, b) STV_BENCH_CONCAT_INNER(a, b)
// Registers at static initialisation: STV_BENCH_REGISTER(bench::ratio("name", a, b, 1.2));
#define STV_BENCH_REGISTER(...) \
  static const bool STV_BENCH_CONCAT(registered_, __LINE__) = ((__VA_ARGS__), true);
