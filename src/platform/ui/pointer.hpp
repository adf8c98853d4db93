// Pointer input on UI objects. Taps, presses and releases are queued and delivered in the engine's Input
// phase: pointer down, pointer up, then click to every live component of the object, and last the click
// listeners of its Button when the button takes the click.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/ui/selectable.hpp"

namespace stv {

class Engine;
class SceneObject;

class Pointer {
 public:
  // A delivered click, for diagnostics.
  struct Click {
    std::string object;  // path of the object, as it was when the tap was queued
    long frame;
    ClickRefusal refusal;  // None when the button's listeners ran
  };

  explicit Pointer(Engine& engine);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // Pointer down, up and click.
  void tap(SceneObject& object);
  // Pointer down only (a finger held on a driving button).
  void press(SceneObject& object);
  // Pointer up only.
  void release(SceneObject& object);

  // Why the object's button would refuse a click now (None: it would take it).
  static ClickRefusal click_refusal(const SceneObject& object);

  const std::vector<Click>& clicks() const { return clicks_; }
  size_t pending() const { return queue_.size(); }

 private:
  enum class Kind { Tap, Press, Release };
  struct Pending {
    Ref<SceneObject> target;
    std::string path;
    Kind kind;
  };

  void deliver();
  void deliver_tap(SceneObject& o, const std::string& path);

  Engine& engine_;
  int system_id_;
  std::vector<Pending> queue_;
  std::vector<Click> clicks_;
};

}  // namespace stv
