// Texts that say what is going on where the game's own components keep no text: the driving speed, the
// name of the vehicle the showroom shows, why the last level failed and what the last finish paid.
#pragma once

#include <string>
#include <vector>

#include "core/multicast.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/text.hpp"

// The active player vehicle's speed, in whole km/h.
class Speedometer : public stv::Component {
 public:
  stv::Ref<stv::Text> text;

  void late_update() override;

 private:
  int shown_ = -1;
};

// The name of the showroom's current vehicle (`names` in showroom order).
class ShowroomVehicleName : public stv::Component {
 public:
  stv::Ref<stv::Text> text;
  std::vector<std::string> names;

  void late_update() override;
};

// The failure dialog's message: `Capture`, bound to the level-failed event, takes the text of the mission
// that was accepted (a free-roam failure, with no jump level shown, has its own).
class FailureMessage : public stv::Component {
 public:
  stv::Ref<stv::Text> text;
  std::vector<std::string> by_mode;  // by PlayMode: the jump missions, race, mega ramp, wooden ramp
  std::string free_roam;
  std::vector<stv::Ref<stv::SceneObject>> jump_levels;

  void Capture();

  static void describe(stv::TypeBuilder<FailureMessage>& t);
};

// The coins gained within the last `window` seconds of game time. Every finish pays shortly before its
// panel shows (after its delays and an interstitial), whatever it paid and for what, so the panel asks
// this what was just earned.
class RecentEarnings : public stv::Component {
 public:
  double window = 8;

  void on_enable() override;
  void on_disable() override;

  long long earned();

 private:
  void changed();

  struct Gain {
    double at;
    int coins;
  };
  std::vector<Gain> gains_;
  int balance_ = 0;
  Multicast::Token subscription_ = 0;
  bool subscribed_ = false;
};

// A text that says, each time it is shown, what was just earned: `before`, the coins, `after`.
class EarnedText : public stv::Component {
 public:
  stv::Ref<stv::Text> text;
  stv::Ref<RecentEarnings> earnings;
  std::string before, after;

  void on_enable() override;
};
