// Benchmarks are judged as ratios of two measurements taken side by side in one run.
#pragma once

#include <string>
#include <vector>

struct Ratio {
  std::string name;
  std::string numerator;    // benchmark name
  std::string denominator;  // benchmark name of the baseline
  double target;            // the ratio must stay at or below it; 0 prints the figure only
  double numerator_ns = 0;  // a fixed numerator instead of a benchmark (e.g. a real-time frame budget)
};

std::vector<Ratio>& ratios();

struct RatioRegistration {
  explicit RatioRegistration(Ratio r) { ratios().push_back(std::move(r)); }
};

#define STV_CONCAT_INNER(a, b) a##b
#define STV_CONCAT(a, b) STV_CONCAT_INNER(a, b)
#define STV_RATIO(...) static RatioRegistration STV_CONCAT(ratio_, __LINE__){Ratio{__VA_ARGS__}};
