/*
 * Supplies the benchmarks' cheapest counterparts: a counter bumped through a virtual call or a
 * `std::function`.
 */
#include "plain_baseline.hpp"

namespace {
struct PlainTicker : PlainBase {
  long count = 0;
  void update() override { ++count; }
};
}  // namespace

std::unique_ptr<PlainBase> make_plain_ticker() {
  return std::make_unique<PlainTicker>();
}

std::function<void()> make_plain_callback(long& counter) {
  return [&counter] { ++counter; };
}
