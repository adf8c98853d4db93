// A speed camera on a road: a player vehicle passing at or above the required speed is captured (flash,
// the two speeds on the HUD, the coin reward a second later) and the camera rests for 3 s; a slower pass
// shows the slow-speed bar and pays nothing.
#pragma once

#include "platform/engine/engine.hpp"

class CheckSpeed : public stv::Component {
 public:
  static constexpr double kRewardDelay = 1.0;
  static constexpr double kRestTime = 3.0;

  bool Onetime = false;
  int ReqSpeed = 0;  // km/h
  int Reward = 0;    // coins

  void on_trigger_enter(stv::Collider& other) override;
  void GiveReward();
  void AllowAgain();

  // The speed as the HUD shows it: the nearest whole km/h, halves to the even neighbour.
  static int shown_speed(float speed);

  static void describe(stv::TypeBuilder<CheckSpeed>& t);
};
