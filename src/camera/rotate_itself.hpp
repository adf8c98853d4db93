// A sign that turns to face the player about its vertical axis every few seconds, and holds still while
// the player's vehicle stands inside its trigger.
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

class RotateItself : public stv::Component {
 public:
  // The last one started.
  static stv::Ref<RotateItself>& instance() { return stv::single<RotateItself>(); }

  stv::Ref<stv::SceneObject> player;
  float updateInterval = 2;
  bool player_Triggered = false;

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  void UpdateRotation();

  static void describe(stv::TypeBuilder<RotateItself>& t);
};
