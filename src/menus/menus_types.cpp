/*
 * Adds the six menu components to the shared type registry, each under its class name as a string;
 * a new one needs its header and a line here.
 */
#include "menus/menus_types.hpp"

#include "menus/accessibility_setting.hpp"
#include "menus/cash_update.hpp"
#include "menus/graphic_setting.hpp"
#include "menus/level_selection.hpp"
#include "menus/main_menu.hpp"
#include "menus/player_selection.hpp"

void register_menus_types() {
  stv::Registry& r = stv::registry();
  r.add<MainMenu>("MainMenu");
  r.add<GraphicSetting>("GraphicSetting");
  r.add<AccessibilitySetting>("AccessibilitySetting");
  r.add<CashUpdate>("CashUpdate");
  r.add<LevelSelection>("LevelSelection");
  r.add<PlayerSelection>("PlayerSelection");
}
