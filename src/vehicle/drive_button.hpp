// A touch driving button (throttle, brake, left, right, handbrake or NOS): a finger on it ramps `input`
// smoothly between 0 and 1, which the vehicle package's mobile input layer reads every frame. The NOS
// button is one-tap: a tap spends a stored charge and holds NOS, and the throttle with it, until the
// vehicle's NOS gauge runs low; with no charge left the tap offers two for an interstitial.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/vehicles/touch_control.hpp"

namespace stv {
class Button;
class Image;
}  // namespace stv

class DriveButton : public stv::TouchControl {
 public:
  // The one created last.
  static stv::Ref<DriveButton>& instance() { return stv::single<DriveButton>(); }

  stv::Ref<stv::Button> button;
  float sensitivity = 5;
  float gravity = 5;
  bool isPressing = false;
  stv::Ref<stv::SceneObject> RaceBtn;
  stv::Ref<stv::SceneObject> NosButtn;
  bool NosBtn = false;
  stv::Ref<stv::Image> NosFill;

  void ClickBrake();
  void ReleaseBrake();
  void ClickNosOneTime();
  void GiveReward();

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_pointer_down(const stv::PointerEvent&) override;
  void on_pointer_up(const stv::PointerEvent&) override;
  void update() override;

  static void describe(stv::TypeBuilder<DriveButton>& t);

 private:
  void release_all();
  float nos_fill() const;
  static void set_pressing(const stv::Ref<stv::SceneObject>& o, bool pressing);
  static bool pressing(const stv::Ref<stv::SceneObject>& o);
};
