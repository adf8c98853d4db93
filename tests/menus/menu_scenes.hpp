// The menu scenes as built from the shipped content, in a game state that already holds what the
// splash leaves behind: the music singleton and an advert facade whose rewarded adverts the test watches.
#pragma once

#include <string>

#include "core/fake_ads.hpp"
#include "core/game_state.hpp"
#include "core/load_scene.hpp"
#include "core/scenes.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/sound_manager_object.hpp"
#include "support/shipped_content.hpp"

inline GameContent shipped_content() {
  return load_game_content(test_support::shipped_content_dir());
}

struct MenuScenes : GameState {
  explicit MenuScenes(bool with_facade = true) : content(shipped_content()) {
    register_scenes(engine, content);
    build_sound_manager(engine);
    if (with_facade) {
      stv::SceneObject& o = engine.create_object("Ads");
      ads = &o.add_component<RewardedAds>();
      // Shown by each interstitial request.
      stv::SceneObject& loading = engine.create_object("AdsLoading", &o);
      loading.set_active(false);
      ads->Loading = loading;
      engine.dont_destroy_on_load(o);
    }
  }

  // Loads the scene and runs its first frame, in which its components start.
  void open(Scenes scene) {
    engine.scenes().load_scene(scene_name(scene));
    frames(1);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  stv::SceneObject& find(const std::string& name) {
    std::vector<stv::SceneObject*> all = engine.find_all(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return *all.front();
  }
  bool shown(const std::string& name) { return find(name).active_in_hierarchy(); }
  std::string text(const std::string& name) { return find(name).get_component<stv::Text>()->text; }
  // A tap as a player makes it, delivered in the next frame; a hidden or refusing button is a failure.
  void tap(const std::string& name) {
    stv::SceneObject& o = find(name);
    auto* button = o.get_component<stv::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(o.active_in_hierarchy() && button->interactable) << name << " cannot be tapped";
    engine.service<stv::Pointer>().tap(o);
    frames(1);
  }
  int clicks() { return engine.service<stv::AudioPlays>().count("ButtonClick"); }

  GameContent content;
  RewardedAds* ads = nullptr;
};
