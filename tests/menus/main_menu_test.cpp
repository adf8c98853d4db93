// The main menu as a player meets it: start-up in its order, the settings, the back key, the free
// coins, the balance displays and the way on to the showroom.
#include "menus/main_menu.hpp"

#include <gtest/gtest.h>

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/sound_manager.hpp"
#include "menu_scenes.hpp"
#include "menus/cash_update.hpp"
#include "menus/graphic_setting.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/input/input.hpp"
#include "platform/services/application.hpp"
#include "platform/services/quality.hpp"
#include "platform/ui/slider.hpp"

namespace {

// Plays the menu scene through taps, held keys and counted frames, then reads the result back from
// the save keys, the engine services, the visible objects and the advert call log. Tests that need
// stored settings write them before open(), because the menu reads them while it starts. After
// that tap() delivers a press and runs its frame, so an effect can be checked on the next line.
// The helpers read live scene objects by name, and the click and advert logs keep growing within a
// test, so later checks compare against an earlier count or the last entry.
struct MainMenuTest : ::testing::Test, MenuScenes {
  MainMenu& menu() { return *find("MainMenu").get_component<MainMenu>(); }
  stv::Slider& slider() { return *find("volumeSlider").get_component<stv::Slider>(); }
  // The prefix is case-sensitive: "glow" gives the row of control schemes and "GLOW" the row of
  // graphics qualities. Each entry is the object's own active flag, so a row can be read even
  // while a parent is hidden.
  std::vector<bool> glows(const char* prefix) {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(find(prefix + std::to_string(i)).active_self());
    return out;
  }
  // Keeps the operation names in call order and drops the rest of each call, so a comparison
  // checks the sequence too.
  std::vector<std::string> ad_ops() {
    std::vector<std::string> out;
    for (const auto& c : ads->calls) out.push_back(c.op);
    return out;
  }
};

TEST_F(MainMenuTest, AFreshInstallStartsAtFullVolumeWithTheButtonsLayoutAndLowGraphics) {
  open(Scenes::MainMenu);
  EXPECT_FLOAT_EQ(slider().value(), 1.0f);
  EXPECT_FLOAT_EQ(SaveKeys::musicVolume.get(), 1.0f);
  EXPECT_FLOAT_EQ(engine.service<stv::AudioListener>().volume(), 1.0f);
  EXPECT_EQ(glows("glow"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(SaveKeys::cotrolset.get(), 0);
  EXPECT_EQ(clicks(), 1);  // the start's control scheme plays its click
  for (const char* hidden : {"SettingDialogue", "ExitDialogue", "LoadingScreen"}) EXPECT_FALSE(shown(hidden));
  EXPECT_TRUE(SoundManager::instance()->mainMenuSound->active_self());
  EXPECT_EQ(ad_ops(), (std::vector<std::string>{"Show_SB_LeftAd", "Show_SB_RightAd"}));
  EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);

  // The quality panel starts on its first opening: a first "Medium", then the stored "GRAPH" 0.
  EXPECT_FALSE(SaveKeys::QualityLevel.exists());
  // The tap's own frame opens the dialog; the extra frame gives the newly active quality panel
  // time to start.
  tap("SettingDialogueBtn");
  frames(1);
  EXPECT_TRUE(shown("SettingDialogue"));
  EXPECT_EQ(glows("GLOW"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(SaveKeys::GRAPH.get(), 0);
  EXPECT_EQ(SaveKeys::QualityLevel.get(), "Low");
  EXPECT_EQ(engine.service<stv::QualitySettings>().tier(), stv::QualityTier::Low);
  EXPECT_EQ(ad_ops().back(), "SB_Hide_Left");  // the medium banner came with the dialog
}

TEST_F(MainMenuTest, TheStoredSettingsAreRestoredAndEachChoiceIsKept) {
  // None of these is the fresh-install value, so a start that ignored the store would fail here:
  // 0.25 instead of 1, and index 2 instead of 0.
  SaveKeys::musicVolume.set(0.25f);
  SaveKeys::cotrolset.set(2);
  SaveKeys::GRAPH.set(2);
  open(Scenes::MainMenu);
  EXPECT_FLOAT_EQ(slider().value(), 0.25f);
  EXPECT_EQ(glows("glow"), (std::vector<bool>{false, false, true}));

  tap("SettingDialogueBtn");
  frames(1);
  EXPECT_EQ(glows("GLOW"), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(SaveKeys::QualityLevel.get(), "High");

  struct Choice {
    int id;
    std::vector<bool> highlighted;
    const char* quality;
    stv::QualityTier tier;
  };
  // Both rows stand at 2 when the loop begins, so going 0, 1, 2 makes each round a real change and
  // the last one returns to the starting choice.
  for (const Choice& c : {Choice{0, {true, false, false}, "Low", stv::QualityTier::Low},
                          Choice{1, {false, true, false}, "Medium", stv::QualityTier::Medium},
                          Choice{2, {false, false, true}, "High", stv::QualityTier::High}}) {
    SCOPED_TRACE(c.id);
    const int before = clicks();
    tap("controlSetBtn" + std::to_string(c.id));
    EXPECT_EQ(glows("glow"), c.highlighted);
    EXPECT_EQ(SaveKeys::cotrolset.get(), c.id);
    tap("GraphicSettingBtn" + std::to_string(c.id));
    EXPECT_EQ(glows("GLOW"), c.highlighted);
    EXPECT_EQ(SaveKeys::GRAPH.get(), c.id);
    EXPECT_EQ(SaveKeys::QualityLevel.get(), c.quality);
    EXPECT_EQ(engine.service<stv::QualitySettings>().tier(), c.tier);
    // One click for the scheme and one for the quality. The count is cumulative, hence the fresh
    // reading at the top of each round.
    EXPECT_EQ(clicks(), before + 2);
  }

  // The slider reaches the listener and the store at once, while the dialog is still open. The
  // check after closing shows that the close button leaves the stored value alone.
  slider().set_value(0.6f);
  EXPECT_FLOAT_EQ(engine.service<stv::AudioListener>().volume(), 0.6f);
  EXPECT_FLOAT_EQ(SaveKeys::musicVolume.get(), 0.6f);
  tap("SettingCloseBtn");
  EXPECT_FALSE(shown("SettingDialogue"));
  EXPECT_EQ(ad_ops().back(), "Show_SB_LeftAd");
  EXPECT_FLOAT_EQ(SaveKeys::musicVolume.get(), 0.6f);
}

TEST_F(MainMenuTest, AnUnknownSchemeOrQualityPlaysItsClickAndChangesNothing) {
  SaveKeys::cotrolset.set(1);
  open(Scenes::MainMenu);
  tap("SettingDialogueBtn");
  frames(1);
  const int before = clicks();
  // Called directly because the valid ids are 0 to 2. The stored scheme is 1, so a fallback to 0
  // would show up as a change.
  menu().controlSet(5);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(SaveKeys::cotrolset.get(), 1);
  EXPECT_EQ(glows("glow"), (std::vector<bool>{false, true, false}));

  auto& graphics = *find("GraphicSetting").get_component<GraphicSetting>();
  graphics.controlSet(5);
  EXPECT_EQ(SaveKeys::GRAPH.get(), 0);
  EXPECT_EQ(SaveKeys::QualityLevel.get(), "Low");
  EXPECT_EQ(glows("GLOW"), (std::vector<bool>{true, false, false}));
  // Still one above the start: the direct call on the graphics panel adds no click.
  EXPECT_EQ(clicks(), before + 1);
}

TEST_F(MainMenuTest, HoldingTheBackKeyKeepsTheExitDialogShownOnAndroidOnly) {
  // Both rounds share one engine, so the platform is set before the scene is loaded again and the
  // key must be released before the next round.
  for (stv::Platform platform : {stv::Platform::Android, stv::Platform::Desktop}) {
    const bool android = platform == stv::Platform::Android;
    SCOPED_TRACE(android ? "android" : "desktop");
    engine.service<stv::Application>().set_platform(platform);
    open(Scenes::MainMenu);
    stv::Input& input = engine.service<stv::Input>();
    // The key stays down until release_key, so every frame in between, including the one a tap
    // runs, sees it held.
    input.press_key(stv::Key::Back);
    frames(1);
    EXPECT_EQ(shown("ExitDialogue"), android);
    if (android) {
      tap("ExitCancelBtn");  // closed while the key is still held: shown again
      EXPECT_TRUE(shown("ExitDialogue"));
    }
    input.release_key(stv::Key::Back);
    frames(1);
    // The dialog outlives the key and has to be cancelled. On desktop it was never shown, and
    // tapping a hidden button would fail the test. The frame after this proves that nothing brings
    // it back.
    if (android) tap("ExitCancelBtn");
    frames(1);
    EXPECT_FALSE(shown("ExitDialogue"));
  }
}

TEST_F(MainMenuTest, ACompletedFreeCoinsAdvertPaysFiveHundredToEveryEnabledDisplayAtOnce) {
  SaveKeys::coins.set(1000);
  open(Scenes::MainMenu);
  EXPECT_EQ(text("CashText"), "1000");
  // A second display elsewhere, and one that is switched off while the balance changes.
  engine.begin_build();
  // The text and the cash flag are wired before end_build, ahead of the frame in which both
  // displays start and read the balance of 1000.
  stv::SceneObject& second = engine.create_object("SecondCash");
  auto& second_display = second.add_component<CashUpdate>();
  second_display.CashText = second.add_component<stv::Text>();
  second_display.cash = true;
  stv::SceneObject& parked = engine.create_object("ParkedCash");
  auto& parked_display = parked.add_component<CashUpdate>();
  parked_display.CashText = parked.add_component<stv::Text>();
  parked_display.cash = true;
  engine.end_build();
  frames(1);
  EXPECT_EQ(parked_display.CashText->text, "1000");
  // Switched off only after it has shown 1000, so the old text can be told from a refreshed one
  // later.
  parked.set_active(false);

  tap("WatchVideoBtn");
  EXPECT_EQ(SaveKeys::coins.get(), 1000);  // nothing before the reward
  ads->watch();
  EXPECT_EQ(SaveKeys::coins.get(), 1500);
  EXPECT_EQ(text("CashText"), "1500");  // no digit grouping
  EXPECT_EQ(second_display.CashText->text, "1500");
  EXPECT_EQ(text("GemsText"), "0");

  parked.set_active(true);
  frames(1);
  EXPECT_EQ(parked_display.CashText->text, "1000");  // enabling again does not refresh
  // Coins with an argument sets the balance rather than adding to it: 1500 becomes 1700. The
  // parked display is active again by now, so this change reaches it.
  SaveData::Instance().Coins(1700);
  EXPECT_EQ(parked_display.CashText->text, "1700");

  ads->watch();  // a reward is paid once
  EXPECT_EQ(SaveKeys::coins.get(), 1700);
}

TEST_F(MainMenuTest, PlayLeavesForTheShowroomThroughTheMainMenusLoadingScreen) {
  open(Scenes::MainMenu);
  const int before = clicks();
  tap("PlayBtn");
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_TRUE(shown("LoadingScreen"));
  EXPECT_EQ(LoadScene::SceneName(), "PlayerSelection");
  EXPECT_TRUE(find("LoadingScreen").get_component<LoadScene>()->MainMenu);
  // 4.9 seconds are 294 frames at 60 per second, just short of the 300 in five seconds; the next
  // 0.2 adds 12 and passes them. The two checks bracket the loading screen's five-second stay.
  seconds(4.9);
  EXPECT_EQ(engine.scenes().active_scene_name(), "MainMenu");
  seconds(0.2);
  EXPECT_EQ(engine.scenes().active_scene_name(), "PlayerSelection");
}

TEST_F(MainMenuTest, LinksOpenOnlyWebAndStoreAddressesAndExitQuits) {
  open(Scenes::MainMenu);
  stv::Application& app = engine.service<stv::Application>();
  tap("PrivacyPolicyBtn");
  EXPECT_EQ(app.opened_urls(), (std::vector<std::string>{"https://stuntville.example/privacy"}));

  const int before = clicks();
  // Two other schemes, a web address with a space and shell characters in it, and an empty text:
  // starting with https is not enough to be opened.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/x; rm -rf ~", ""}) {
    SCOPED_TRACE(bad);
    menu().openLink(bad);
    EXPECT_NE(error_text().find("MainMenu.openLink: refused to open '" + std::string(bad) + "'"),
              std::string::npos);
  }
  EXPECT_EQ(app.opened_urls().size(), 1u);
  // The click comes with the call, not with success, so the four refused links add four while the
  // list of opened addresses stays at one.
  EXPECT_EQ(clicks(), before + 4);

  EXPECT_FALSE(shown("AdsLoading"));
  tap("ExitDialogueBtn");
  EXPECT_TRUE(shown("ExitDialogue"));
  EXPECT_TRUE(shown("AdsLoading"));  // the dialog asked for its interstitial
  tap("ExitBtn");
  EXPECT_TRUE(app.quit_requested());
}

TEST(MainMenuAlone, WithoutFacadeOrMusicTheMenuStartsAndPaysNothing) {
  // A plain TEST, since the fixture would build the advert facade; passing false leaves it out.
  MenuScenes game(false);
  game.engine.destroy(game.find("SoundManager"));
  // Destroyed objects go at the flush, so the music singleton is gone before the menu starts.
  game.engine.flush_destroyed();
  // The scene holds just the menu and its slider. Every other reference of the menu stays unset,
  // and its start has to cope with that.
  game.engine.scenes().register_scene({"Bare", 1, [](stv::Engine& e) {
                                         auto& menu = e.create_object("MainMenu").add_component<MainMenu>();
                                         menu.volumeSlider =
                                             e.create_object("volumeSlider").add_component<stv::Slider>();
                                       }});
  game.engine.scenes().load_scene("Bare");
  game.frames(1);
  MainMenu& menu = *game.find("MainMenu").get_component<MainMenu>();
  EXPECT_FALSE(menu.HANDLER);
  EXPECT_FLOAT_EQ(menu.volumeSlider->value(), 1.0f);
  // With no facade these three calls must end quietly: no coins, no click and no error line.
  menu.WatchVideo();
  menu.sHOWMED();
  menu.ShowaD();
  EXPECT_EQ(SaveKeys::coins.get(), 0);
  EXPECT_EQ(game.clicks(), 0);
  EXPECT_EQ(game.error_lines(), 0);
}

}  // namespace
