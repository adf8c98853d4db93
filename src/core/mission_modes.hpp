// The four kinds of mission, each with the steps in which it differs from the others.
#pragma once

#include "core/mission_mode.hpp"

// Ramp jumps: the world's free-roam objects go away, the vehicle starts at the jump start, and the timer
// comes from the level chosen in the level grid rather than the drawn one.
class JumpMode final : public MissionMode {
 public:
  explicit JumpMode(GameController& gc);

 protected:
  void place(int level) override;
  void clear_world() override { hide_free_roam_world(); }
  const Level_Data* timer_row(int level) override;
};

// Races: the track comes up, the drawn level is kept in the controller's `x`, the rivals are set back on
// their grid and start driving with the player.
class RaceMode final : public MissionMode {
 public:
  explicit RaceMode(GameController& gc);
  void activate(int level) override;
  void play() override;
  void start_rivals();

 protected:
  void before_accept() override;
  int draw_level() override;
  void place(int level) override { place_at_spawn(level); }
  void clear_world() override { hide_free_roam_world(); }
};

// The ramp kinds whose levels start at their own spawn point and show a target score.
class TargetRampMode : public MissionMode {
 public:
  using MissionMode::MissionMode;
  void activate(int level) override;
  bool keeps_free_roam_world() const override { return true; }
};

// Mega ramps: drift levels; only the traffic goes away, and the ramp start shows.
class MegaRampMode final : public TargetRampMode {
 public:
  explicit MegaRampMode(GameController& gc);

 protected:
  void clear_world() override;
};

// Wooden ramps: only the traffic goes away.
class WoodRampMode final : public TargetRampMode {
 public:
  explicit WoodRampMode(GameController& gc);

 protected:
  void clear_world() override;
};
