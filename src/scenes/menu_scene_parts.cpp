/*
 * Shared building blocks for the menu scenes, all resting on one helper that creates an object,
 * sets its active state and returns it for components to be added. Buttons and the loading screen
 * build their labels through the same text helper, and fields such as FillImage are linked as soon
 * as their objects exist.
 */
#include "scenes/menu_scene_parts.hpp"

#include "core/load_scene.hpp"
#include "menus/cash_update.hpp"
#include "platform/ui/image.hpp"

stv::SceneObject& MenuBuild::object(const std::string& name, stv::SceneObject* parent, bool active) {
  stv::SceneObject& o = engine.create_object(name, parent);
  o.set_active(active);
  return o;
}

stv::Text& MenuBuild::text(const std::string& name, stv::SceneObject& parent, std::string shown) {
  auto& t = object(name, &parent).add_component<stv::Text>();
  t.text = std::move(shown);
  return t;
}

stv::Button& MenuBuild::button(const std::string& name, stv::SceneObject& parent, std::string caption,
                               std::initializer_list<Call> calls) {
  stv::SceneObject& o = object(name, &parent);
  auto& b = o.add_component<stv::Button>();
  // Calls are added in list order and name their operation by string, so the compiler won't catch
  // a misspelt or renamed one.
  for (const Call& c : calls) b.on_click.add_persistent(stv::Ref<stv::Component>(c.target), c.op, c.arg);
  text("Caption", o, std::move(caption));
  return b;
}

// Returned inactive, with the bar at 0 to match its "0%" text.
stv::SceneObject& MenuBuild::loading_screen(stv::SceneObject& parent, bool main_menu) {
  stv::SceneObject& screen = object("LoadingScreen", &parent, false);
  auto& loading = screen.add_component<LoadScene>();
  loading.waitTime = content.scenes.waitTime;
  loading.MainMenu = main_menu;
  loading.FillImage = object("FillImage", &screen).add_component<stv::Image>();
  loading.FillImage->set_fill_amount(0);
  loading.ProgressText = text("ProgressText", screen, "0%");
  return screen;
}

// Each balance text carries its own CashUpdate, and the flag set beside it, cash or gems, matches
// the text field that was filled.
void MenuBuild::balance_displays(stv::SceneObject& parent) {
  stv::Text& coins = text("CashText", parent, "0");
  auto& coin_display = coins.object().add_component<CashUpdate>();
  coin_display.CashText = coins;
  coin_display.cash = true;
  stv::Text& gems = text("GemsText", parent, "0");
  auto& gem_display = gems.object().add_component<CashUpdate>();
  gem_display.GemsText = gems;
  gem_display.gems = true;
}
