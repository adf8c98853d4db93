// What the monkey does next, chosen at random from what the screen offers: taps on buttons that take a
// click and that a finger can reach (on the top modal layer, under no advert: a tap by point, as a
// finger's, so a replay taps whatever lies there then; mostly the buttons a player reaches for), drive inputs
// held for a while, the back key, the advert viewer and fill, the network, the app in the background, the
// clock (a day or a week on, a day back), a quit and relaunch; and, while it drives, errands to the
// missions (MonkeyDriver). Each action is one or more scenario-script lines.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "scenario/monkey_driver.hpp"
#include "scenes/content.hpp"

namespace scenario {

class MonkeyHands {
 public:
  // Offline spans end by this many seconds, so the game is not kept frozen from outside.
  static constexpr double kMaxOfflineSeconds = 15;

  // A relaunch comes back to `start_scene` (empty: the Splash scene, as a player launching the game).
  MonkeyHands(uint32_t seed, std::string start_scene, const GameContent& content)
      : random_(seed), start_scene_(std::move(start_scene)), driver_(content) {}

  // `now` counts real seconds across restarts.
  std::vector<std::string> next(stv::Engine& engine, bool online, double now);
  // Quit and launch again, back at the start scene.
  std::vector<std::string> relaunch() const;
  // After each action: what the game shows now, for the tally of missions.
  void observe(stv::Engine& engine) { driver_.observe(engine); }
  const MissionTally& missions() const { return driver_.tally(); }

 private:
  struct Candidate {
    std::string name;  // for the reader of the script
    stv::Vec2 point;   // where a finger reaches it
    double weight;
  };

  double uniform(double lo, double hi);
  bool chance(double p) { return uniform(0, 1) < p; }
  std::string wait(double lo, double hi);
  std::vector<Candidate> buttons(stv::Engine& engine);
  std::vector<std::string> drive();
  std::vector<std::string> move_clock(stv::Engine& engine);

  std::mt19937 random_;
  std::string start_scene_;
  std::optional<double> offline_since_;
  MonkeyDriver driver_;
  bool driven_ = false;  // a `drive` line set inputs that hold until changed
};

}  // namespace scenario
