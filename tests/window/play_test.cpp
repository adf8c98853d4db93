// The desktop player in a window: each scene's screenshot shows the scene (its known buttons and texts
// where their rectangles are), and input pushed through the window system plays the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "camera/minimap.hpp"
#include "core/game_controller.hpp"
#include "core/save_keys.hpp"
#include "desktop_player/play.hpp"
#include "platform/desktop/image.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenario/runner.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

using stv::Picture;
using stv::Rgba;
using stv::Vec2;

constexpr Vec2 kScreen{1280, 720};

const GameContent& content() {
  static const GameContent c = load_game_content(fs::path(STV_SOURCE_DIR) / "content");
  return c;
}

int difference(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels of the picture other than its most common colour.
long off_background(const Picture& image) {
  std::map<uint32_t, long> counts;
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    ++counts[image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]];
  long most = 0;
  for (const auto& [_, n] : counts) most = std::max(most, n);
  return static_cast<long>(image.width) * image.height - most;
}

// How many pixels inside the rectangle stand out from the colour just left of it.
long standing_out(const Picture& image, const stv::ScreenRect& r) {
  const int y_mid = static_cast<int>((r.min.y + r.max.y) / 2);
  const Rgba around = image.at_screen(std::max(0, static_cast<int>(r.min.x) - 4), y_mid);
  long n = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
      n += difference(image.at_screen(x, y), around) > 30;
  return n;
}

// The exit status of the program run with these arguments on the test's display.
int run_program(const std::string& arguments) {
  const int status = std::system((std::string("'") + STV_PROGRAM + "' " + arguments).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlaySmoke, EveryScenesScreenshotShowsItsKnownObjectsWhereTheyAre) {
  constexpr long kFrames = 30;
  const struct {
    const char* scene;
    std::vector<const char*> objects;  // buttons and texts the scene shows after its first half second
  } cases[] = {
      {"Splash", {}},
      {"MainMenu", {"backBtn", "ClaimBtns0"}},  // the daily rewards of a first launch, over the menu
      {"PlayerSelection", {"NextBtn", "PlayBtn", "BackBtn"}},
      {"LevelSelection", {"BackBtn", "playModeBtn1"}},
      {"Gameplay", {"gamePauseBtn", "PhoneBtn", "AcceptMissionJumpBtn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    test_support::TempFolder temp;
    const fs::path shot = temp / "shot.png";
    ASSERT_EQ(run_program("--content '" STV_SOURCE_DIR "/content' --save-dir '" + (temp / "save").string() +
                          "' play --scene " + c.scene + " --frames " + std::to_string(kFrames) +
                          " --screenshot '" + shot.string() + "'"),
              0);
    std::string problem;
    const std::optional<Picture> image = stv::read_png(shot, problem);
    ASSERT_TRUE(image) << problem;
    ASSERT_EQ(image->width, kScreen.x);
    ASSERT_EQ(image->height, kScreen.y);
    EXPECT_GT(off_background(*image), 300) << "the picture is blank";

    // The same frames headless say where the objects are.
    session::GameSession session(content(), temp / "headless", session::DeviceSettings{});
    session.load(c.scene);
    for (long i = 0; i < kFrames; ++i) session.frame();
    for (const char* name : c.objects) {
      const stv::SceneObject* o = session.engine().find(name);
      ASSERT_TRUE(o && o->active_in_hierarchy()) << name << " is not shown";
      const std::optional<stv::ScreenRect> r = stv::screen_rect(*o, kScreen);
      ASSERT_TRUE(r) << name;
      EXPECT_GT(standing_out(*image, *r), 50) << name << " is not drawn at its rectangle";
    }
  }
}

// A screenshot that cannot be written is an error naming the file, not a silent success.
TEST(PlaySmoke, AScreenshotThatCannotBeWrittenExitsWithTwoAndSaysWhere) {
  test_support::TempFolder temp;
  const fs::path shot = temp / "missing" / "shot.png";
  const fs::path said = temp / "err.txt";
  EXPECT_EQ(run_program("--content '" STV_SOURCE_DIR "/content' --save-dir '" + (temp / "save").string() +
                        "' play --scene Splash --frames 5 --screenshot '" + shot.string() + "' 2>'" +
                        said.string() + "'"),
            2);
  std::ifstream in(said);
  std::stringstream err;
  err << in.rdbuf();
  EXPECT_NE(err.str().find("cannot write '" + shot.string() + "'"), std::string::npos) << err.str();
}

void push_key(const char* what, SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ASSERT_GE(SDL_PushEvent(&e), 0) << what << ": " << SDL_GetError();
}

// A left click at a screen point, through the window system (rows from the top).
void click_at(Vec2 point) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<int>(point.x);
  e.button.y = static_cast<int>(kScreen.y - point.y);
  ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
}

// The middle of the object's rectangle when the pointer reaches it there (nothing covers it).
std::optional<Vec2> reachable(const stv::Engine& engine, const char* name) {
  const stv::SceneObject* o = engine.find(name);
  const std::optional<stv::ScreenRect> r = o ? stv::screen_rect(*o, kScreen) : std::nullopt;
  if (!r) return std::nullopt;
  const Vec2 mid = (r->min + r->max) * 0.5f;
  if (stv::ui_object_at(engine, mid, kScreen) != o) return std::nullopt;
  return mid;
}

// Whether a full-screen advert covers the screen; once it shows its close button, that is clicked, as a
// person does.
bool advert_in_the_way(stv::Engine& engine) {
  const stv::AdScreen* ads = engine.find_service<stv::AdScreen>();
  if (!ads || ads->showing().empty()) return false;
  if (ads->showing().back().close) {
    const stv::ScreenRect r = stv::AdScreen::close_button(kScreen);
    click_at((r.min + r.max) * 0.5f);
  }
  return true;
}

// Into the hatchback by the E key: from frame 30 the character stands beside it (directly: the walk is the
// recording test's), E is pressed 15 frames later, and adverts before the switch are closed as a person
// does. `step` says whether the character is in; getting in may take up to 12 s.
struct HatchbackEntry {
  long placed = -1;
  bool pressed = false;

  bool step(stv::Engine& engine, long frames) {
    if (placed < 0) {
      if (frames < 30) return false;
      EXPECT_TRUE(engine.service<stv::PhysicsWorld>().teleport(*engine.find("CharPlayer"), {-6.5f, 0, 6},
                                                               stv::Quat::identity()));
      placed = frames;
      return false;
    }
    if (!pressed && frames >= placed + 15) {
      push_key("enter", SDLK_e, true);
      push_key("enter", SDLK_e, false);
      pressed = true;
    }
    const GameController* game = engine.find_object_of_type<GameController>();
    if (game && game->inCar) return true;
    advert_in_the_way(engine);
    EXPECT_LT(frames, placed + 60 * 12) << "the E key did not get the character in";
    return false;
  }
};

// The walk to the car is the recording test's; here the character is put beside the hatchback directly,
// and from there the keys do the rest.
TEST(PlayInput, TheEnterKeyGetsInAndHoldingThrottleDrivesTheVehicle) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "Gameplay";
  options.frames = 60 * 20;
  enum class Step { Enter, Drive, Done } step = Step::Enter;
  HatchbackEntry entry;
  long started = 0;
  stv::Vec3 start_at;
  float driven = -1;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    stv::SceneObject* car = engine.find("players0");
    ASSERT_TRUE(car);
    switch (step) {
      case Step::Enter:
        if (!entry.step(engine, frames)) return;
        step = Step::Drive;
        started = frames;
        start_at = car->transform().position();
        push_key("throttle", SDLK_UP, true);
        return;
      case Step::Drive:
        if (frames < started + 90) return;
        push_key("throttle", SDLK_UP, false);
        driven = stv::distance(car->transform().position(), start_at);
        step = Step::Done;
        engine.service<stv::Application>().quit();
        return;
      case Step::Done:
        return;
    }
  };
  std::ostringstream err;
  EXPECT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp.path(), options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the drive did not start";
  EXPECT_GT(driven, 2.0f) << "a second and a half of throttle moved the vehicle only this far";
}

// From the splash, as a player starts: the mouse claims the first launch's daily reward, closes the
// rewards, closes the adverts when they offer it and clicks Play; the last screenshot shows the player
// selection. The recording of it replays headless and passes.
TEST(PlayInput, ClicksLeadFromTheMainMenuToThePlayerSelectionAndTheRecordingReplays) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.frames = 60 * 40;
  options.screenshot = temp / "shot.png";
  options.record = temp / "session.scn";
  enum class Step { Menu, Claim, Rewards, Play, Next, Done } step = Step::Menu;
  long since = 0;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    auto after = [&](long n) { return frames >= since + n; };
    auto next = [&](Step s) {
      step = s;
      since = frames;
    };
    switch (step) {
      case Step::Menu:
        if (engine.scenes().active_scene_name() == "MainMenu") next(Step::Claim);
        return;
      case Step::Claim:
        if (!after(30)) return;
        if (const auto at = reachable(engine, "ClaimBtns0")) click_at(*at);
        return next(Step::Rewards);
      case Step::Rewards:
        if (!after(30)) return;
        if (const auto at = reachable(engine, "backBtn")) click_at(*at);
        return next(Step::Play);
      case Step::Play:
        // Closing the rewards may show an interstitial; the menu waits behind it.
        if (!after(10)) return;
        if (advert_in_the_way(engine)) return next(Step::Play);
        if (const auto at = reachable(engine, "PlayBtn")) {
          click_at(*at);
          next(Step::Next);
        }
        return;
      case Step::Next:
        // The loading asks for an interstitial half way and waits behind it.
        advert_in_the_way(engine);
        if (engine.scenes().active_scene_name() == "PlayerSelection") next(Step::Done);
        return;
      case Step::Done:
        // The player selection opens with an interstitial too.
        if (advert_in_the_way(engine)) return next(Step::Done);
        if (after(30)) engine.service<stv::Application>().quit();
        return;
    }
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the clicks did not lead on";

  std::string problem;
  const std::optional<Picture> image = stv::read_png(temp / "shot.png", problem);
  ASSERT_TRUE(image) << problem;
  session::GameSession shown(content(), temp / "headless", session::DeviceSettings{});
  shown.load("PlayerSelection");
  shown.frame();
  const std::optional<stv::ScreenRect> next_button =
      stv::screen_rect(*shown.engine().find("NextBtn"), kScreen);
  ASSERT_TRUE(next_button);
  EXPECT_GT(standing_out(*image, *next_button), 50) << "the screenshot does not show the player selection";

  std::ostringstream replay;
  const scenario::ScriptResult result =
      scenario::run_script((temp / "session.scn").string(), content(), scenario::RunOptions{}, replay);
  EXPECT_EQ(result.status, scenario::ScriptResult::Status::Passed)
      << result.where << ": " << result.message << "\n"
      << replay.str();
}

// The window plays on the machine's clock, so the calendar's next day and the 24-hour spin come as on a
// phone; a clock given for testing starts where it says and runs with the game.
TEST(PlayInput, TheGameSeesTheMachinesClockUnlessOneIsGiven) {
  const stv::DateTime given{2026, 3, 4, 10, 0, 0};
  for (const bool set : {false, true}) {
    SCOPED_TRACE(set ? "given" : "the machine's");
    test_support::TempFolder temp;
    desktop_player::PlayOptions options;
    options.lockstep = true;
    options.scene = "MainMenu";
    options.frames = 30;
    if (set) options.clock = given;
    std::optional<bool> simulated;
    stv::DateTime seen;
    options.on_frame = [&](session::GameSession& session, long) {
      const stv::SimulatedClock& clock = session.engine().service<stv::SimulatedClock>();
      simulated = clock.simulated();
      seen = clock.now();
    };
    std::ostringstream err;
    ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
        << err.str();
    ASSERT_TRUE(simulated);
    EXPECT_EQ(*simulated, set);
    if (set) {
      EXPECT_EQ(seen, given) << seen.to_string() << ": half a second on, still in its first second";
    }
  }
}

// A mouse button held down (or let go) at a screen point, through the window system.
void mouse_at(Vec2 point, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(point.x);
  e.button.y = static_cast<int>(kScreen.y - point.y);
  ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
}

// With the tilt controls chosen and a jump mission running (its HUD faded out), the mouse held on the
// on-screen steering button steers the vehicle, and letting go stops steering. The character is put
// beside the hatchback as in the key test; the jump offer, the mission and the steering are the mouse's.
TEST(PlayInput, TheMouseSteersWithTheOnScreenButtonsInAMission) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "Gameplay";
  options.frames = 60 * 40;
  enum class Step { Enter, Accept, Countdown, Steer, Let, Done } step = Step::Enter;
  HatchbackEntry entry;
  long since = 0;
  float held_steer = 0, let_steer = 1, hud_alpha = 1;
  std::optional<Vec2> at;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    GameController* game = engine.find_object_of_type<GameController>();
    stv::SceneObject* car = engine.find("players0");
    ASSERT_TRUE(game && car);
    const stv::VehicleController* vehicle = car->get_component<stv::VehicleController>();
    ASSERT_TRUE(vehicle);
    auto after = [&](long n) { return frames >= since + n; };
    auto next = [&](Step s) {
      step = s;
      since = frames;
    };
    if (step != Step::Steer && step != Step::Let && advert_in_the_way(engine)) return;
    switch (step) {
      case Step::Enter:
        if (!entry.step(engine, frames)) return;
        game->control_Change(
            2);  // the tilt set, chosen directly: the pause panel's buttons are the layout test's
        return next(Step::Accept);
      case Step::Accept:
        if (!after(30)) return;
        if (const auto p = reachable(engine, "AcceptMissionJumpBtn")) {
          click_at(*p);
          next(Step::Countdown);
        }
        ASSERT_LT(frames, since + 60 * 10) << "the jump offer did not take the click";
        return;
      case Step::Countdown:  // the start countdown holds the vehicle for 5 s
        if (!after(60 * 6)) return;
        hud_alpha = game->Hud->alpha();
        at = stv::reach_point(engine, *engine.find("right"), kScreen);
        ASSERT_TRUE(at) << "the steering button cannot be reached in the mission";
        mouse_at(*at, true);
        push_key("throttle", SDLK_UP, true);
        return next(Step::Steer);
      case Step::Steer:
        if (!after(30)) return;
        held_steer = vehicle->inputs().steer;
        mouse_at(*at, false);
        push_key("throttle", SDLK_UP, false);
        return next(Step::Let);
      case Step::Let:
        if (!after(30)) return;
        let_steer = vehicle->inputs().steer;
        next(Step::Done);
        engine.service<stv::Application>().quit();
        return;
      case Step::Done:
        return;
    }
  };
  std::ostringstream err;
  EXPECT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the mission did not start";
  EXPECT_EQ(hud_alpha, 0) << "no mission ran: its HUD was not faded out";
  EXPECT_GT(held_steer, 0.9f) << "the held steering button did not steer";
  EXPECT_EQ(let_steer, 0) << "letting go did not stop steering";
}

// A keys.json the player cannot use is said in the window too (whoever started the game from a menu has
// no terminal), naming the file; a good one says nothing there.
TEST(PlayInput, ABrokenKeysFileIsReportedOnScreenAsWellAsInTheTerminal) {
  for (const bool broken : {true, false}) {
    SCOPED_TRACE(broken ? "broken" : "good");
    test_support::TempFolder temp;
    fs::create_directories(temp / "save");
    std::ofstream(temp / "save" / "keys.json") << (broken ? "{\"keys\": {\"jump\": 5" : "{\"keys\": {}}");
    desktop_player::PlayOptions options;
    options.lockstep = true;
    options.scene = "LevelSelection";
    options.frames = 20;
    options.screenshot = temp / "shot.png";
    std::ostringstream err;
    ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
        << err.str();
    EXPECT_EQ(err.str().find("keys.json") != std::string::npos, broken) << err.str();
    std::string problem;
    const std::optional<Picture> image = stv::read_png(temp / "shot.png", problem);
    ASSERT_TRUE(image) << problem;
    // The notice is a dark red box across the screen below the top banners' strips.
    const Rgba mid = image->at_screen(static_cast<int>(kScreen.x / 2), static_cast<int>(kScreen.y - 100));
    const bool red = mid.r > 60 && mid.r > 3 * mid.g && mid.r > 3 * mid.b;
    EXPECT_EQ(red, broken) << int{mid.r} << " " << int{mid.g} << " " << int{mid.b};
  }
}

// With the settings open, the fortune wheel's button of the rewards canvas (drawn above the menu's) lies
// under the settings panel: a click on it does nothing, and the panel's own buttons take theirs.
TEST(PlayLayers, AClickOnAButtonUnderTheOpenSettingsDoesNothing) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "MainMenu";
  options.frames = 60 * 30;
  enum class Step { Claim, Rewards, Settings, Covered, Tilt, Done } step = Step::Claim;
  long since = 0;
  bool wheel_opened = false;
  int chosen = -1;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    const stv::SceneObject* wheel = engine.find("WheelPanel");
    wheel_opened = wheel_opened || (wheel && wheel->active_in_hierarchy());
    auto after = [&](long n) { return frames >= since + n; };
    auto next = [&](Step s) {
      step = s;
      since = frames;
    };
    if (advert_in_the_way(engine)) return;
    switch (step) {
      case Step::Claim:  // the daily rewards of a first launch come first
        if (!after(30)) return;
        if (const auto at = reachable(engine, "ClaimBtns0")) click_at(*at);
        return next(Step::Rewards);
      case Step::Rewards:
        if (!after(30)) return;
        if (const auto at = reachable(engine, "backBtn")) click_at(*at);
        return next(Step::Settings);
      case Step::Settings:
        if (!after(20)) return;
        if (const auto at = reachable(engine, "SettingDialogueBtn")) {
          click_at(*at);
          next(Step::Covered);
        }
        return;
      case Step::Covered: {
        if (!after(20)) return;
        const stv::SceneObject* open_wheel = engine.find("OpenWheelBtn");
        const stv::SceneObject* tilt = engine.find("controlSetBtn2");
        ASSERT_TRUE(open_wheel && open_wheel->active_in_hierarchy() && tilt);
        ASSERT_EQ(stv::top_modal_panel(engine), engine.find("SettingDialogue"));
        const stv::ScreenRect r = *stv::screen_rect(*open_wheel, kScreen);
        click_at((r.min + r.max) * 0.5f);
        const std::optional<Vec2> on_tilt = stv::reach_point(engine, *tilt, kScreen);
        ASSERT_TRUE(on_tilt);
        click_at(*on_tilt);
        return next(Step::Tilt);
      }
      case Step::Tilt:
        if (!after(20)) return;
        chosen = SaveKeys::cotrolset.get();
        next(Step::Done);
        engine.service<stv::Application>().quit();
        return;
      case Step::Done:
        return;
    }
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the settings did not open";
  EXPECT_FALSE(wheel_opened) << "a click through the settings panel opened the fortune wheel";
  EXPECT_EQ(chosen, 2) << "a click on Tilt did not pick it";
}

// The pause menu brings the medium banner with it (and the small ones stay): each banner is drawn at its
// slot, and no button of the pause menu lies under one, so each takes the pointer and shows in the
// picture where no banner is.
TEST(PlayLayers, TheBannersOverThePauseMenuCoverNoneOfItsButtons) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "Gameplay";
  options.frames = 60 * 30;
  options.screenshot = temp / "shot.png";
  enum class Step { Decline, Pause, Paused, Done } step = Step::Decline;
  long since = 0;
  std::vector<stv::ScreenRect> banners;
  std::vector<std::pair<std::string, stv::ScreenRect>> buttons;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    auto next = [&](Step s) {
      step = s;
      since = frames;
    };
    if (step == Step::Done || advert_in_the_way(engine)) return;
    switch (step) {
      case Step::Decline:  // the character starts at a jump start point, whose offer comes first
        if (frames < 60) return;
        if (const auto at = reachable(engine, "DeclineMissionJumpBtn")) click_at(*at);
        return next(Step::Pause);
      case Step::Pause:
        if (frames < since + 30) return;
        if (const auto at = reachable(engine, "gamePauseBtn")) {
          click_at(*at);
          next(Step::Paused);
        }
        return;
      case Step::Paused: {
        const stv::SceneObject* menu = engine.find("PauseMenu");
        if (!menu || frames < since + 60) return;
        banners.clear();
        bool medium = false;
        engine.service<stv::SimulatedPrimaryAds>().for_each_banner([&](const stv::BannerView& view) {
          if (!view.visible() || !view.loaded()) return;
          banners.push_back(stv::banner_rect(view.size(), view.position(), kScreen));
          medium = medium || view.size() == stv::BannerSize::MediumRectangle;
        });
        if (!medium) return;  // the medium banner is still loading
        for (const stv::SceneObject* o : engine.objects_in_hierarchy_order())
          if (o->is_descendant_of(*menu) && o->active_in_hierarchy() &&
              (o->get_component<stv::Button>() || o->get_component<stv::Slider>() ||
               o->get_component<stv::Scrollbar>()))
            buttons.emplace_back(o->name(), *stv::screen_rect(*o, kScreen));
        for (const auto& [name, r] : buttons)
          EXPECT_EQ(stv::ui_object_at(engine, (r.min + r.max) * 0.5f, kScreen), engine.find(name)) << name;
        next(Step::Done);
        engine.service<stv::Application>().quit();
        return;
      }
      case Step::Done:
        return;
    }
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the pause menu did not open with its medium banner";
  ASSERT_FALSE(buttons.empty());
  std::string problem;
  const std::optional<Picture> image = stv::read_png(temp / "shot.png", problem);
  ASSERT_TRUE(image) << problem;
  const Rgba paper{237, 237, 219, 255};  // the banners' colour
  for (const stv::ScreenRect& b : banners) {
    const Vec2 mid = (b.min + b.max) * 0.5f;
    EXPECT_LT(difference(image->at_screen(static_cast<int>(mid.x), static_cast<int>(b.min.y + 4)), paper), 30)
        << "a banner is not drawn at its slot";
    for (const auto& [name, r] : buttons) {
      const bool apart = r.max.x <= b.min.x || b.max.x <= r.min.x || r.max.y <= b.min.y || b.max.y <= r.min.y;
      EXPECT_TRUE(apart) << name << " lies under a banner";
    }
  }
  for (const auto& [name, r] : buttons) {
    const Vec2 mid = (r.min + r.max) * 0.5f;
    EXPECT_GT(difference(image->at_screen(static_cast<int>(mid.x), static_cast<int>(mid.y)), paper), 30)
        << name << " is covered in the picture";
  }
}

}  // namespace

// The map's player marker follows the vehicle as it drives: in the UI model by the distance driven at the
// map's scale, and on screen, where the last frame shows the marker at its rectangle.
TEST(PlayGuidance, TheMapsPlayerMarkerMovesWithTheVehicle) {
  test_support::TempFolder temp;
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "Gameplay";
  options.frames = 60 * 30;
  options.screenshot = temp / "shot.png";
  enum class Step { Enter, Drive, Coast, Done } step = Step::Enter;
  HatchbackEntry entry;
  long started = 0;
  stv::Vec3 car_from, car_to;
  std::optional<stv::ScreenRect> marker_from, marker_to;
  float metres_per_pixel = 0;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    stv::SceneObject* car = engine.find("players0");
    ASSERT_TRUE(car);
    const stv::SceneObject* marker = engine.find("Player");
    auto marker_rect = [&] { return marker ? stv::screen_rect(*marker, kScreen) : std::nullopt; };
    switch (step) {
      case Step::Enter:
        if (!entry.step(engine, frames)) return;
        if (frames < entry.placed + 30) return;  // the map shows the vehicle from the frame after the switch
        step = Step::Drive;
        started = frames;
        car_from = car->transform().position();
        marker_from = marker_rect();
        {
          const stv::SceneObject& map = *engine.find("Minimap");
          metres_per_pixel =
              map.get_component<Minimap>()->half_size * 2 / stv::screen_rect(map, kScreen)->size().x;
        }
        push_key("throttle", SDLK_UP, true);
        return;
      case Step::Drive:
        advert_in_the_way(engine);
        if (frames < started + 60 * 6) return;
        push_key("throttle", SDLK_UP, false);
        step = Step::Coast;
        started = frames;
        return;
      case Step::Coast:
        if (frames < started + 60) return;
        car_to = car->transform().position();
        marker_to = marker_rect();
        step = Step::Done;
        engine.service<stv::Application>().quit();
        return;
      case Step::Done:
        return;
    }
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp.path(), options, err), 0)
      << err.str();
  ASSERT_EQ(step, Step::Done) << "the drive did not start";
  ASSERT_TRUE(marker_from && marker_to) << "the map shows no player marker";

  const stv::Vec3 driven = car_to - car_from;
  const Vec2 moved = (marker_to->min + marker_to->max) * 0.5f - (marker_from->min + marker_from->max) * 0.5f;
  ASSERT_GT(std::hypot(driven.x, driven.z), 8 * metres_per_pixel)
      << "the drive was too short to see on the map";
  // North up: world x to the right, world z up the screen.
  EXPECT_NEAR(moved.x, driven.x / metres_per_pixel, 1.5f);
  EXPECT_NEAR(moved.y, driven.z / metres_per_pixel, 1.5f);

  std::string problem;
  const std::optional<Picture> image = stv::read_png(temp / "shot.png", problem);
  ASSERT_TRUE(image) << problem;
  const Vec2 mid = (marker_to->min + marker_to->max) * 0.5f;
  const Rgba shown = image->at_screen(static_cast<int>(mid.x), static_cast<int>(mid.y));
  EXPECT_GT(shown.r + shown.g + shown.b, 3 * 220) << "the marker is not drawn where the model puts it";
  const Vec2 was = (marker_from->min + marker_from->max) * 0.5f;
  const Rgba left = image->at_screen(static_cast<int>(was.x), static_cast<int>(was.y));
  EXPECT_LT(left.r + left.g + left.b, 3 * 200) << "the marker is still drawn where the drive began";
  if (const char* keep = std::getenv("STV_KEEP_SHOT"))
    fs::copy_file(temp / "shot.png", keep, fs::copy_options::overwrite_existing);
}
