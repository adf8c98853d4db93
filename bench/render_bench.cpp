// What a drawn frame costs on the desktop: one Gameplay frame at 1280x720 (the driving view with its HUD:
// the world and overlay draw lists, then the GL renderer on Mesa's software rasteriser, finished) against
// one logic frame, and against the 60 fps budget. Needs a display; `./run bench` starts a virtual one when
// there is none.
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "game_bench.hpp"
#include "harness.hpp"
#include "platform/desktop/gl_renderer.hpp"
#include "platform/desktop/window.hpp"
#include "platform/render/overlay_view.hpp"
#include "platform/render/world_view.hpp"

namespace {

// One window for the whole run: SDL keeps one video subsystem per process.
struct Screen {
  std::unique_ptr<stv::Window> window;
  std::unique_ptr<stv::GlRenderer> renderer;
};
Screen& screen() {
  static Screen s = [] {
    Screen made;
    std::string problem;
    made.window = stv::Window::open({.width = 1280, .height = 720}, problem);
    bench::require(made.window != nullptr, "no window for the render benchmark: " + problem);
    made.renderer = std::make_unique<stv::GlRenderer>();
    return made;
  }();
  return s;
}

std::shared_ptr<bench::Game> driving() {
  auto game = std::make_shared<bench::Game>();
  game->load_gameplay();
  game->enter_vehicle();
  return game;
}

// One item is one frame drawn: both draw lists collected, rendered, and the rasteriser waited for.
bench::Setup render() {
  return [] {
    Screen& s = screen();
    std::shared_ptr<bench::Game> game = driving();
    auto list = std::make_shared<stv::DrawList>();
    auto view = std::make_shared<stv::WorldView>();
    const stv::Vec2 size = s.window->drawable_size();
    bench::require(size.x == 1280 && size.y == 720, "the window is not 1280x720");
    auto draw = [game, list, view, size, &s] {
      list->overlay.clear();
      list->screen = size;
      view->collect(game->engine(), game->look(), *list);
      stv::collect_overlay(game->engine(), *list);
      s.renderer->draw(*list, size);
      glFinish();
    };
    draw();
    bench::require(list->solids.size() > 20 && list->overlay.size() > 5,
                   "the driving view shows only " + std::to_string(list->solids.size()) + " solids and " +
                       std::to_string(list->overlay.size()) + " overlay items");
    return bench::Batch([draw](int64_t n) {
      for (int64_t i = 0; i < n; ++i) draw();
    });
  };
}

// One item is one logic frame of the same drive.
bench::Setup logic() {
  return [] {
    std::shared_ptr<bench::Game> game = driving();
    return bench::Batch([game](int64_t n) { game->play_frames(n); });
  };
}

const bool registered = [] {
  bench::ratio("Gameplay frame rendered at 1280x720 vs one logic frame", render(), logic(), 0);
  bench::real_time("Gameplay frame rendered at 1280x720 against the 60 fps budget", render(), 1e9 / 60, 1.0);
  return true;
}();

}  // namespace
