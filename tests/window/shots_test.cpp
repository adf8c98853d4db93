// The moments a new player meets, each drawn by the window player and kept in the build folder
// (shots/NAME.png) for people to look at: the splash, the menu, the showroom, the level grid, walking,
// driving, an offer, a completion and a failure. A script brings the game to each moment (run on the window's
// own game, between two drawn frames); the picture is checked to show the world and the panels the moment
// is about.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_player/play.hpp"
#include "platform/desktop/image.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/ui/ui_rect.hpp"
#include "scenario/executor.hpp"
#include "scenario/script_parser.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr stv::Vec2 kScreen{1280, 720};

const GameContent& content() {
  static const GameContent c = load_game_content(fs::path(STV_SOURCE_DIR) / "content");
  return c;
}

// Distinct colours in the picture: a flat or blank picture has few.
size_t colours(const stv::Picture& image) {
  std::map<uint32_t, int> seen;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    ++seen[image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]];
  return seen.size();
}

// Getting in, as the scenarios do: the character is placed at the hatchback's door (its walk is not what
// the shots show), and the interstitial on the way is watched to its end (the game waits behind it).
constexpr const char* kGetIn =
    "ads close auto\nwait 2s\nteleport CharPlayer -6.5 0 6\nwait 0.2s\ntap EnterBtn\n"
    "wait-until GameController.inCar == true max 10s\nwait-until inactive AdsBrain/Loading max 3s\nwait 6s\n";

struct Shot {
  const char* name;
  const char* scene;  // empty: from the splash, as the game starts
  std::string script;
  std::vector<const char*> shown;  // objects active when the picture is taken
  size_t least_colours;            // a world drawn with its patterns has many; a menu fewer
};

const std::vector<Shot>& shots() {
  static const std::vector<Shot> all = {
      {"splash", "", "wait 0.5s\n", {}, 2},
      {"menu", "MainMenu", "ads close auto\nwait 1s\ntap backBtn\nwait 1.5s\n", {"PlayBtn"}, 8},
      {"showroom", "PlayerSelection", "ads close auto\nwait 1.5s\n", {"PlayBtn", "NextBtn"}, 200},
      {"grid", "LevelSelection", "ads close auto\nwait 1s\n", {"playModeBtn1"}, 8},
      // Walking off along the road after declining the offer the game opens with.
      {"on_foot",
       "Gameplay",
       "ads close auto\nwait 2s\ntap DeclineMissionJumpBtn\nwait 0.3s\nkey down up\nwait 1.2s\n",
       {"CharPlayer"},
       1000},
      // Away up the road, the offer the game opens with declined.
      {"driving",
       "Gameplay",
       std::string(kGetIn) + "tap DeclineMissionJumpBtn\npress RaceBtn\nwait 3s\n",
       {"RaceBtn"},
       1000},
      // The start volume's entry is delivered directly, in place of the drive there.
      {"offer",
       "Gameplay",
       std::string(kGetIn) + "enter Level_Play0 @player\nwait 0.3s\n",
       {"objectivePanel"},
       1000},
      // Up the jump's ramp, where the view used to fill with the ramp.
      {"ramp",
       "Gameplay",
       std::string(kGetIn) + "enter Level_Play0 @player\ntap AcceptMissionJumpBtn\nwait 5.1s\npress RaceBtn\n"
                             "wait 4s\n",
       {"RaceBtn"},
       1000},
      {"completion",
       "Gameplay",
       std::string(kGetIn) + "enter Level_Play0 @player\ntap AcceptMissionJumpBtn\nwait 5.1s\npress RaceBtn\n"
                             "wait-until active levelCompleteText max 20s\nrelease RaceBtn\nwait 3.2s\n",
       {"LevelComplete"},
       1000},
      // The accessibility settings, all four changed: the dialog drawn at 150% in the colour-safe palette.
      {"settings_accessible",
       "MainMenu",
       "ads close auto\nwait 1s\ntap SettingDialogueBtn\nwait 0.5s\n"
       "tap AccessibilityBtn0\ntap AccessibilityBtn1\ntap AccessibilityBtn1\ntap AccessibilityBtn2\n"
       "tap AccessibilityBtn3\nwait 0.3s\n",
       {"SettingDialogue"},
       8},
      // The menu behind it at that size.
      {"menu_large_interface",
       "MainMenu",
       "ads close auto\nwait 1s\ntap SettingDialogueBtn\nwait 0.5s\n"
       "tap AccessibilityBtn1\ntap AccessibilityBtn1\ntap SettingCloseBtn\nwait 0.5s\n",
       {"PlayBtn"},
       8},
      // The offer's HUD and the mission volumes in the colour-safe palette (set directly, as the dialog
      // would), beside "offer" in the game's own colours.
      {"offer_colour_safe",
       "Gameplay",
       "pref set ColourSafe int 1\n" + std::string(kGetIn) + "enter Level_Play0 @player\nwait 0.3s\n",
       {"objectivePanel"},
       1000},
      {"failure",
       "Gameplay",
       std::string(kGetIn) + "enter Level_Play0 @player\ntap AcceptMissionJumpBtn\n"
                             "wait-until active levelFailedText max 70s\nwait 3.2s\n",
       {"LevelFailed"},
       1000},
  };
  return all;
}

class Shots : public ::testing::TestWithParam<Shot> {};

TEST_P(Shots, TheMomentIsDrawnAndKept) {
  const Shot& shot = GetParam();
  const fs::path folder = fs::path(STV_BINARY_DIR) / "shots";
  fs::create_directories(folder);
  const fs::path file = folder / (std::string(shot.name) + ".png");
  fs::remove(file);
  test_support::TempFolder temp;
  scenario::ParseResult parsed = scenario::parse_script(shot.script, shot.name);
  ASSERT_FALSE(parsed.error) << parsed.error->message;

  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = shot.scene;
  options.frames = 60 * 120;
  options.screenshot = file;
  bool ran = false;
  std::string failed;
  std::vector<std::string> missing;
  options.on_frame = [&](session::GameSession& session, long) {
    if (ran) return;
    ran = true;
    std::ostringstream said;
    scenario::Executor executor(session, said, false);
    try {
      for (const scenario::Line& line : parsed.script.lines) executor.run(line);
    } catch (const std::exception& e) {
      failed = std::string(e.what()) + "\n" + said.str();
    }
    // A full-screen advert that came up on the way closes itself first (the adverts close as headless).
    const stv::AdScreen* ads = session.engine().find_service<stv::AdScreen>();
    for (int i = 0; ads && !ads->showing().empty() && i < 60 * 60; ++i) session.frame();
    if (ads && !ads->showing().empty()) failed += "an advert stays over the moment";
    for (const char* name : shot.shown) {
      const stv::SceneObject* o = session.engine().find(name);
      if (!o || !o->active_in_hierarchy()) missing.push_back(name);
    }
    session.engine().service<stv::Application>().quit();
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp.path(), options, err), 0)
      << err.str();
  ASSERT_TRUE(ran);
  EXPECT_TRUE(failed.empty()) << failed;
  EXPECT_TRUE(missing.empty()) << "not shown: " << missing.front();

  std::string problem;
  const std::optional<stv::Picture> image = stv::read_png(file, problem);
  ASSERT_TRUE(image) << problem;
  EXPECT_EQ(image->width, kScreen.x);
  EXPECT_GE(colours(*image), shot.least_colours) << "the picture is flatter than the moment it shows";
}

INSTANTIATE_TEST_SUITE_P(Closing, Shots, ::testing::ValuesIn(shots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
