// The monkey's errands: it drives to a mission's start point or a parking spot that the content names,
// takes the offer, and plays the mission towards its finish (over the ramp, a race through its checkpoints;
// on the mega ramp a banked drift score at the target the HUD shows first), steering with the driving
// buttons of the HUD as a player's thumbs do: each step holds the buttons it needs for a moment and lets
// them go. It also keeps the tally of the mission kinds started and won.
#pragma once

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "scenes/content.hpp"

namespace scenario {

// The mission kinds, in the order the report lists them.
enum class MissionKind { Jump, MegaRamp, WoodenRamp, Race, Parking, kCount };
inline constexpr size_t kMissionKinds = static_cast<size_t>(MissionKind::kCount);
std::string_view mission_kind_name(MissionKind kind);

struct MissionTally {
  std::array<int, kMissionKinds> started{}, won{};
};

class MonkeyDriver {
 public:
  explicit MonkeyDriver(const GameContent& content) : content_(content) {}

  // The next step of an errand, or nothing when there is none to run now (walking, a menu, an advert).
  std::vector<std::string> next(stv::Engine& engine, std::mt19937& random);
  // A level is being played: the player's thumbs stay on the controls.
  bool on_a_level(stv::Engine& engine) const { return active_level(engine).has_value(); }
  // Reads what the game shows after each action: offers accepted, missions won, spots completed.
  void observe(stv::Engine& engine);
  const MissionTally& tally() const { return tally_; }

 private:
  struct Level {
    MissionKind kind;
    const LevelContent* row;
  };
  // How a step towards a point drives: at a cruise, slowing to stop on it, or as fast as the vehicle goes.
  enum class Pace { Cruise, Stop, FlatOut };
  // The mega ramp's drift before the jump: a run-up, the slide, the wait for the chain to bank, done.
  enum class Drift { RunUp, Settle, Done };

  std::optional<Level> active_level(stv::Engine& engine) const;
  std::vector<std::string> steer_to(stv::Engine& engine, stv::Vec3 target, Pace pace);
  std::vector<std::string> hold(stv::Engine& engine, const std::vector<std::string>& buttons, double seconds);
  std::vector<std::string> play_level(stv::Engine& engine, const Level& level);
  std::vector<std::string> drift(stv::Engine& engine, const LevelContent& row);
  std::vector<std::string> walk_to_a_vehicle(stv::Engine& engine);
  std::vector<std::string> answer_offer(stv::Engine& engine, std::mt19937& random);

  const GameContent& content_;
  MissionTally tally_;
  std::optional<MissionKind> errand_;  // where it is driving in free roam
  size_t parking_spot_ = 0;
  const LevelContent* route_level_ = nullptr;  // the level the route below belongs to
  size_t route_step_ = 0;                      // the next point of the level's route
  Drift drift_ = Drift::Done;
  std::optional<stv::Vec3> run_up_;  // where the present run-up heads
  bool nos_fired_ = false;           // on the present run-up
  int slides_ = 0;                   // on the present level
  double stuck_seconds_ = 0;
  // The tally's readings.
  size_t events_seen_ = 0;
  std::optional<MissionKind> accepted_;  // the kind whose offer was taken last, until it is won
  bool completion_shown_ = false;
  bool on_spot_ = false;    // the parking ring shows
  bool ring_seen_ = false;  // it showed since the last parking win
  int errand_steps_ = 0;    // steps of driving on the present errand
  int arrived_steps_ = 0;   // steps spent at the errand's spot
};

}  // namespace scenario
