// A region volume (the city or the off-road region) that reports the player coming and going, in a
// vehicle or on foot, as analytics events.
#pragma once

#include "platform/engine/engine.hpp"

class Area_Checker : public stv::Component {
 public:
  bool Offroad = false;

  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  static void describe(stv::TypeBuilder<Area_Checker>& t);
};
