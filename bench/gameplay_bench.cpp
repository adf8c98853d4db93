// The project's headline figures: the Gameplay scene headless at 60 fps, idle (the character standing),
// driving (the player's vehicle circling at full throttle) and a race with four AI rivals, each as times
// faster than real time and against the same Bullet world stepped raw with the same vehicles, warm and
// with the caches swept before every frame. And the steady-state check: after warm-up a Gameplay frame makes
// no heap allocation.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alloc_hook.hpp"
#include "game_bench.hpp"
#include "harness.hpp"
#include "platform/engine/engine.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "raw_mirror.hpp"

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60;
constexpr float kFrame = 1.0f / 60;
constexpr float kStep = 0.02f;
constexpr int kRecordedFrames = 60 * 60;

enum class Play { Idle, Driving, Race };

const char* name_of(Play p) {
  return p == Play::Idle ? "idle" : (p == Play::Driving ? "driving" : "race with 4 AI rivals");
}

// A session played up to the steady state of `p`.
std::shared_ptr<bench::Game> play(Play p) {
  auto game = std::make_shared<bench::Game>();
  game->load_gameplay();
  if (p == Play::Idle) {
    game->frames(60 * 2);
    return game;
  }
  game->enter_vehicle();
  if (p == Play::Race) {
    game->race_with_four_rivals();
    return game;
  }
  game->player_vehicle().drive({1, 0, 0.3f, 0, 0});
  game->frames(60 * 10);  // up to its circling speed
  bench::require(game->player_vehicle().grounded_wheels() == 4, "the driven vehicle is not on its wheels");
  return game;
}

// Twice the last-level cache this CPU reports (64 MB when it reports none).
size_t sweep_bytes() {
  std::ifstream in("/sys/devices/system/cpu/cpu0/cache/index3/size");
  size_t kib = 0;
  if (!(in >> kib) || kib == 0) kib = 32 * 1024;
  return 2 * kib * 1024;
}

// Evicts what the last frame left in the caches by writing a line in every 64 bytes of a buffer larger
// than the last-level cache, untimed: the next frame starts cold, as on a phone where the renderer and
// the rest of the system run between frames.
void sweep_caches() {
  static std::vector<unsigned char> buffer(sweep_bytes());
  bench::untimed([] {
    for (size_t i = 0; i < buffer.size(); i += 64) ++buffer[i];
    bench::keep(buffer);
  });
}

// One item is one frame; with `cold`, the caches are swept before each.
bench::Setup gameplay(Play p, bool cold = false) {
  return [p, cold] {
    std::shared_ptr<bench::Game> game = play(p);
    if (!cold) return bench::Batch([game](int64_t n) { game->play_frames(n); });
    // A cold batch holds a few frames only (the sweeps fill its time), so no tank runs dry.
    return bench::Batch([game](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        sweep_caches();
        game->frames(1);
      }
    });
  };
}

// The same world, copied into bare Bullet after the same play, with the drive every vehicle got in the
// minute of play that followed (replayed in a loop); one item is one 60 fps frame's worth of physics
// steps (the same accumulator as the engine's fixed steps).
bench::Setup raw(Play p, bench::Algorithms algorithms, bool cold = false) {
  return [p, algorithms, cold] {
    std::shared_ptr<bench::RawMirror> mirror;
    {
      std::shared_ptr<bench::Game> game = play(p);
      mirror = std::make_shared<bench::RawMirror>(game->engine(), algorithms);
      for (int i = 0; i < kRecordedFrames; ++i) {
        game->frames(1);
        mirror->record_frame(game->engine());
      }
    }  // the session is gone before the other side starts
    for (int i = 0; i < 120; ++i) mirror->frame(kFrame, kStep);
    if (p != Play::Idle)
      bench::require(mirror->wheels_in_contact() == mirror->wheels(),
                     "raw world: " + std::to_string(mirror->wheels_in_contact()) + " of " +
                         std::to_string(mirror->wheels()) + " wheels on the ground");
    return bench::Batch([mirror, cold](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        if (cold) sweep_caches();
        mirror->frame(kFrame, kStep);
      }
    });
  };
}

// Against the raw world twice: with Bullet's stock ray test and box-box detector, and with the engine's
// slab rays and trigger overlap test (the fair one: the same algorithms on both sides).
void register_play(Play p, double at_least, double stock_target, double fair_target) {
  const std::string name = std::string("Gameplay ") + name_of(p);
  bench::real_time(name + " at 60 fps", gameplay(p), kFrameBudgetNs, at_least);
  bench::ratio(name + " vs the same Bullet world stepped raw", gameplay(p), raw(p, bench::Algorithms::Stock),
               stock_target);
  bench::ratio(name + " vs the same Bullet world stepped raw with the engine's algorithms", gameplay(p),
               raw(p, bench::Algorithms::Engine), fair_target);
}

// The same figures with the caches swept before every frame, on both sides of the ratio. The gate is the
// warm race's: a cold start should not change what the engine costs over the same raw world.
void register_cold(Play p, double at_least, double fair_target) {
  const std::string name = std::string("Gameplay ") + name_of(p) + ", cold cache,";
  bench::real_time(name + " at 60 fps", gameplay(p, true), kFrameBudgetNs, at_least);
  bench::ratio(name + " vs the same Bullet world stepped raw with the engine's algorithms", gameplay(p, true),
               raw(p, bench::Algorithms::Engine, true), fair_target);
}

// Heap allocations over 600 steady frames.
std::string allocations(Play p, bool& ok) {
  std::shared_ptr<bench::Game> game = play(p);
  game->frames(60);
  const int64_t before = bench::allocations();
  constexpr int kFrames = 600;
  game->frames(kFrames);  // no top-ups inside the count: 10 s of play empties no tank
  const int64_t made = bench::allocations() - before;
  ok = made == 0;
  char out[128];
  std::snprintf(out, sizeof out, "%lld allocations in %d frames (%.2f a frame) target 0 %s",
                static_cast<long long>(made), kFrames, static_cast<double>(made) / kFrames,
                ok ? "ok" : "over");
  return out;
}

const bool registered = [] {
  register_play(Play::Idle, 0, 0, 0);
  register_play(Play::Driving, 4000, 0, 0);
  register_play(Play::Race, 1500, 1.3, 1.3);
  register_cold(Play::Idle, 0, 0);
  register_cold(Play::Driving, 0, 0);
  register_cold(Play::Race, 0, 1.3);
  for (Play p : {Play::Idle, Play::Driving, Play::Race})
    bench::checks().push_back({std::string("Gameplay ") + name_of(p) + " steady-state heap allocations",
                               [p](bool& ok) { return allocations(p, ok); }});
  return true;
}();

}  // namespace
