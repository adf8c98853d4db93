/*
 * Turns a panel of buttons into a level grid, with each button's object name as its level number.
 * CacheButtons collects and wires the buttons, and LevelsInit then opens or closes them by the
 * saved progress; it walks the list CacheButtons fills, so it has no effect before that. A press
 * stores the level in SaveData, leaves the next scene's name in LoadScene and shows the loading
 * screen. start() calls neither of the two set-up steps; they are offered as operations in
 * describe.
 */
#include "menus/level_selection.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/load_scene.hpp"
#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "core/scene_field.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/engine/scenes.hpp"

void LevelSelection::awake() {
  stv::single<LevelSelection>(engine()) = this;
}

void LevelSelection::start() {
  engine().set_time_scale(1.0f);
  engine().service<stv::AudioListener>().set_paused(false);
  hide(LoadingScreen);
}

std::optional<int> LevelSelection::level_number(std::string_view name) {
  // Checked before parsing because from_chars accepts a leading minus and stops quietly at the
  // first non-digit. "007" gives 7; "-3" and "3b" give nothing.
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // An all-digit name can still fail here: 99999999999 does not fit an int.
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

void LevelSelection::CacheButtons() {
  // A second pass would give every button a second handler.
  if (cached_) return;
  // Only the first call does any work, so LevelsPanel must be set before it.
  cached_ = true;
  stv::SceneObject* panel = LevelsPanel.get();
  if (!panel) return;
  std::vector<stv::Button*> found;
  panel->get_components_in_children(found);
  struct Numbered {
    int level;
    stv::Button* button;
  };
  std::vector<Numbered> numbered;
  for (stv::Button* button : found) {
    if (!button->enabled()) continue;
    if (std::optional<int> level = level_number(button->object().name())) {
      numbered.push_back({*level, button});
    } else {
      engine().log().error("LevelSelection.CacheButtons: the level button '" + button->object().path() +
                           "' is not named by a level number; it is left unwired.");
    }
  }
  // Sorted as numbers, so 10 follows 9; buttons with the same number keep the order they were
  // found in.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const Numbered& a, const Numbered& b) { return a.level < b.level; });
  for (const Numbered& n : numbered) {
    LevelButtons.emplace_back(*n.button);
    // The button plays the level its name says, so gaps in the numbering shift nothing.
    n.button->on_click.add_listener(
        [self = stv::Ref<LevelSelection>(*this), level = n.level](const stv::Value&) {
          play_button_click();
          // The Ref is looked up at the press, so the handler does not rely on a raw pointer to
          // this component.
          if (LevelSelection* s = self.get()) s->PlayLevel(level);
        });
  }
}

void LevelSelection::LevelsInit() {
  const int progress = SaveData::Instance().Level();
  for (const stv::Ref<stv::Button>& ref : LevelButtons) {
    stv::Button* button = ref.get();
    if (!button) continue;
    const int level = level_number(button->object().name()).value_or(0);
    stv::SceneObject& o = button->object();
    if (Locked) {
      // With progress 3 and 6 playable levels, levels 0 to 2 are open; with progress 9, levels 0
      // to 5 are.
      const bool open = level < progress && level < PlayableLevels;
      button->interactable = open;
      if (stv::SceneObject* lock = o.child(1)) lock->set_active(!open);
    } else {
      // Progress plays no part here. Child 0 is only switched on for open levels; for the others
      // it stays as the scene has it.
      const bool open = level < PlayableLevels;
      button->interactable = open;
      if (stv::SceneObject* shown = o.child(0); shown && open) shown->set_active(true);
    }
  }
}

void LevelSelection::PlayLevel(int level) {
  SaveData::Instance().CurrentLevel = level;
  start_loading(NextScene);
}

// The mode is stored whatever the ID. Mode 1 stays in this scene, and IDs other than 1 and 2 start
// nothing further.
void LevelSelection::playMode(int modeID) {
  SaveData::Instance().ModeID(modeID);
  if (modeID == 2) {
    start_loading(NextScene);
  } else if (modeID == 1) {
    store_play_mode(PlayMode::Race);
  }
  play_button_click();
}

void LevelSelection::BackBtn() {
  engine().scenes().load_scene(static_cast<int>(Scenes::MainMenu));
}

void LevelSelection::start_loading(Scenes target) {
  // The name is set before the screen appears, because the loading screen does the loading.
  LoadScene::SceneName() = std::string(scene_name(target));
  show(LoadingScreen);
}

void LevelSelection::describe(stv::TypeBuilder<LevelSelection>& t) {
  scene_field(t, "PreviousScene", &LevelSelection::PreviousScene);
  scene_field(t, "NextScene", &LevelSelection::NextScene);
  t.field("Locked", &LevelSelection::Locked)
      .field("PlayableLevels", &LevelSelection::PlayableLevels)
      .property<int>("LevelButtons",
                     [](const LevelSelection& s) { return static_cast<int>(s.LevelButtons.size()); })
      .op("CacheButtons", &LevelSelection::CacheButtons)
      .op("LevelsInit", &LevelSelection::LevelsInit)
      .op("PlayLevel", &LevelSelection::PlayLevel)
      .op("playMode", &LevelSelection::playMode)
      .op("BackBtn", &LevelSelection::BackBtn);
}
