// One input of the player, as the game receives it: a key of the input model, a pointer on a UI object
// or at a screen point, a named axis, or a change of the outside world or of a registered field made from
// the debug overlay. Everything the desktop player does to the game is one of these, so a recording of
// them replays the session.
#pragma once

#include <string>
#include <variant>

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/value.hpp"
#include "platform/input/key.hpp"
#include "platform/services/date_time.hpp"

namespace stv {
class Component;
class Engine;
class SceneObject;
}  // namespace stv

namespace desktop_player {

// `device` names what the player pressed for it ("key W", "pad A"), for a recording's reader; may be empty.
struct KeyInput {
  stv::Key key;
  bool down;
  std::string device;
};
// A tap on the object's button.
struct ButtonInput {
  stv::Ref<stv::SceneObject> object;
  std::string device;
};
// The pointer at a point of a screen of `screen` pixels, (0, 0) at the bottom left: whatever the screen
// shows there takes it, as a finger's would.
struct PointerInput {
  enum class Kind { Press, Release, Move };
  Kind kind;
  stv::Vec2 point;
  stv::Vec2 screen;
};
// The mouse wheel turned by `notches`, positive away from the player.
struct ScrollInput {
  float notches;
};
struct AxisInput {
  std::string axis;  // "Horizontal", "Vertical", ...
  float value;
};
struct NetworkInput {
  bool online;
};
// The game goes to the background (the window minimised or hidden) or comes back.
struct BackgroundInput {
  bool in_background;
};
struct ClockInput {
  stv::DateTime at;
};
// A registered field edited in the debug overlay.
struct FieldInput {
  stv::Ref<stv::Component> component;
  std::string field;
  stv::Value value;
};

// An object shown or hidden in the debug overlay.
struct ActiveInput {
  stv::Ref<stv::SceneObject> object;
  bool active;
};
// An object put at a world position, turned to a heading, from the debug overlay (a body keeps no velocity).
struct PlaceInput {
  stv::Ref<stv::SceneObject> object;
  stv::Vec3 position;
  float yaw;  // degrees
};

using PlayerInput = std::variant<KeyInput, ButtonInput, PointerInput, ScrollInput, AxisInput, NetworkInput,
                                 BackgroundInput, ClockInput, FieldInput, ActiveInput, PlaceInput>;

// Queues or applies the input in the engine, as the scenario language's matching line does.
void apply_input(stv::Engine& engine, const PlayerInput& input);

}  // namespace desktop_player
