// Pointer input on UI objects. Taps, presses and releases are queued and delivered in the engine's Input
// phase: pointer down, pointer up, then click to every live component of the object, and last the click
// listeners of its Button when the button takes the click.
// The screen-point forms find their object with ui_object_at at the moment they are called, so a mouse,
// a touch and a script all hit the same rectangles; a screen layer over the point (a full-screen advert)
// takes the tap instead, at once: it is no part of the game and answers while the game waits behind it.
// What the mouse does where no UI object takes it and no modal panel is up (a drag across the scene, a
// tap on a vehicle) reaches the input model's mouse, at the point in reference pixels (those of the
// cameras' screen), so the game's own readers of the mouse see it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/registration.hpp"
#include "platform/ui/selectable.hpp"

namespace stv {

class Engine;
class SceneObject;
class ScreenLayer;

class Pointer {
 public:
  // A delivered click, for diagnostics.
  struct Click {
    std::string object;  // path of the object, as it was when the tap was queued
    long frame;
    ClickRefusal refusal;  // None when the button's listeners ran
  };

  static constexpr int kMouse = 0;  // the finger that is the mouse

  explicit Pointer(Engine& engine);
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // Pointer down, up and click.
  void tap(SceneObject& object);
  // Pointer down only (a finger held on a driving button).
  void press(SceneObject& object);
  // Pointer up only.
  void release(SceneObject& object);

  // ---- at a point of a screen of `screen` pixels; `finger` tells touches apart (the mouse is 0)
  // A tap on whatever is there; the object tapped, or null (nothing there, or a screen layer took it).
  // With nothing there, the mouse clicks the scene at the point.
  SceneObject* tap_at(Vec2 point, Vec2 screen);
  // Pointer down on whatever is there; that object stays held by the finger until it is released. With
  // nothing there (and no screen layer), the mouse's button goes down on the scene and stays down.
  SceneObject* press_at(Vec2 point, Vec2 screen, int finger = kMouse);
  // Pointer up on the object the finger holds, then a click when the point is still over it; the mouse
  // button held on the scene comes up there; with nothing held, a screen layer over the point takes a
  // tap. The object released, or null.
  SceneObject* release_at(Vec2 point, Vec2 screen, int finger = kMouse);
  // A held finger moving: a held slider or scrollbar follows it, a mouse held on the scene drags.
  void move_to(Vec2 point, Vec2 screen, int finger = kMouse);
  // Whether a press holds the object now (drawn pressed).
  bool is_held(const SceneObject& object) const;

  // Why the object's button would refuse a click now (None: it would take it).
  static ClickRefusal click_refusal(const SceneObject& object);

  const std::vector<Click>& clicks() const { return clicks_; }
  size_t pending() const { return queue_.size(); }

 private:
  enum class Kind { Tap, Press, Release, ReleaseClick, Move };
  struct Pending {
    Ref<SceneObject> target;
    std::string path;
    Kind kind = Kind::Tap;
    float slide = -1;  // where along a slider or scrollbar the point lies, 0..1; below 0 for none
  };
  struct Held {
    int finger;  // -1 for the object forms
    Ref<SceneObject> object;
    bool scene = false;  // the mouse pressed where no UI object took it
  };

  static Pending pending(SceneObject& o, Kind kind);
  void queue_at(SceneObject& o, Kind kind, Vec2 point, Vec2 screen);
  void deliver();
  void deliver_click(SceneObject& o, const std::string& path);
  void slide(SceneObject& o, float at);
  void hold(int finger, SceneObject& o);
  // Whether what the finger does where no UI object takes it reaches the input model's mouse.
  bool scene_takes(int finger) const;
  void press_scene(int finger, Vec2 point, Vec2 screen);
  // Ends the finger's hold (on `o` only, when given); a hold on the scene lets the mouse button up.
  std::optional<Held> let_go(int finger, const SceneObject* o);

  Engine& engine_;
  Registration system_;
  std::vector<Pending> queue_;
  std::vector<Click> clicks_;
  std::vector<Held> held_;
};

}  // namespace stv
