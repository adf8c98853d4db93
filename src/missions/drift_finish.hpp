// The finish of a drift level: the player's vehicle arriving with a chain or a banked total at the level's
// target completes the level 3.5 s later; arriving short of it fails the level.
#pragma once

#include <array>

#include "platform/engine/engine.hpp"
#include "platform/engine/routine.hpp"

class DriftLevelCom : public stv::Component {
 public:
  static constexpr std::array<int, 5> kTargets = {200, 300, 400, 500, 600};
  static constexpr float kDrag = 1.5f;

  bool lvl1 = false, lvl2 = false, lvl3 = false, lvl4 = false, lvl5 = false;
  bool CallOnce = false;
  bool OneTime = false;

  // The target of the level whose flag is set; 0 when none is.
  int target() const;
  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  // A new activation of the level, or the level put away: a miss is judged afresh.
  void on_enable() override { missed_ = false; }
  void on_disable() override { missed_ = false; }
  void AddDragToPlayerCar();
  stv::Routine waitforsometime();

  static void describe(stv::TypeBuilder<DriftLevelCom>& t);

 private:
  // Another outcome, or giving up, ended the mission: the pending completion is dropped.
  void drop_pending();
  bool missed_ = false;  // a miss is being failed: further arrivals wait for the level to be reset
};
