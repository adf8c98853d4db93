// A game session for the benchmarks, played as the scenarios play it: booted or loaded into a scene,
// the player walking up to a vehicle and getting in, a race accepted.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace stv {
class Engine;
class VehicleController;
struct WorldLook;
}  // namespace stv

namespace bench {

class Game {
 public:
  Game();
  ~Game();

  stv::Engine& engine();
  // How the shipped content says the world is drawn.
  const stv::WorldLook& look() const;
  void frames(int64_t n);
  // Frames of steady play: every tank kept full (a long run would otherwise end with empty tanks), and
  // afterwards a check that the game still runs at full speed.
  void play_frames(int64_t n);
  // Boots at the Splash scene and plays until `scene` is active and its first adverts have loaded.
  void boot_to(std::string_view scene);
  // The Gameplay scene loaded directly, settled for a second.
  void load_gameplay();
  // The character walks up to its vehicle and gets in behind the interstitial.
  void enter_vehicle();
  // A race accepted on the level with four rivals, past its start countdown, the rivals lapping their
  // waypoints and the level timer out of the way.
  void race_with_four_rivals();
  stv::VehicleController& player_vehicle();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace bench
