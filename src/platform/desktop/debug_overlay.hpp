// The debug overlay (F1), drawn with Dear ImGui over the game's frame: the scene's objects as a tree; the
// selected one's active flag, world position and heading, and components with their registered fields,
// edited through the registry; the network switch and moves of the clock. Those two go to the owner's hooks,
// so that they reach the game the way every player input does (and are recorded with it), and so do the
// edits.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/handle.hpp"
#include "platform/engine/value.hpp"
#include "platform/services/date_time.hpp"

union SDL_Event;

namespace stv {

class Component;
class Engine;
class SceneObject;

class DebugOverlay {
 public:
  // Each empty one is done here directly.
  struct Hooks {
    std::function<void(bool online)> set_network;
    std::function<void(const DateTime& at)> set_clock;
    // A registered field's new value, already checked (and an integer for a number widened).
    std::function<void(Component& component, const std::string& field, const Value& value)> set_field;
    std::function<void(SceneObject& object, bool active)> set_active;
    // A world position and a heading in degrees (a body keeps no velocity).
    std::function<void(SceneObject& object, Vec3 position, float yaw)> place;
  };

  // On the window whose OpenGL context is current on this thread.
  explicit DebugOverlay(Hooks hooks);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  bool shown() const { return shown_; }

  // One window-system event; true when the overlay takes it, so the game does not see it too: F1, which
  // shows and hides it, and while shown what the pointer or the keyboard does in its windows.
  bool take(const SDL_Event& event);
  // Over the frame just drawn, before it is shown; nothing while hidden.
  void draw(Engine& engine);

 private:
  void draw_world(Engine& engine);
  void draw_tree(SceneObject& object);
  void draw_selected(SceneObject& object);

  Hooks hooks_;
  bool shown_ = false;
  Ref<SceneObject> selected_;
  std::string refused_;  // why the last edit did not go through
};

}  // namespace stv
