// The Gameplay scene built from the shipped content, optionally with a stand-in ad facade whose loading
// screen runs the real interstitial sequence (its callback 1.8 s of game time after the request). Tests
// walk the character up to the chosen vehicle and play from there.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "ads/loading_ads.hpp"
#include "core/fake_ads.hpp"
#include "core/game_controller.hpp"
#include "core/game_state.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/gameplay_scene.hpp"
#include "support/shipped_content.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/player_stats.hpp"

struct ShippedGameplay : GameState {
  explicit ShippedGameplay(bool with_ads = true, int chosen = 0) : content(load_content()) {
    engine.scenes().register_scene({"Gameplay", 4, [this, with_ads](stv::Engine& e) {
                                      if (with_ads) add_facade(e);
                                      build_gameplay_scene(e, content);
                                    }});
    SaveKeys::selectedPlayer.set(chosen);
    engine.scenes().load_scene("Gameplay");
    frames(2);
    gc = GameController::instance.get();
    character = CharStats::instance().get();
    stats = gc->players[static_cast<size_t>(chosen)]->get_component<PlayerStats>();
  }

  stv::VehicleController& vehicle() const { return *stats->Player; }
  stv::SceneObject& character_object() const { return *gc->CharPlayer; }
  stv::VehicleController* active_vehicle() { return engine.service<stv::VehicleManager>().active_player(); }

  // Game seconds at the physics rate.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 50)), 0.02f); }
  // The character comes to stand where it gets out of the vehicle, within its reach.
  void walk_up() { place_character(stats->getOutPos->transform().position()); }
  void walk_away() { place_character(stats->getOutPos->transform().position() + stv::Vec3{0, 0, 30}); }
  void place_character(stv::Vec3 at) {
    engine.service<stv::PhysicsWorld>().teleport(character_object(), at, stv::Quat::identity());
    seconds(0.1);
  }
  // Standing at the vehicle, in through the enter button and its interstitial.
  void get_in() {
    walk_up();
    gc->EnterCar();
    seconds(2);
  }

  // The analytics events sent from `from` on, in order.
  std::vector<std::string> events(size_t from = 0) const {
    const auto& all =
        const_cast<test_support::SimulatedEngine&>(engine).service<stv::SimulatedAnalytics>().events();
    std::vector<std::string> out;
    for (size_t i = from; i < all.size(); ++i) out.push_back(all[i].name);
    return out;
  }
  size_t event_mark() const { return events().size(); }

  GameContent content;
  GameController* gc = nullptr;
  CharStats* character = nullptr;
  PlayerStats* stats = nullptr;
  RewardedAds* ads = nullptr;  // its rewarded adverts pay only when a test watches them

 private:
  static GameContent load_content() { return load_game_content(test_support::shipped_content_dir()); }
  void add_facade(stv::Engine& e) {
    stv::SceneObject& o = e.create_object("Ads");
    ads = &o.add_component<RewardedAds>();
    stv::SceneObject& loading = e.create_object("Loading", &o);
    loading.set_active(false);
    loading.add_component<LoadingAds>().handler = ads;
    ads->Loading = loading;
  }
};
