/*
 * Registers each scene with the engine as a closure that builds it and then applies its layout,
 * with one copy of the content shared between them.
 */
#include "scenes/scene_list.hpp"

#include <memory>
#include <string>

#include "core/scenes.hpp"
#include "platform/engine/scenes.hpp"
#include "scenes/gameplay_scene.hpp"

void register_scenes(stv::Engine& engine, const GameContent& content, SceneOptions options) {
  // The closures own this copy jointly, so they can run after the caller's content is gone.
  auto shared = std::make_shared<const GameContent>(content);
  auto with_content = [shared](void (*build)(stv::Engine&, const GameContent&)) {
    return [shared, build](stv::Engine& e) { build(e, *shared); };
  };
  // Every scene's widgets are laid out from content once the scene is built.
  auto add = [&engine, shared](Scenes scene, std::function<void(stv::Engine&)> build) {
    std::string name(scene_name(scene));
    engine.scenes().register_scene(
        {name, static_cast<int>(scene), [shared, name, build = std::move(build)](stv::Engine& e) {
           build(e);
           apply_ui_layout(e, shared->ui_layout, name);
         }});
  };
  // This builder also takes options, so it does not fit the two-argument signature with_content
  // expects.
  add(Scenes::Splash, [shared, options](stv::Engine& e) { build_splash_scene(e, *shared, options); });
  add(Scenes::MainMenu, with_content(build_main_menu_scene));
  add(Scenes::PlayerSelection, with_content(build_player_selection_scene));
  add(Scenes::LevelSelection, with_content(build_level_selection_scene));
  add(Scenes::Gameplay, with_content(build_gameplay_scene));
}
