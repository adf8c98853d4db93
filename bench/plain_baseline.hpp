// Baselines built in their own translation unit, so the compiler cannot inline or devirtualize the
// calls the benchmarks compare against (the engine's components live in other units too).
#pragma once

#include <functional>
#include <memory>

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void update() = 0;
};

std::unique_ptr<PlainBase> make_plain_ticker();
std::function<void()> make_plain_callback(long& counter);
