// The desktop controls on the shipped game: keys and pad events become the package's drive keys and
// presses on the buttons the scenes show.
#include "desktop_player/player_controls.hpp"

#include <gtest/gtest.h>

#include "core/save_keys.hpp"

#include <string>
#include <vector>

#include "camera/my_camera.hpp"
#include "core/game_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace {

using Kind = stv::DeviceEvent::Kind;

const GameContent& shipped() {
  static const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  return content;
}

class Controls : public testing::Test {
 protected:
  Controls() : session(shipped(), temp / "save", session::DeviceSettings{}) {}

  stv::Engine& engine() { return session.engine(); }
  stv::Input& input() { return engine().service<stv::Input>(); }
  void event(Kind kind, const std::string& name, float value = 0) {
    controls->handle(stv::DeviceEvent{kind, name, {}, value}, {1280, 720});
  }
  void key(const std::string& name) {
    event(Kind::KeyDown, name);
    frames(1);
    event(Kind::KeyUp, name);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      controls->frame();
      session.frame();
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60)); }
  // An interstitial's sequence: 1.8 s of game time, and the advert's 5 s in front of the game, which
  // waits behind it.
  void through_interstitial() { seconds(7.5); }
  void start(const char* scene, desktop_player::KeyBindings bindings = {}) {
    session.load(scene);
    controls.emplace(engine(), std::move(bindings));
    frames(2);
  }
  // The objects whose button took a click since the controls started, by name.
  std::vector<std::string> clicked() {
    std::vector<std::string> out;
    for (const stv::Pointer::Click& c : engine().service<stv::Pointer>().clicks())
      if (c.refusal == stv::ClickRefusal::None) out.push_back(c.object.substr(c.object.rfind('/') + 1));
    return out;
  }
  bool active(const char* name) {
    stv::SceneObject* o = engine().find(name);
    return o && o->active_in_hierarchy();
  }
  // Walks the character up to the hatchback (the scene has no walking of its own) and gets in.
  void get_in() {
    stv::SceneObject& character = *engine().find("CharPlayer");
    character.transform().set_position({-6.5f, 0, 6});
    seconds(0.3);
    ASSERT_TRUE(active("EnterBtn"));
    key("E");
    through_interstitial();
    ASSERT_TRUE(GameController::instance->inCar);
  }

  test_support::TempFolder temp;
  session::GameSession session;
  std::optional<desktop_player::PlayerControls> controls;
};

TEST_F(Controls, DriveKeysHoldThePackagesKeysUntilTheirLastKeyLetsGo) {
  start("Gameplay");
  struct Case {
    std::vector<std::string> keys;
    stv::Key held;
  } cases[] = {{{"Up", "W"}, stv::Key::Up},
               {{"S", "Down"}, stv::Key::Down},
               {{"A"}, stv::Key::Left},
               {{"Right", "D"}, stv::Key::Right},
               {{"Space"}, stv::Key::Space}};
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) event(Kind::KeyDown, k);
    event(Kind::KeyDown, c.keys[0]);  // a held key repeats its down event
    frames(1);
    EXPECT_TRUE(input().get_key(c.held)) << c.keys[0];
    event(Kind::KeyUp, c.keys[0]);
    frames(1);
    EXPECT_EQ(input().get_key(c.held), c.keys.size() > 1) << c.keys[0] << ": another key still holds it";
    event(Kind::KeyUp, c.keys.back());
    frames(1);
    EXPECT_FALSE(input().get_key(c.held)) << c.keys[0];
  }
  // Keys the bindings do not name, and ups without downs, do nothing.
  event(Kind::KeyDown, "Q");
  event(Kind::KeyUp, "W");
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Up));
  EXPECT_FALSE(input().get_key(stv::Key::W));
}

// With held keys toggled, a press of a drive key holds it until the next press of any of its keys; the
// ups change nothing, and the choice is read as it stands at each press.
TEST_F(Controls, ToggledDriveKeysHoldFromOnePressToTheNext) {
  start("Gameplay");
  SaveKeys::ToggleKeys.set(1);
  event(Kind::KeyDown, "Up");
  event(Kind::KeyUp, "Up");
  frames(1);
  EXPECT_TRUE(input().get_key(stv::Key::Up)) << "held after the key is let go";
  event(Kind::KeyDown, "Left");
  event(Kind::KeyUp, "Left");
  event(Kind::KeyDown, "W");  // the throttle's other key lets it go
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Up));
  EXPECT_TRUE(input().get_key(stv::Key::Left));
  event(Kind::KeyUp, "W");
  event(Kind::KeyDown, "W");
  frames(1);
  EXPECT_TRUE(input().get_key(stv::Key::Up));
  // Back to holding: a held key plays as ever, and a toggled one is let go by its next press.
  SaveKeys::ToggleKeys.set(0);
  event(Kind::KeyDown, "Down");
  frames(1);
  EXPECT_TRUE(input().get_key(stv::Key::Down));
  event(Kind::KeyUp, "Down");
  event(Kind::KeyUp, "W");
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Down));
  EXPECT_TRUE(input().get_key(stv::Key::Up));
  SaveKeys::ToggleKeys.set(1);
  event(Kind::KeyDown, "Up");
  event(Kind::KeyDown, "A");
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Up));
  EXPECT_FALSE(input().get_key(stv::Key::Left));
}

TEST_F(Controls, ActionKeysPressTheButtonsTheSceneShows) {
  start("Gameplay");
  // Walking: nothing to jump or reset with, and no vehicle near to get into.
  key("J");
  key("R");
  key("E");
  key("LeftShift");
  frames(1);
  EXPECT_EQ(clicked(), std::vector<std::string>{});

  get_in();
  EXPECT_EQ(clicked(), std::vector<std::string>{"EnterBtn"});
  key("R");
  frames(1);
  EXPECT_EQ(clicked().back(), "RESET");
  key("RightShift");  // the one-tap NOS button
  frames(1);
  EXPECT_EQ(clicked().back(), "nos");
  key("J");
  frames(1);
  EXPECT_EQ(clicked().back(), "JumpBtn");

  // Esc pauses (behind the interstitial), and again resumes; P does the same.
  for (const char* pause : {"Escape", "P"}) {
    key(pause);
    through_interstitial();
    EXPECT_TRUE(active("PauseMenu")) << pause;
    key(pause);
    frames(1);
    EXPECT_FALSE(active("PauseMenu")) << pause;
  }
  // The pause panel lists the keys.
  EXPECT_EQ(engine().find_all("KeysHelp").at(0)->get_component<stv::Text>()->text, controls->keys_help());
  const std::vector<std::string> all = clicked();
  EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
            (std::vector<std::string>{"gamePauseBtn", "resumeBtn", "gamePauseBtn", "resumeBtn"}));
}

TEST_F(Controls, BackPressesTheShownBackButtonElseTheGamesBackKey) {
  start("LevelSelection");
  key("Escape");
  frames(1);
  EXPECT_EQ(clicked(), std::vector<std::string>{"BackBtn"});
  EXPECT_FALSE(input().get_key(stv::Key::Back));

  start("MainMenu");
  // The daily calendar that greets a first launch offers its back button: put it away.
  ASSERT_TRUE(active("backBtn"));
  engine().find("RewardsCanvas")->set_active(false);

  // Nothing to go back from: the menu reads the back key and offers to quit.
  ASSERT_FALSE(active("ExitDialogue"));
  event(Kind::KeyDown, "Escape");
  frames(1);
  EXPECT_TRUE(input().get_key(stv::Key::Back));
  frames(1);
  EXPECT_TRUE(active("ExitDialogue"));
  event(Kind::KeyUp, "Escape");
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Back));
  // With the dialog open, back is its cancel button.
  key("Escape");
  frames(1);
  EXPECT_FALSE(active("ExitDialogue"));
  EXPECT_EQ(clicked().back(), "ExitCancelBtn");
}

TEST_F(Controls, RemappedKeysAndPadButtonsPlayTheirActions) {
  std::vector<std::string> problems;
  start("Gameplay",
        desktop_player::KeyBindings::parse(
            R"({"keys": {"throttle": "I", "pause": "W"}, "pad": {"pause": "A"}})", "keys.json", problems));
  ASSERT_EQ(problems, std::vector<std::string>{});
  event(Kind::KeyDown, "I");
  frames(1);
  EXPECT_TRUE(input().get_key(stv::Key::Up));
  event(Kind::KeyUp, "I");
  // W left the throttle for the pause button.
  key("W");
  frames(1);
  EXPECT_FALSE(input().get_key(stv::Key::Up));
  EXPECT_EQ(clicked(), std::vector<std::string>{"gamePauseBtn"});
  through_interstitial();
  event(Kind::PadButtonDown, "A");
  frames(1);
  event(Kind::PadButtonUp, "A");
  frames(1);
  EXPECT_EQ(clicked(), (std::vector<std::string>{"gamePauseBtn", "resumeBtn"}));
}

TEST_F(Controls, PadSticksAndTriggersBecomeTheDriveAxesPastTheDeadZone) {
  start("Gameplay");
  struct Case {
    const char* axis;
    float value;
    const char* read;
    float expected;
  } cases[] = {
      {"LeftX", 0.1f, "Horizontal", 0},  // at rest
      {"LeftX", -1, "Horizontal", -1},
      {"LeftX", 0.575f, "Horizontal", 0.5f},  // past the dead zone, scaled to the rest of the travel
      {"TriggerRight", 1, "Vertical", 1},
      {"TriggerLeft", 0.575f, "Vertical", 0.5f},  // both pressed: the difference
      {"TriggerRight", 0, "Vertical", -0.5f},
      {"TriggerLeft", 0.05f, "Vertical", 0},
      {"RightX", 1, "Horizontal", 0.5f},    // the right stick moves nothing here
      {"LeftY", 0.575f, "Vertical", 0.5f},  // with the triggers let go, the stick walks and drives
      {"TriggerRight", 1, "Vertical", 1},   // the triggers win
      {"TriggerRight", 0, "Vertical", 0.5f},
      {"LeftY", -1, "Vertical", -1},
  };
  event(Kind::PadAxis, "LeftX", 0.5f);
  for (const Case& c : cases) {
    if (std::string(c.axis) == "RightX") event(Kind::PadAxis, "LeftX", 0.575f);
    event(Kind::PadAxis, c.axis, c.value);
    frames(1);
    EXPECT_FLOAT_EQ(input().get_axis(c.read), c.expected) << c.axis << " " << c.value;
  }
}

TEST_F(Controls, TheMouseClicksWhatItIsOverAndAnUpWithoutItsDownClicksNothing) {
  start("MainMenu");
  engine().service<stv::AdsPolicy>().set_viewer_closes(true);
  engine().find("RewardsCanvas")->set_active(false);  // the first launch's calendar covers the menu
  const stv::Vec2 screen{1280, 720};
  auto click = [&](stv::Vec2 at, bool with_down) {
    if (with_down) controls->handle({Kind::PointerDown, "", at, 0}, screen);
    frames(1);
    controls->handle({Kind::PointerUp, "", at, 0}, screen);
    frames(1);
  };
  const stv::ScreenRect play = *stv::screen_rect(*engine().find("WatchVideoBtn"), screen);
  click((play.min + play.max) * 0.5f, false);
  EXPECT_EQ(clicked(), std::vector<std::string>{});
  click((play.min + play.max) * 0.5f, true);
  EXPECT_EQ(clicked(), std::vector<std::string>{"WatchVideoBtn"});

  // The rewarded advert waits for its close button; an up whose down went elsewhere does not close it.
  const auto& ads = engine().service<stv::AdScreen>().showing();
  for (int i = 0; i < 1200 && (ads.empty() || !ads.back().close); ++i) frames(1);
  ASSERT_FALSE(ads.empty());
  ASSERT_TRUE(ads.back().close);
  const stv::ScreenRect close = stv::AdScreen::close_button(screen);
  click((close.min + close.max) * 0.5f, false);
  EXPECT_FALSE(ads.empty());
  click((close.min + close.max) * 0.5f, true);
  EXPECT_TRUE(ads.empty());
}

TEST_F(Controls, TheMouseTurnsAndZoomsTheMenuCameraWhereNoButtonIs) {
  start("MainMenu");
  engine().find("RewardsCanvas")->set_active(false);  // the first launch's calendar covers the menu
  const MyCamera& camera = *engine().find_object_of_type<MyCamera>();
  const stv::Vec2 screen{1280, 720};
  seconds(2);
  ASSERT_GT(camera.Rotation.idleTimer, 1);
  const float yaw = camera.Rotation.RoationMinMax.x;
  controls->handle({Kind::PointerDown, "", {640, 200}, 0}, screen);
  for (int x = 660; x <= 800; x += 20) {
    controls->handle({Kind::PointerMove, "", {static_cast<float>(x), 200}, 0}, screen);
    frames(1);
  }
  controls->handle({Kind::PointerUp, "", {800, 200}, 0}, screen);
  frames(2);
  EXPECT_GT(camera.Rotation.RoationMinMax.x, yaw + 20) << "dragged to the right";
  EXPECT_LT(camera.Rotation.idleTimer, 0.2f);
  EXPECT_EQ(clicked(), std::vector<std::string>{});
  controls->handle({Kind::Scroll, "", {}, 2}, screen);
  frames(3);
  EXPECT_LT(camera.Rotation.desiredDistance, camera.Rotation.averageDistance) << "the wheel zooms in";
}

}  // namespace
