// A session played through the desktop controls while recording, then replayed headless: the replay
// passes its own end-state checks, and a replay whose input comes a frame late does not.
#include "desktop_player/session_recorder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_controller.hpp"
#include "core/game_prefs.hpp"
#include "desktop_player/player_controls.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "scenario/runner.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace {

using Kind = stv::DeviceEvent::Kind;
constexpr stv::Vec2 kScreen{1280, 720};

const GameContent& shipped() {
  static const GameContent content = load_game_content(STV_SOURCE_DIR "/content");
  return content;
}

session::DeviceSettings desktop() {
  session::DeviceSettings d;
  d.platform = stv::Platform::Desktop;
  d.seed = 7;
  return d;
}

class Recording : public testing::Test {
 protected:
  stv::Engine& engine() { return session.engine(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      controls->frame();
      session.frame();
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60)); }
  // Runs until the scene shows, closing the adverts the loading asks for on the way (the game waits
  // behind them).
  void until_scene(const char* scene) {
    for (int i = 0; i < 1200 && engine().scenes().active_scene_name() != scene; ++i) {
      if (!close_shown_advert()) frames(1);
    }
    ASSERT_EQ(engine().scenes().active_scene_name(), scene);
    frames(2);
  }
  void event(Kind kind, const std::string& name, stv::Vec2 point = {}) {
    controls->handle(stv::DeviceEvent{kind, name, point, 0}, kScreen);
  }
  void key(const std::string& name, int held_frames = 1) {
    event(Kind::KeyDown, name);
    frames(held_frames);
    event(Kind::KeyUp, name);
    frames(1);
  }
  void click_at(stv::Vec2 point) {
    event(Kind::PointerDown, "", point);
    event(Kind::PointerMove, "", point + stv::Vec2{1, 0});
    frames(2);
    event(Kind::PointerUp, "", point);
    frames(1);
  }
  // Adverts over the screen wait for the click on their close button, as in the desktop player.
  void close_adverts() {
    auto& ads = engine().service<stv::AdScreen>();
    for (int i = 0; i < 1200 && !ads.showing().empty(); ++i) {
      if (!close_shown_advert()) frames(1);
    }
    ASSERT_TRUE(ads.showing().empty());
  }
  // Clicks the close button of the advert on top when it shows one.
  bool close_shown_advert() {
    auto& ads = engine().service<stv::AdScreen>();
    if (ads.showing().empty() || !ads.showing().back().close) return false;
    const stv::ScreenRect close = stv::AdScreen::close_button(kScreen);
    click_at((close.min + close.max) * 0.5f);
    return true;
  }
  // A mouse click on the middle of the shown object of that name, once no advert covers the screen.
  void click(const char* name) {
    ASSERT_NO_FATAL_FAILURE(close_adverts());
    stv::SceneObject* shown = nullptr;
    for (stv::SceneObject* o : engine().find_all(name))
      if (o->active_in_hierarchy()) shown = o;
    ASSERT_TRUE(shown) << name;
    const std::optional<stv::ScreenRect> rect = stv::screen_rect(*shown, kScreen);
    ASSERT_TRUE(rect) << name;
    click_at((rect->min + rect->max) * 0.5f);
  }
  // Walks the character towards the object until the enter button shows, as a player steers: turning
  // while it faces away, then walking on.
  void walk_up_to(const char* name) {
    const stv::SceneObject& target = *engine().find(name);
    std::string held;
    for (int i = 0; i < 1200 && !engine().find("EnterBtn"); ++i) {
      const stv::SceneObject& walker = *engine().find("CharPlayer");
      const stv::Vec3 to = target.transform().position() - walker.transform().position();
      const stv::Vec3 f = walker.transform().forward();
      const float cross = f.z * to.x - f.x * to.z;  // > 0: the target lies to the right
      const float along = f.x * to.x + f.z * to.z;
      const float sine = cross / std::sqrt((to.x * to.x + to.z * to.z) * (f.x * f.x + f.z * f.z));
      const std::string want = along > 0 && std::fabs(sine) < 0.1f ? "W" : cross > 0 ? "D" : "A";
      if (want != held) {
        if (!held.empty()) event(Kind::KeyUp, held);
        event(Kind::KeyDown, want);
        held = want;
      }
      frames(1);
    }
    event(Kind::KeyUp, held);
    frames(1);
    ASSERT_NE(engine().find("EnterBtn"), nullptr) << "the character did not reach " << name;
  }
  std::string recorded() const {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  scenario::ScriptResult replay(const std::string& text) {
    std::ostringstream out;
    scenario::RunOptions options;
    return scenario::run_script_text(text, "play.scn", shipped(), options, out);
  }

  test_support::TempFolder temp;
  const std::filesystem::path file = temp / "play.scn";
  session::GameSession session{shipped(), temp / "save", desktop()};
  std::optional<desktop_player::SessionRecorder> recorder;
  std::optional<desktop_player::PlayerControls> controls;
};

TEST_F(Recording, ASessionFromTheMenusIntoAVehicleReplaysHeadlessToTheSameState) {
  engine().service<stv::AdsPolicy>().set_viewer_closes(true);
  recorder.emplace(session, file);
  session.boot();
  controls.emplace(engine(), desktop_player::KeyBindings{}, &*recorder);
  ASSERT_NO_FATAL_FAILURE(until_scene("MainMenu"));
  ASSERT_NO_FATAL_FAILURE(click("ClaimBtns0"));  // the first day's reward: 500 coins
  key("Escape");                                 // back closes the calendar
  seconds(2);                                    // behind an interstitial, which the game waits for
  ASSERT_NO_FATAL_FAILURE(close_adverts());
  seconds(0.5);
  ASSERT_NO_FATAL_FAILURE(click("PlayBtn"));
  ASSERT_NO_FATAL_FAILURE(until_scene("PlayerSelection"));
  ASSERT_NO_FATAL_FAILURE(close_adverts());
  // A drag across the turntable and a turn of the wheel: the showroom's camera follows.
  controls->handle({Kind::PointerDown, "", {600, 360}, 0}, kScreen);
  for (float x = 620; x <= 700; x += 20) {
    controls->handle({Kind::PointerMove, "", {x, 360}, 0}, kScreen);
    frames(1);
  }
  controls->handle({Kind::PointerUp, "", {700, 360}, 0}, kScreen);
  controls->handle({Kind::Scroll, "", {}, 2}, kScreen);
  frames(2);
  ASSERT_NO_FATAL_FAILURE(click("PlayBtn"));
  ASSERT_NO_FATAL_FAILURE(until_scene("LevelSelection"));
  ASSERT_NO_FATAL_FAILURE(click("playModeBtn1"));
  ASSERT_NO_FATAL_FAILURE(click("0"));
  ASSERT_NO_FATAL_FAILURE(until_scene("Gameplay"));
  seconds(1);

  // Walk up to the hatchback and get in (behind the interstitial).
  ASSERT_NO_FATAL_FAILURE(walk_up_to("players0"));
  key("E");
  for (int i = 0; i < 1200 && !GameController::instance->inCar; ++i) {
    if (!close_shown_advert()) frames(1);
  }
  ASSERT_TRUE(GameController::instance->inCar);

  // Throttle with a steer and a jump on the way.
  event(Kind::KeyDown, "W");
  seconds(1);
  event(Kind::KeyDown, "D");
  key("J");
  event(Kind::KeyUp, "D");
  seconds(1);
  event(Kind::KeyUp, "W");
  seconds(1);
  recorder->finish();

  const std::string text = recorded();
  for (const char* expected :
       {"\nplatform desktop\n", "\nads close viewer\n", "# over the screen layer", "\nseed 7\n", "\nboot\n",
        " screen 1280 720\n", "release-at ", "# Canvas/PlayBtn", "key down up  # key W\n",
        "key up right  # key D\n", "tap! ", "press-at 600 360  # on the scene\n", " scroll 2\n",
        "/JumpBtn  # key J\n", "/EnterBtn  # key E\n", "\nexpect scene Gameplay\n",
        "\nexpect SaveData.Coins == ", "\nexpect pref NOS == ", "\nexpect state-hash "})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  const scenario::ScriptResult r = replay(text);
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed) << r.where << ": " << r.message << "\n" << text;

  // The same session with the throttle pressed one frame late drifts from the recorded state.
  const size_t throttle = text.find(" key down up  # key W\n");
  const size_t at = text.rfind("\nat ", throttle) + 4;
  const long frame = std::stol(text.substr(at, throttle - at));
  std::string late = text;
  late.replace(at, throttle - at, std::to_string(frame + 1));
  const scenario::ScriptResult drifted = replay(late);
  EXPECT_EQ(drifted.status, scenario::ScriptResult::Status::Failed);
  EXPECT_NE(drifted.message.find("state-hash"), std::string::npos) << drifted.message;
}

TEST_F(Recording, TheSetupCarriesTheSaveFoldersKeysAndRemoteValues) {
  stv::PrefStore& store = prefs();
  store.set_int("coins", 250);
  store.set_float("musicVolume", 0.25f);
  store.set_string("name", "say \"hi\" \\ # there");
  temp.write("save/remote-config.json", R"({"live": 1.6, "flag": true, "note": "two words"})");
  recorder.emplace(session, file, "MainMenu");
  session.load("MainMenu");
  controls.emplace(engine(), desktop_player::KeyBindings{}, &*recorder);
  frames(3);
  recorder->finish();
  const std::string text = recorded();
  for (const char* expected : {"\nremote set flag true\nremote set live 1.6\nremote set note \"two words\"\n",
                               "\npref set coins int 250\n", "\npref set musicVolume float 0.25\n",
                               "\npref set name string \"say \\\"hi\\\" \\\\ # there\"\n",
                               "\nload MainMenu\nframes 3\n", "\nexpect SaveData.Coins == 250\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  const scenario::ScriptResult r = replay(text);
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed) << r.where << ": " << r.message << "\n" << text;
}

TEST_F(Recording, AFileThatCannotBeWrittenIsNamed) {
  const std::filesystem::path bad = temp / "no such folder" / "play.scn";
  try {
    desktop_player::SessionRecorder r(session, bad);
    FAIL() << "the recorder opened " << bad;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write the recording: cannot create '" + bad.string() + "': No such file or directory");
  }
}

// A recording holds every stored key: the owner's alone whatever the umask, an old file's mode included.
TEST_F(Recording, TheFileIsTheOwnersWhateverTheUmask) {
  const std::filesystem::path old_file = temp / "old.scn";
  temp.write("old.scn", "# an older recording\n");
  std::filesystem::permissions(old_file, std::filesystem::perms::all);
  const mode_t old_umask = umask(0);
  recorder.emplace(session, file, "MainMenu");
  desktop_player::SessionRecorder over_old(session, old_file, "MainMenu");
  umask(old_umask);
  for (const std::filesystem::path& f : {file, old_file})
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(f).permissions()), 0600u) << f;
}

// Edits made in the debug overlay are recorded as `set`, `activate`/`deactivate` and `teleport` lines, so
// the replay makes them too; a value the language cannot write is left as a comment for the reader.
// Minimising the window sends the game to the background until the window shows again: no game frame
// runs meanwhile, and the recording says so with the script's own lines, once per change.
TEST_F(Recording, AMinimisedWindowIsTheGameInTheBackgroundAndRecordsAsPauseAndResume) {
  recorder.emplace(session, file, "MainMenu");
  session.load("MainMenu");
  controls.emplace(engine(), desktop_player::KeyBindings{}, &*recorder);
  const stv::Application& app = engine().service<stv::Application>();
  event(Kind::WindowShown, "");  // as the window opens
  frames(3);
  const long frame = engine().time().frame_count;
  event(Kind::WindowHidden, "");  // minimised, then hidden: one change
  event(Kind::WindowHidden, "");
  EXPECT_TRUE(app.in_background());
  EXPECT_TRUE(app.paused());
  frames(30);
  EXPECT_EQ(engine().time().frame_count, frame) << "a game frame ran in the background";
  event(Kind::WindowShown, "");
  frames(1);
  EXPECT_FALSE(app.in_background());
  EXPECT_EQ(engine().time().frame_count, frame + 1);
  recorder->finish();

  const std::string text = recorded();
  const size_t pause = text.find(" pause\n"), resume = text.find(" resume\n");
  ASSERT_NE(pause, std::string::npos) << text;
  ASSERT_NE(resume, std::string::npos) << text;
  EXPECT_LT(pause, resume);
  EXPECT_EQ(text.find(" pause\n", pause + 1), std::string::npos) << "one line per change\n" << text;
  EXPECT_EQ(text.find(" resume\n", resume + 1), std::string::npos) << "one line per change\n" << text;
}

TEST_F(Recording, EditsFromTheOverlayReplayAsScriptLines) {
  recorder.emplace(session, file, "MainMenu");
  session.load("MainMenu");
  controls.emplace(engine(), desktop_player::KeyBindings{}, &*recorder);
  frames(3);
  stv::SceneObject& music = *engine().find("mainMenuSound");
  auto& source = *music.get_component<stv::AudioSource>();
  controls->send(desktop_player::FieldInput{source, "pitch", 1.5f});
  controls->send(desktop_player::FieldInput{source, "volume", 1.0f});
  frames(1);
  controls->send(desktop_player::FieldInput{source, "loop", false});
  auto& caption = engine().create_object("Caption \"A\"").add_component<stv::Text>();
  controls->send(desktop_player::FieldInput{caption, "text", std::string("two \"words\"")});
  auto& layout = caption.object().add_component<stv::RectLayout>();
  controls->send(desktop_player::FieldInput{layout, "size", stv::Vec3{40, 20, 0}});
  frames(2);
  stv::SceneObject& calendar = *engine().find("Canvas");
  controls->send(desktop_player::ActiveInput{calendar, false});
  controls->send(desktop_player::PlaceInput{music, {1.5f, -2, 30}, 90});
  frames(1);
  recorder->finish();
  EXPECT_EQ(source.pitch(), 1.5f);
  EXPECT_FALSE(source.loop);
  EXPECT_EQ(caption.text, "two \"words\"");
  EXPECT_EQ(layout.size.x, 40);
  EXPECT_FALSE(calendar.active_self());
  EXPECT_NEAR(music.transform().position().z, 30, 1e-4f);
  EXPECT_NEAR(music.transform().euler_angles().y, 90, 1e-3f);

  const std::string text = recorded();
  for (const char* expected :
       {"\nat 3 set SoundManager/mainMenuSound:AudioSource.pitch 1.5\n",
        "\nat 3 set SoundManager/mainMenuSound:AudioSource.volume 1.0\n",
        "\nat 4 set SoundManager/mainMenuSound:AudioSource.loop false\n",
        "\nat 4 set \"Caption \\\"A\\\":Text.text\" \"two \\\"words\\\"\"\n",
        "\n# the script language has no form for this value set in the overlay: "
        "\"Caption \\\"A\\\":RectLayout.size\"\n",
        "\nat 6 deactivate Canvas\n", "\nat 6 teleport SoundManager/mainMenuSound 1.5 -2.0 30.0 90.0\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The replay makes the edits (the caption is the recording's own object, so its lines are left out).
  std::string replayed = text.substr(0, text.find("\nat 4 set \"Caption"));
  const size_t placed = text.find("\nat 6 deactivate");
  replayed += text.substr(placed, text.find("\nexpect", placed) - placed) +
              "\nexpect SoundManager/mainMenuSound:AudioSource.pitch == 1.5\n" +
              "expect SoundManager/mainMenuSound:AudioSource.loop == false\n" + "expect inactive Canvas\n" +
              "expect position SoundManager/mainMenuSound near 1.5 -2 30\n";
  const scenario::ScriptResult r = replay(replayed);
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed) << r.where << ": " << r.message << "\n"
                                                              << replayed;
}

}  // namespace
