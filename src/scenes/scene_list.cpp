#include "scenes/scene_list.hpp"

#include <memory>
#include <string>

#include "core/scenes.hpp"
#include "scenes/gameplay_scene.hpp"

void register_scenes(stv::Engine& engine, const GameContent& content, SceneOptions options) {
  auto shared = std::make_shared<const GameContent>(content);
  auto with_content = [shared](void (*build)(stv::Engine&, const GameContent&)) {
    return [shared, build](stv::Engine& e) { build(e, *shared); };
  };
  auto add = [&engine](Scenes scene, std::function<void(stv::Engine&)> build) {
    engine.register_scene({std::string(scene_name(scene)), static_cast<int>(scene), std::move(build)});
  };
  add(Scenes::Splash, [shared, options](stv::Engine& e) { build_splash_scene(e, *shared, options); });
  add(Scenes::MainMenu, with_content(build_main_menu_scene));
  add(Scenes::PlayerSelection, with_content(build_player_selection_scene));
  add(Scenes::LevelSelection, with_content(build_level_selection_scene));
  add(Scenes::Gameplay, with_content(build_gameplay_scene));
}
