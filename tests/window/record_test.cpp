// A session played in the window by input pushed through the window system, recorded with --record,
// replays headless to the same end state (its expect lines, the state hash among them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/game_controller.hpp"
#include "desktop_player/play.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ad_screen.hpp"
#include "scenario/runner.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace {

// Drives one play session through SDL's event queue, then runs the script it recorded through the
// scenario runner. A per-frame callback acts as a small state machine that looks at the live
// scene, decides which key or click comes next and pushes it. The state that steers it lives in
// the test body, outside the callback, so it carries over from frame to frame. The recording has
// to finish before the script is read and replayed, and both runs use the same loaded content.
constexpr stv::Vec2 kScreen{1280, 720};

const GameContent& content() {
  // Loaded on the first call and kept until the program ends, so the reference stays valid for
  // both the played and the replayed run.
  static const GameContent c = load_game_content(std::filesystem::path(STV_SOURCE_DIR) / "content");
  return c;
}

void push_key(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // SDL returns 0 for an event dropped by a filter and a negative value for an error, so only
  // errors fail here. A fatal assertion leaves just this helper; the caller carries on.
  ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
}

// A left click at a screen point ((0, 0) at the bottom left), in the window's own coordinates.
void push_click(stv::Vec2 at) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    // SDL counts y down from the top, so the height is flipped: a point 680 up on the 720 high
    // screen becomes y = 40.
    e.button.y = static_cast<int>(kScreen.y - at.y);
    ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
  }
}

// The key that steers the walking character towards the target: turn while it faces away, then walk.
SDL_Keycode walk_key(const stv::SceneObject& walker, const stv::SceneObject& target) {
  const stv::Vec3 to = target.transform().position() - walker.transform().position();
  const stv::Vec3 f = walker.transform().forward();
  const float cross = f.z * to.x - f.x * to.z;
  const float along = f.x * to.x + f.z * to.z;
  // Sine of the angle between heading and target on the ground plane. Facing +z, a target 3 right
  // and 10 ahead gives about 0.29, over the 0.1 limit, so the answer is D; 1 right and 20 ahead
  // gives 0.05, so W. A target exactly behind has a cross of 0 and gets A.
  const float sine = cross / std::sqrt((to.x * to.x + to.z * to.z) * (f.x * f.x + f.z * f.z));
  return along > 0 && std::fabs(sine) < 0.1f ? SDLK_w : cross > 0 ? SDLK_d : SDLK_a;
}

TEST(PlayRecord, AWalkIntoTheHatchbackAndADriveReplayHeadlessToTheSameEnd) {
  test_support::TempFolder temp;
  const std::filesystem::path script = temp / "play.scn";
  desktop_player::PlayOptions options;
  options.lockstep = true;
  options.scene = "Gameplay";
  options.frames = 60 * 30;
  options.record = script;
  enum class Step { Walk, Enter, Drive, Done } step = Step::Walk;
  SDL_Keycode held = 0;
  long started = 0;
  bool jumped = false;
  options.on_frame = [&](session::GameSession& session, long frames) {
    stv::Engine& engine = session.engine();
    const GameController* game = engine.find_object_of_type<GameController>();
    switch (step) {
      case Step::Walk: {
        if (frames < 30) return;
        if (engine.find("EnterBtn")) {
          push_key(held, false);
          push_key(SDLK_e, true);
          push_key(SDLK_e, false);
          step = Step::Enter;
          return;
        }
        const SDL_Keycode want = walk_key(*engine.find("CharPlayer"), *engine.find("players0"));
        // Only changes are pushed, so a key stays down across frames and is released before the
        // next one goes down.
        if (want == held) return;
        if (held) push_key(held, false);
        push_key(want, true);
        held = want;
        return;
      }
      case Step::Enter: {
        // An advert before the switch waits for its close button.
        const auto& ads = engine.service<stv::AdScreen>().showing();
        if (!ads.empty() && ads.back().close) {
          const stv::ScreenRect close = stv::AdScreen::close_button(kScreen);
          push_click((close.min + close.max) * 0.5f);
        }
        if (!game || !game->inCar) return;
        step = Step::Drive;
        // Later steps are timed from here: entering at frame 400 means the jump at 460 and the
        // release of Up at 520, where the count restarts for the wait before quitting.
        started = frames;
        push_key(SDLK_UP, true);
        return;
      }
      case Step::Drive:
        if (!jumped && frames >= started + 60) {
          push_key(SDLK_j, true);
          push_key(SDLK_j, false);
          jumped = true;
        }
        if (frames < started + 120) return;
        push_key(SDLK_UP, false);
        step = Step::Done;
        started = frames;
        return;
      case Step::Done:
        if (frames > started + 30) engine.service<stv::Application>().quit();
        return;
    }
  };
  std::ostringstream err;
  ASSERT_EQ(desktop_player::play(content(), session::DeviceSettings{}, temp / "save", options, err), 0)
      << err.str();
  // A zero result alone would not show that the callback got through all its steps.
  ASSERT_EQ(step, Step::Done) << "the walk, the entry or the drive did not happen";

  std::ifstream in(script);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* expected : {"\nload Gameplay\n", "\nads close viewer\n", "/EnterBtn  # key E\n",
                               " key down up  # key Up\n", "/JumpBtn  # key J\n", "\nexpect state-hash "})
    EXPECT_NE(text.str().find(expected), std::string::npos) << expected << "\n" << text.str();
  std::ostringstream out;
  const scenario::ScriptResult r =
      scenario::run_script(script.string(), content(), scenario::RunOptions{}, out);
  EXPECT_EQ(r.status, scenario::ScriptResult::Status::Passed) << r.where << ": " << r.message << "\n"
                                                              << text.str();
}

}  // namespace
