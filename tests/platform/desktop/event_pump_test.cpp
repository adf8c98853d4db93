// Window-system events become device events by neutral names: keys once per press, the primary button
// and moves as points from the bottom left in drawing pixels, the wheel's notches, pad buttons, and pad
// axes with y up.
#include "platform/desktop/event_pump.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace stv;
using Kind = DeviceEvent::Kind;

// The event starts zeroed, so whatever a helper doesn't set reads as 0. SDL_Event is a union whose
// type tells which member is valid, so each helper fills only the member that belongs to its type.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// Motion and button events keep their position in different members of the union, so the branch
// must follow the type. The button argument has no effect on a move.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}
// Only the vertical notches are set; the sideways ones stay 0. SDL_MOUSEWHEEL_FLIPPED means the
// reported amounts have the opposite sign, so 3 flipped must come out as -3.
SDL_Event wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = direction;
  return e;
}
SDL_Event pad_button(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}
// Window events share one SDL type and differ only in this second code, so a conversion has to
// look at both.
SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
// The value is SDL's raw signed 16-bit reading, -32768 to 32767. SDL counts a stick's y downwards,
// so pushed fully up is -32768 and has to come out as +1.
SDL_Event pad_axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Each row gives an SDL event and the kind, name, point and value it must turn into. Fields a kind
// doesn't use are expected empty or zero, so a stray name or point also fails the row.
TEST(EventPump, EventsBecomeDeviceEventsByName) {
  const struct {
    const char* what;
    SDL_Event event;
    Kind kind;
    std::string name;
    Vec2 point;
    float value;
  } cases[] = {
      {"a letter", key(SDL_KEYDOWN, SDLK_w), Kind::KeyDown, "W", {}, 0},
      {"a letter let go", key(SDL_KEYUP, SDLK_j), Kind::KeyUp, "J", {}, 0},
      {"a digit", key(SDL_KEYDOWN, SDLK_7), Kind::KeyDown, "7", {}, 0},
      {"a function key", key(SDL_KEYDOWN, SDLK_F12), Kind::KeyDown, "F12", {}, 0},
      {"an arrow", key(SDL_KEYDOWN, SDLK_LEFT), Kind::KeyDown, "Left", {}, 0},
      {"shift", key(SDL_KEYDOWN, SDLK_LSHIFT), Kind::KeyDown, "LeftShift", {}, 0},
      {"escape", key(SDL_KEYUP, SDLK_ESCAPE), Kind::KeyUp, "Escape", {}, 0},
      // The top-left pixel of a 720-row window, at twice the density: the top of the drawing area.
      {"a press at the top left", mouse(SDL_MOUSEBUTTONDOWN, 0, 0), Kind::PointerDown, "", {1, 1439}, 0},
      {"a release", mouse(SDL_MOUSEBUTTONUP, 100, 700), Kind::PointerUp, "", {201, 39}, 0},
      {"a move", mouse(SDL_MOUSEMOTION, 10, 20), Kind::PointerMove, "", {21, 1399}, 0},
      {"the wheel turned away", wheel(2), Kind::Scroll, "", {}, 2},
      {"a flipped wheel turned towards", wheel(3, SDL_MOUSEWHEEL_FLIPPED), Kind::Scroll, "", {}, -3},
      {"a pad button",
       pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
       Kind::PadButtonDown,
       "Start",
       {},
       0},
      {"a pad shoulder let go",
       pad_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
       Kind::PadButtonUp,
       "RightShoulder",
       {},
       0},
      {"a stick pushed up", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), Kind::PadAxis, "LeftY", {}, 1},
      {"a stick pushed right", pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Kind::PadAxis, "RightX", {}, 1},
      {"a trigger half in",
       pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384),
       Kind::PadAxis,
       "TriggerRight",
       {},
       0.5f},
      // The window minimised or hidden is the game in the background; restored or shown, in front.
      {"the window minimised", window(SDL_WINDOWEVENT_MINIMIZED), Kind::WindowHidden, "", {}, 0},
      {"the window hidden", window(SDL_WINDOWEVENT_HIDDEN), Kind::WindowHidden, "", {}, 0},
      {"the window restored", window(SDL_WINDOWEVENT_RESTORED), Kind::WindowShown, "", {}, 0},
      {"the window shown", window(SDL_WINDOWEVENT_SHOWN), Kind::WindowShown, "", {}, 0},
  };
  for (const auto& c : cases) {
    // The drawing is 1440 pixels high with two drawing pixels per window pixel each way. A point
    // is the middle of its window pixel, scaled, with y counted from the bottom: the release at
    // (100, 700) gives x = 100.5 * 2 = 201 and y = 1440 - 700.5 * 2 = 39.
    const std::optional<DeviceEvent> e = device_event_of(c.event, 1440, {2, 2});
    // Stops the test on an empty result, since the checks below read through the optional.
    ASSERT_TRUE(e) << c.what;
    EXPECT_EQ(e->kind, c.kind) << c.what;
    EXPECT_EQ(e->name, c.name) << c.what;
    EXPECT_EQ(e->point, c.point) << c.what;
    // Raw axis values don't divide evenly: 16384 / 32767 is about 0.50002, hence the tolerance.
    EXPECT_NEAR(e->value, c.value, 1e-3f) << c.what;
  }
}

// Each of these must give an empty optional, not an event with an empty name. The repeating W
// differs from the accepted one above only in its repeat flag.
TEST(EventPump, WhatThePlayerDoesNotUseIsLeftOut) {
  const struct {
    const char* what;
    SDL_Event event;
  } cases[] = {
      {"a held key repeating", key(SDL_KEYDOWN, SDLK_w, true)},
      {"a key without a name", key(SDL_KEYDOWN, SDLK_KP_5)},
      {"the right mouse button", mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)},
      {"a pad's guide button", pad_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)},
      {"the wheel turned sideways only", wheel(0)},
      {"a window resized", window(SDL_WINDOWEVENT_RESIZED)},
  };
  for (const auto& c : cases) EXPECT_FALSE(device_event_of(c.event, 720, {1, 1})) << c.what;
}

}  // namespace
