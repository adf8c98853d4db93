// A sign that turns to face the player about its vertical axis every few seconds, and holds still while
// the player's vehicle stands inside its trigger.
#pragma once

#include "platform/engine/engine.hpp"

class RotateItself : public stv::Component {
 public:
  struct Statics {
    stv::Ref<RotateItself> instance;  // the last one started
  };
  static stv::Ref<RotateItself>& instance() { return stv::Engine::current().service<Statics>().instance; }

  stv::Ref<stv::SceneObject> player;
  float updateInterval = 2;
  bool player_Triggered = false;

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  void UpdateRotation();

  static void describe(stv::TypeBuilder<RotateItself>& t);
};
