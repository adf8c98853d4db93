// What drawing the UI costs the logic: the 2D overlay of the shipped Gameplay scene in a race with four AI
// rivals (the driving HUD, the race timer, the corner banners, the reward canvas), against a plain walk
// over the same canvases writing as many items, and against one logic frame of the same race, as the
// world view's benchmark measures its 3D part. And the
// steady-state check: once warm, a frame's overlay allocates only for texts too long to sit inside their
// item (the draw list's texts are strings by value).
#include <cstdio>
#include <memory>
#include <string>

#include "alloc_hook.hpp"
#include "game_bench.hpp"
#include "harness.hpp"
#include "plain_walk.hpp"
#include "platform/render/overlay_view.hpp"

namespace {

constexpr stv::Vec2 kScreen{1280, 720};

std::shared_ptr<bench::Game> racing() {
  auto game = std::make_shared<bench::Game>();
  game->load_gameplay();
  game->enter_vehicle();
  game->race_with_four_rivals();
  return game;
}

void collect_into(bench::Game& game, stv::DrawList& out) {
  out.overlay.clear();
  stv::collect_overlay(game.engine(), out);
}

// One item is one overlay of the HUD as it stands.
bench::Setup collect() {
  return [] {
    std::shared_ptr<bench::Game> game = racing();
    auto out = std::make_shared<stv::DrawList>();
    out->screen = kScreen;
    collect_into(*game, *out);
    bench::require(out->overlay.size() > 10,
                   "the race HUD shows only " + std::to_string(out->overlay.size()) + " items");
    return bench::Batch([game, out](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        collect_into(*game, *out);
        bench::keep(out->overlay);
      }
    });
  };
}

// One item is one walk of the same race's canvases in flat arrays, writing as many items.
bench::Setup plain() {
  return [] {
    std::shared_ptr<bench::Game> game = racing();
    stv::DrawList list;
    list.screen = kScreen;
    collect_into(*game, list);
    auto scene =
        std::make_shared<bench::PlainScene<stv::Item2>>(bench::plain_overlay(game->engine(), list.overlay));
    auto out = std::make_shared<std::vector<stv::Item2>>();
    bench::walk(*scene, *out);
    bench::require(out->size() == list.overlay.size() && !scene->nodes.empty(),
                   "the plain walk wrote " + std::to_string(out->size()) + " items, the overlay " +
                       std::to_string(list.overlay.size()));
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
    std::shared_ptr<bench::Game> game = racing();
    return bench::Batch([game](int64_t n) { game->play_frames(n); });
  };
}

// Heap allocations of collect_overlay over 600 frames of the race, against the texts that cannot help it.
std::string allocations(bool& ok) {
  std::shared_ptr<bench::Game> game = racing();
  stv::DrawList out;
  out.screen = kScreen;
  for (int i = 0; i < 60; ++i) {
    game->frames(1);
    collect_into(*game, out);
  }
  constexpr int kFrames = 600;
  int64_t made = 0, long_texts = 0;
  for (int i = 0; i < kFrames; ++i) {
    game->frames(1);
    const int64_t before = bench::allocations();
    collect_into(*game, out);
    made += bench::allocations() - before;
    for (const stv::Item2& item : out.overlay) long_texts += item.text.size() > std::string().capacity();
  }
  ok = made <= long_texts;
  char text[160];
  std::snprintf(text, sizeof text, "%lld allocations in %d overlays (%zu items) target <= %lld long texts %s",
                static_cast<long long>(made), kFrames, out.overlay.size(), static_cast<long long>(long_texts),
                ok ? "ok" : "over");
  return text;
}

const bool registered = [] {
  // Both printed only, as the draw list's: the plain walk fits no text and lays out nothing, and the
  // logic frame is our own code.
  bench::ratio("Gameplay race HUD overlay (collect_overlay) vs a plain walk writing the same items",
               collect(), plain(), 0);
  bench::ratio("Gameplay race HUD overlay (collect_overlay) vs one logic frame", collect(), logic(), 0);
  bench::checks().push_back({"Gameplay race HUD overlay steady-state heap allocations", allocations});
  return true;
}();

}  // namespace
