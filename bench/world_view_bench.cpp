// What drawing costs the logic: the 3D draw list of the shipped Gameplay scene in a race with four AI rivals
// (the busiest view: the race level, its track, the rivals and the free-roam world), against a plain
// walk over the same hierarchy in flat arrays writing as many solids, and against one logic frame of the
// same race. And the steady-state check: once its meshes are kept, collecting a frame makes
// no heap allocation.
#include <cstdio>
#include <memory>
#include <string>

#include "alloc_hook.hpp"
#include "game_bench.hpp"
#include "harness.hpp"
#include "plain_walk.hpp"
#include "platform/render/world_view.hpp"

namespace {

std::shared_ptr<bench::Game> race() {
  auto game = std::make_shared<bench::Game>();
  game->load_gameplay();
  game->enter_vehicle();
  game->race_with_four_rivals();
  return game;
}

// One item is one draw list of the race as it stands.
bench::Setup collect() {
  return [] {
    std::shared_ptr<bench::Game> game = race();
    auto out = std::make_shared<stv::DrawList>();
    auto view = std::make_shared<stv::WorldView>();
    view->collect(game->engine(), game->look(), *out);
    bench::require(out->solids.size() > 20,
                   "the race shows only " + std::to_string(out->solids.size()) + " solids");
    return bench::Batch([game, out, view](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        view->collect(game->engine(), game->look(), *out);
        bench::keep(out->solids);
      }
    });
  };
}

// One item is one walk of the same race's hierarchy in flat arrays, writing as many solids.
bench::Setup plain() {
  return [] {
    std::shared_ptr<bench::Game> game = race();
    stv::DrawList list;
    stv::WorldView view;
    view.collect(game->engine(), game->look(), list);
    auto scene =
        std::make_shared<bench::PlainScene<stv::Solid>>(bench::plain_world(game->engine(), list.solids));
    auto out = std::make_shared<std::vector<stv::Solid>>();
    bench::walk(*scene, *out);
    bench::require(out->size() == list.solids.size() && !scene->nodes.empty(),
                   "the plain walk wrote " + std::to_string(out->size()) + " solids, the view " +
                       std::to_string(list.solids.size()));
    return bench::Batch([scene, out](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        bench::walk(*scene, *out);
        bench::keep(*out);
      }
    });
  };
}

// One item is one logic frame of the race.
bench::Setup logic() {
  return [] {
    std::shared_ptr<bench::Game> game = race();
    return bench::Batch([game](int64_t n) { game->play_frames(n); });
  };
}

// Heap allocations of collect_world over 600 frames of the race, the frames themselves not counted.
std::string allocations(bool& ok) {
  std::shared_ptr<bench::Game> game = race();
  stv::DrawList out;
  stv::WorldView view;
  for (int i = 0; i < 60; ++i) {
    game->frames(1);
    view.collect(game->engine(), game->look(), out);
  }
  constexpr int kFrames = 600;
  int64_t made = 0;
  for (int i = 0; i < kFrames; ++i) {
    game->frames(1);
    const int64_t before = bench::allocations();
    view.collect(game->engine(), game->look(), out);
    made += bench::allocations() - before;
  }
  ok = made == 0;
  char text[128];
  std::snprintf(text, sizeof text, "%lld allocations in %d draw lists (%zu solids) target 0 %s",
                static_cast<long long>(made), kFrames, out.solids.size(), ok ? "ok" : "over");
  return text;
}

const bool registered = [] {
  // Both printed only. The plain walk is a floor, not the same work (no looks matched, nothing culled),
  // so a target on it would only be a number picked to pass; a target against the logic frame, our own
  // code, would pass more easily as that frame got slower.
  bench::ratio("Gameplay race draw list (world view) vs a plain walk writing the same solids", collect(),
               plain(), 0);
  bench::ratio("Gameplay race draw list (world view) vs one logic frame", collect(), logic(), 0);
  bench::checks().push_back({"Gameplay race draw list steady-state heap allocations", allocations});
  return true;
}();

}  // namespace
