/*
 * Builds the long-lived sound, ad and rating objects, then the splash panel with its time and next
 * scene taken from the content.
 */
#include "core/splash_panel.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/sound_manager_object.hpp"

void build_splash_scene(stv::Engine& engine, const GameContent& content, SceneOptions options) {
  // The objects that live for the whole game.
  build_sound_manager(engine);
  AdObjectSettings ads = ad_object_settings(content);
  // The scene option overrides whatever the content settings gave for this switch.
  ads.ad_manager = options.ad_manager;
  build_ad_objects(engine, ads);
  build_rate_us_holder(engine, content);

  auto& panel = engine.create_object("SplashPanel").add_component<SplashPanel>();
  panel.time = content.scenes.splash.time;
  // An unknown name leaves NextScene as the component was created with.
  if (auto next = scene_from_name(content.scenes.splash.NextScene)) {
    panel.NextScene = *next;
  } else {
    engine.log().error("content/scenes.json: splash.NextScene: '" + content.scenes.splash.NextScene +
                       "' is not a scene; the splash goes on to MainMenu.");
  }
}
