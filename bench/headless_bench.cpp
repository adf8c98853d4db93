// Headless speed of an idle Splash-and-MainMenu run: how many times faster than real time at 60 fps.
#include <memory>

#include "game_bench.hpp"
#include "harness.hpp"

namespace {

bench::Setup idle_menu() {
  return [] {
    auto game = std::make_shared<bench::Game>();
    game->boot_to("MainMenu");
    return bench::Batch([game](int64_t n) { game->frames(n); });
  };
}
STV_BENCH_REGISTER(bench::real_time("headless idle Splash-and-MainMenu at 60 fps", idle_menu(), 1e9 / 60, 0))

}  // namespace
