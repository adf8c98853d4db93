// The level grid: three mode buttons, a panel of level buttons named by their level numbers (each
// with its number as child 0 and its lock mark as child 1), the back button and the loading screen.
#include "menus/level_selection.hpp"
#include "platform/ui/active_switch.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/scene_setting.hpp"

namespace {

constexpr const char* kModes[] = {"", "Ramp jumps", "Mega ramp", "Wooden ramp"};

void build_levels_panel(MenuBuild& b, LevelSelection& selection, stv::SceneObject& canvas, int buttons) {
  stv::SceneObject& panel = b.object("LevelsPanel", &canvas, false);
  panel.add_component<stv::ActiveSwitch>();
  selection.LevelsPanel = panel;
  for (int level = 0; level < buttons; ++level) {
    stv::SceneObject& o = b.object(std::to_string(level), &panel);
    o.add_component<stv::Button>();  // wired by CacheButtons
    b.text("Number", o, std::to_string(level + 1));
    b.object("Lock", &o);
  }
}

}  // namespace

void build_level_selection_scene(stv::Engine& engine, const GameContent& content) {
  const ScenesContent::LevelSelection& settings = content.scenes.level_selection;
  MenuBuild b{engine, content};
  auto& selection = b.object("LevelSelection").add_component<LevelSelection>();
  selection.PreviousScene =
      scene_setting(engine, settings.PreviousScene, "LevelSelection.PreviousScene", Scenes::PlayerSelection);
  selection.NextScene =
      scene_setting(engine, settings.NextScene, "LevelSelection.NextScene", Scenes::Gameplay);
  selection.Locked = settings.Locked;
  selection.PlayableLevels = settings.PlayableLevels;

  stv::SceneObject& canvas = b.object("Canvas");
  build_levels_panel(b, selection, canvas, settings.buttons);
  auto& levels = *selection.LevelsPanel->get_component<stv::ActiveSwitch>();
  // Mode 1 opens the grid, wired once before its first use.
  b.button("playModeBtn1", canvas, kModes[1],
           {{selection, "playMode", 1},
            {levels, "SetActive", true},
            {selection, "CacheButtons"},
            {selection, "LevelsInit"}});
  for (int mode = 2; mode <= 3; ++mode)
    b.button("playModeBtn" + std::to_string(mode), canvas, kModes[mode], {{selection, "playMode", mode}});
  b.button("BackBtn", canvas, "Back", {{selection, "BackBtn"}});
  selection.LoadingScreen = b.loading_screen(canvas);
}
