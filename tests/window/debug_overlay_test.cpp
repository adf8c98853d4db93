// F1 shows the debug overlay over the game's frame and hides it again, and the game never sees the key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/debug_overlay.hpp"
#include "platform/desktop/event_pump.hpp"
#include "platform/desktop/gl_renderer.hpp"
#include "platform/desktop/window.hpp"
#include "platform/engine/engine.hpp"
#include "support/simulated_engine.hpp"

namespace {

using namespace stv;

void push_key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// Pixels that differ between two pictures of one size, within the rectangle [x0, x1) x [y0, y1) from the
// top left.
int changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(a.at(x, y) == b.at(x, y))) ++n;
  return n;
}

TEST(DebugOverlay, F1ShowsItOverTheFrameAndHidesItAgain) {
  std::string problem;
  const std::unique_ptr<Window> window = Window::open({.width = 800, .height = 600}, problem);
  ASSERT_NE(window, nullptr) << problem;
  GlRenderer renderer;
  test_support::SimulatedEngine engine;
  engine.create_object("Car").transform();
  engine.create_object("Wheel", engine.roots().front());

  EventPump pump;
  DebugOverlay overlay({});
  pump.set_filter([&overlay](const SDL_Event& e) { return overlay.take(e); });
  std::vector<DeviceEvent> events;
  DrawList list;
  list.screen = window->drawable_size();
  list.view.sky = {0.2f, 0.3f, 0.4f, 1};
  // A frame as the play loop makes it: events, the game's picture, the overlay over it.
  auto frame = [&] {
    pump.poll(*window, events);
    renderer.draw(list, window->drawable_size());
    overlay.draw(engine);
    Picture shot = renderer.read_pixels(window->drawable_size());
    window->swap();
    return shot;
  };

  const Picture game = frame();
  push_key(SDL_KEYDOWN, SDLK_F1);
  push_key(SDL_KEYUP, SDLK_F1);
  frame();
  const Picture shown = frame();
  EXPECT_TRUE(overlay.shown());
  EXPECT_GT(changed(game, shown, 10, 10, 430, 570), 20000) << "the overlay's window covers the top left";
  EXPECT_EQ(changed(game, shown, 600, 400, 800, 600), 0) << "and leaves the rest of the frame alone";

  push_key(SDL_KEYDOWN, SDLK_F1);
  push_key(SDL_KEYUP, SDLK_F1);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  const Picture hidden = frame();
  EXPECT_FALSE(overlay.shown());
  EXPECT_EQ(changed(game, hidden, 0, 0, game.width, game.height), 0);
  std::vector<std::string> keys;
  for (const DeviceEvent& e : events)
    if (e.kind == DeviceEvent::Kind::KeyDown || e.kind == DeviceEvent::Kind::KeyUp) keys.push_back(e.name);
  EXPECT_EQ(keys, std::vector<std::string>{"Space"}) << "F1 is the overlay's alone";
}

}  // namespace
