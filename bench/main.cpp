// Runs every benchmark, then prints one line per ratio: "NAME: ratio R target <= T ok|over".
// Each measurement is the time per item (or per iteration when a benchmark counts no items).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "ratio.hpp"

std::vector<Ratio>& ratios() {
  static std::vector<Ratio> all;
  return all;
}

namespace {

class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> per_item;  // nanoseconds, the median over repetitions

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      double ns = run.GetAdjustedRealTime();
      auto items = run.counters.find("items_per_second");
      if (items != run.counters.end() && items->second.value > 0) ns = 1e9 / items->second.value;
      std::string name = run.run_name.function_name;
      if (aggregate || !per_item.count(name)) per_item[name] = ns;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  int over = 0;
  std::printf("\n");
  for (const Ratio& r : ratios()) {
    auto a = collector.per_item.find(r.numerator);
    auto b = collector.per_item.find(r.denominator);
    bool have_a = r.numerator_ns > 0 || a != collector.per_item.end();
    if (!have_a || b == collector.per_item.end() || b->second <= 0) {
      std::printf("%s: not measured\n", r.name.c_str());
      continue;
    }
    double value = (r.numerator_ns > 0 ? r.numerator_ns : a->second) / b->second;
    if (r.target > 0) {
      bool ok = value <= r.target;
      over += !ok;
      std::printf("%s: ratio %.3f target <= %.2f %s\n", r.name.c_str(), value, r.target, ok ? "ok" : "over");
    } else {
      std::printf("%s: ratio %.3f (printed only)\n", r.name.c_str(), value);
    }
  }
  benchmark::Shutdown();
  return over ? 1 : 0;
}
