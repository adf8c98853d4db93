// The level grid: buttons numbered by their names, the locked and unlocked layouts, the mode buttons.
#include "menus/level_selection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "menu_scenes.hpp"
#include "platform/engine/scenes.hpp"

namespace {

// A panel of level buttons with the given names, in hierarchy order, each with its shown mark (child 0,
// hidden at first) and its lock mark (child 1).
struct Grid : MenuScenes {
  explicit Grid(const std::vector<std::string>& names, bool locked = true) {
    // The builder holds the constructor's parameters by reference, so the scene can be built only
    // while the constructor runs; a test must not load "Grid" again.
    engine.scenes().register_scene({"Grid", 3, [&](stv::Engine& e) {
                                      selection =
                                          &e.create_object("LevelSelection").add_component<LevelSelection>();
                                      selection->Locked = locked;
                                      stv::SceneObject& panel = e.create_object("LevelsPanel");
                                      selection->LevelsPanel = panel;
                                      for (const std::string& name : names) {
                                        stv::SceneObject& b = e.create_object(name, &panel);
                                        b.add_component<stv::Button>();
                                        // mark() finds the two marks by position, so this one must
                                        // be created before the lock.
                                        e.create_object("Shown", &b).set_active(false);
                                        e.create_object("Lock", &b);
                                      }
                                      stv::SceneObject& screen = e.create_object("LoadingScreen");
                                      selection->LoadingScreen = screen;
                                    }});
    engine.scenes().load_scene("Grid");
    // One frame lets the start run, which the first test relies on when it expects the loading
    // screen hidden.
    frames(1);
  }

  std::vector<std::string> order() {
    std::vector<std::string> out;
    for (const auto& b : selection->LevelButtons) out.push_back(b->object().name());
    return out;
  }
  // Positions in LevelButtons, not names; the two agree only when the numbering has no gaps.
  std::vector<int> open_levels() {
    std::vector<int> out;
    for (size_t i = 0; i < selection->LevelButtons.size(); ++i)
      if (selection->LevelButtons[i]->interactable) out.push_back(static_cast<int>(i));
    return out;
  }
  bool mark(size_t button, size_t child) {
    return selection->LevelButtons[button]->object().child(child)->active_self();
  }

  // Set by the scene builder and not owned here.
  LevelSelection* selection = nullptr;
};

TEST(LevelGrid, ButtonsAreOrderedByTheirNumbersAndEachPlaysItsOwnLevelWithOneClick) {
  Grid grid({"2", "0", "1"});
  EXPECT_FALSE(grid.shown("LoadingScreen"));  // the start hides it
  grid.selection->CacheButtons();
  EXPECT_EQ(grid.order(), (std::vector<std::string>{"0", "1", "2"}));
  grid.selection->LevelsInit();
  // With no progress stored, the locked layout opens level 0 alone, so the tap on "2" needs the
  // unlocked one; LevelsInit has to run again to apply the flag.
  grid.selection->Locked = false;
  grid.selection->LevelsInit();

  // Clicks are compared with this count, so earlier ones don't matter.
  const int before = grid.clicks();
  grid.tap("2");
  EXPECT_EQ(grid.clicks(), before + 1);
  EXPECT_EQ(SaveData::Instance().CurrentLevel, 2);
  EXPECT_TRUE(grid.shown("LoadingScreen"));
  EXPECT_EQ(LoadScene::SceneName(), "Gameplay");

  // Caching again adds no second handler.
  grid.selection->CacheButtons();
  EXPECT_EQ(grid.selection->LevelButtons.size(), 3u);
  grid.tap("0");
  EXPECT_EQ(grid.clicks(), before + 2);
  EXPECT_EQ(SaveData::Instance().CurrentLevel, 0);
}

TEST(LevelGrid, GapsInTheNumberingShiftNoLevelAndABadNameIsSkippedWithAnError) {
  // "01x" starts with digits, so it catches a check that reads a number and ignores what follows.
  Grid grid({"5", "Title", "0", "01x", "1"}, false);
  grid.selection->CacheButtons();
  EXPECT_EQ(grid.order(), (std::vector<std::string>{"0", "1", "5"}));
  EXPECT_NE(grid.error_text().find("the level button 'LevelsPanel/Title' is not named by a level number"),
            std::string::npos);
  EXPECT_NE(grid.error_text().find("'LevelsPanel/01x'"), std::string::npos);
  grid.selection->LevelsInit();
  // Button 5 sits at position 2, so a level taken from the position would store 2.
  grid.tap("5");
  EXPECT_EQ(SaveData::Instance().CurrentLevel, 5);
  // The skipped button stays in the scene but gets no handler.
  EXPECT_EQ(grid.find("Title").get_component<stv::Button>()->on_click.listener_count(), 0u);
}

struct Layout {
  const char* name;
  bool locked;
  // Without a value the save key is left unset, as for a new player.
  std::optional<int> stored_level;
  int playable;
  std::vector<int> open;
};

// A stored level of 4 opens the four buttons 0 to 3. A stored 9 would open more than exist, and
// the playable count of 6 stops it at 5. Buttons 6 and 7 stay closed in all four layouts.
TEST(LevelGrid, LockedAndUnlockedLayoutsOpenTheLevelsOfProgressAndPlayableCount) {
  const std::vector<std::string> eight{"0", "1", "2", "3", "4", "5", "6", "7"};
  for (const Layout& l : {Layout{"locked, no progress", true, std::nullopt, 6, {0}},
                          Layout{"locked, level 4 reached", true, 4, 6, {0, 1, 2, 3}},
                          Layout{"locked, beyond the playable", true, 9, 6, {0, 1, 2, 3, 4, 5}},
                          Layout{"unlocked", false, std::nullopt, 6, {0, 1, 2, 3, 4, 5}}}) {
    SCOPED_TRACE(l.name);
    Grid grid(eight, l.locked);
    // Progress and the playable count must be in place before LevelsInit, which lays out the
    // buttons from them.
    if (l.stored_level) SaveKeys::Level.set(*l.stored_level);
    grid.selection->PlayableLevels = l.playable;
    grid.selection->CacheButtons();
    grid.selection->LevelsInit();
    EXPECT_EQ(grid.open_levels(), l.open);
    for (size_t i = 0; i < eight.size(); ++i) {
      const bool open = std::find(l.open.begin(), l.open.end(), static_cast<int>(i)) != l.open.end();
      // The locked layout is judged by its lock marks, the unlocked one by its shown marks.
      if (l.locked) {
        EXPECT_EQ(grid.mark(i, 1), !open) << "lock mark of " << i;
      } else {
        EXPECT_EQ(grid.mark(i, 0), open) << "shown mark of " << i;
      }
    }
  }
}

struct ModeCase {
  int mode;
  std::optional<int> stored_mode;  // "Mode" after the press; nothing when left absent
  bool loads;
};

// Button 1 stores Mode 1 and shows the level panel, button 2 starts loading, and button 3 does
// neither. All three store their number in playMode.
TEST(LevelGrid, ModeButtonsStoreTheirModeAndOnlyTheMegaRampStartsLoading) {
  for (const ModeCase& m :
       {ModeCase{1, 1, false}, ModeCase{2, std::nullopt, true}, ModeCase{3, std::nullopt, false}}) {
    SCOPED_TRACE(m.mode);
    // Made anew for each mode: the second case expects Mode to be absent although the first has
    // stored it.
    MenuScenes game;
    game.open(Scenes::LevelSelection);
    const int before = game.clicks();
    game.tap("playModeBtn" + std::to_string(m.mode));
    EXPECT_EQ(game.clicks(), before + 1);
    EXPECT_EQ(SaveKeys::playMode.get(), m.mode);
    EXPECT_EQ(SaveKeys::Mode.exists() ? std::optional<int>(SaveKeys::Mode.get()) : std::nullopt,
              m.stored_mode);
    EXPECT_EQ(game.shown("LoadingScreen"), m.loads);
    EXPECT_EQ(game.shown("LevelsPanel"), m.mode == 1);
    // Long enough for the loading to end in the gameplay scene, and for the other two modes to
    // show that nothing loads late.
    game.seconds(5.1);
    EXPECT_EQ(game.engine.scenes().active_scene_name(), m.loads ? "Gameplay" : "LevelSelection");
  }
}

TEST(LevelGrid, TheShippedGridOpensOnTheLevelModeAndLeadsIntoTheChosenLevel) {
  MenuScenes game;
  // Stored before the scene opens. Level 3 opens buttons 0 to 2, so 1 can be pressed, 3 can't, and
  // 2 is the last one open.
  SaveKeys::Level.set(3);
  game.open(Scenes::LevelSelection);
  EXPECT_FALSE(game.shown("LevelsPanel"));
  game.tap("playModeBtn1");
  game.tap("playModeBtn1");  // opening it again wires nothing twice
  auto& selection = *LevelSelection::instance();
  ASSERT_EQ(selection.LevelButtons.size(), static_cast<size_t>(game.content.scenes.level_selection.buttons));
  EXPECT_TRUE(game.find("1").get_component<stv::Button>()->interactable);
  EXPECT_FALSE(game.find("3").get_component<stv::Button>()->interactable);
  const int before = game.clicks();
  game.tap("2");
  // A handler added twice by the second press of the mode button would show here as an extra
  // click.
  EXPECT_EQ(game.clicks(), before + 1);
  game.seconds(5.1);
  EXPECT_EQ(game.engine.scenes().active_scene_name(), "Gameplay");
  EXPECT_EQ(SaveData::Instance().CurrentLevel, 2);

  // The tap on "2" ended in the gameplay scene, so the menu is opened again to try its way back.
  game.open(Scenes::LevelSelection);
  game.tap("BackBtn");
  EXPECT_EQ(game.engine.scenes().active_scene_name(), "MainMenu");
}

}  // namespace
