// A region volume (the city or the off-road region) that reports the player coming and going, in a
// vehicle or on foot, as analytics events.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"

class Area_Checker : public stv::Component {
 public:
  bool Offroad = false;

  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  static void describe(stv::TypeBuilder<Area_Checker>& t);

 private:
  // The player's bodies inside. Hiding one (the character getting into a vehicle) delivers an exit and
  // showing it again an enter; neither is the player coming or going.
  std::vector<stv::Ref<stv::SceneObject>> inside_;
};
