// Runs every figure, then every check, printing one line each:
//   NAME: ratio R target <= T ok|over   [median of P interleaved pairs, spread LO..HI; per item A / B]
//   NAME: X times real time target >= T ok|under   [...] [load L]  (an absolute figure: L is the
//   machine's load average as it was measured)
// and exits 1 when any is over (or under) its target or failed its setup.
// Options: --filter TEXT (figures and checks whose name contains TEXT), --pairs N (default 9).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness.hpp"

namespace bench {

// A local static is built on the first call, so other units can register during static
// initialisation, whose order across units is not fixed.
std::vector<Figure>& figures() {
  static std::vector<Figure> all;
  return all;
}

std::vector<Check>& checks() {
  static std::vector<Check> all;
  return all;
}

void ratio(std::string name, Setup a, Setup b, double target) {
  figures().push_back({std::move(name), std::move(a), std::move(b), target, Goal::AtMost, 0});
}

void real_time(std::string name, Setup a, double budget_ns, double at_least) {
  // The empty side b is what tells measure to use budget_ns; at_least goes into target.
  figures().push_back({std::move(name), std::move(a), nullptr, at_least, Goal::AtLeast, budget_ns});
}

namespace {
double untimed_ns = 0;  // of the batch being timed
}  // namespace

void untimed(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  untimed_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The exception ends only the figure or check at hand: measure and main catch it, report it and go
// on to the next.
void require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

}  // namespace bench

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBatchNs = 20e6;  // each timed batch runs at least this long

// A batch's whole time, and the part of it its items took (the whole less what it ran untimed).
struct BatchTime {
  double whole_ns;
  double items_ns;
};

BatchTime time_batch(const bench::Batch& run, int64_t n) {
  bench::untimed_ns = 0;
  const auto start = Clock::now();
  run(n);
  const double whole = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return {whole, whole - bench::untimed_ns};
}

// Items per batch so that one batch lasts about kBatchNs.
int64_t calibrate(const bench::Batch& run) {
  int64_t n = 1;
  while (true) {
    const double ns = time_batch(run, n).whole_ns;
    if (ns >= kBatchNs || n >= (int64_t{1} << 40)) return n;
    n = ns <= 0 ? n * 16
                : std::max(n + 1, static_cast<int64_t>(static_cast<double>(n) * kBatchNs * 1.2 / ns));
  }
}

// Takes a copy, so sorting leaves the caller's order alone. v must not be empty; an even count
// averages the middle two: 1, 2, 4, 10 gives 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The machine's one-minute load average, to read an absolute figure by.
double load_average() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

std::string per_item(double ns) {
  char out[32];
  if (ns >= 1e6)
    std::snprintf(out, sizeof out, "%.3g ms", ns / 1e6);
  else if (ns >= 1e3)
    std::snprintf(out, sizeof out, "%.3g us", ns / 1e3);
  else
    std::snprintf(out, sizeof out, "%.3g ns", ns);
  return out;
}

// True when the figure met its target.
bool measure(const bench::Figure& f, int pairs) {
  bench::Batch b, a;
  try {
    if (f.b) b = f.b();
    a = f.a();
  } catch (const std::exception& e) {
    std::printf("%s: failed: %s\n", f.name.c_str(), e.what());
    return false;
  }
  std::vector<double> values, a_ns, b_ns;
  try {
    const int64_t na = calibrate(a);
    const int64_t nb = b ? calibrate(b) : 0;
    for (int i = 0; i < pairs; ++i) {
      const double ta = time_batch(a, na).items_ns / static_cast<double>(na);
      a_ns.push_back(ta);
      if (b) {
        const double tb = time_batch(b, nb).items_ns / static_cast<double>(nb);
        b_ns.push_back(tb);
        values.push_back(ta / tb);
      } else {
        values.push_back(f.budget_ns / ta);
      }
    }
  } catch (const std::exception& e) {
    std::printf("%s: failed while measuring: %s\n", f.name.c_str(), e.what());
    return false;
  }
  const double value = median(values);
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  const bool at_most = f.goal == bench::Goal::AtMost;
  const bool ok = f.target <= 0 || (at_most ? value <= f.target : value >= f.target);
  std::string verdict = f.target <= 0 ? "(printed only)" : (ok ? "ok" : (at_most ? "over" : "under"));
  char detail[160];
  std::snprintf(detail, sizeof detail, "[median of %d interleaved %s, spread %.3f..%.3f; per item %s%s%s]",
                pairs, b ? "pairs" : "runs", *lo, *hi, per_item(median(a_ns)).c_str(), b ? " / " : "",
                b ? per_item(median(b_ns)).c_str() : "");
  if (at_most)
    std::printf("%s: ratio %.3f target <= %.2f %s   %s\n", f.name.c_str(), value, f.target, verdict.c_str(),
                detail);
  else
    std::printf("%s: %.0f times real time target >= %.0f %s   %s [load %.1f]\n", f.name.c_str(), value,
                f.target, verdict.c_str(), detail, load_average());
  std::fflush(stdout);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string filter;
  int pairs = 9;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--filter") && i + 1 < argc) {
      filter = argv[++i];
    } else if (!std::strcmp(argv[i], "--pairs") && i + 1 < argc) {
      // atoi gives 0 for text that is no number; raising it to 1 keeps values non-empty for median
      // and minmax_element.
      pairs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--filter TEXT] [--pairs N]\n", argv[0]);
      return 2;
    }
  }
  int failed = 0;
  for (const bench::Figure& f : bench::figures())
    if (f.name.find(filter) != std::string::npos) failed += !measure(f, pairs);
  for (const bench::Check& c : bench::checks()) {
    if (c.name.find(filter) == std::string::npos) continue;
    // Starts true, so a check fails only by clearing it or by throwing.
    bool ok = true;
    std::string shown;
    try {
      shown = c.run(ok);
    } catch (const std::exception& e) {
      shown = std::string("failed: ") + e.what();
      ok = false;
    }
    std::printf("%s: %s\n", c.name.c_str(), shown.c_str());
    std::fflush(stdout);
    failed += !ok;
  }
  return failed ? 1 : 0;
}
