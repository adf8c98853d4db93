// `play --replay`: the viewer plays a recording in the window to the same end as `stuntville run` plays it
// headless, whatever its speed and however it is paused and stepped; a file it cannot replay is refused
// with its file, line and problem before any window opens. The viewer's shots in each camera go to
// shots/ in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop_player/replay.hpp"
#include "scenario/executor.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/state_hash.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

const GameContent& content() {
  static const GameContent c = load_game_content(fs::path(STV_SOURCE_DIR) / "content");
  return c;
}

// A session as the recorder writes one: the setup, the start, inputs at their frames, frames after them.
constexpr const char* kRecording = R"(seed 11
fps 60
network online
load Gameplay
at 20 key down w  # key W
at 90 key down d  # key D
at 130 key up d  # key D
at 200 key up w  # key W
at 210 key down up  # key Up
at 260 key up up  # key Up
frames 40
)";

std::string headless_hash(const std::string& text) {
  test_support::TempFolder temp;
  const scenario::ParseResult parsed = scenario::parse_script(text, "replay.scn");
  EXPECT_FALSE(parsed.error) << parsed.error->message;
  session::GameSession session(content(), temp / "save", session::DeviceSettings{});
  std::ostringstream out;
  scenario::Executor executor(session, out, false);
  for (const scenario::Line& line : parsed.script.lines) executor.run(line);
  return scenario::state_hash_text(scenario::state_hash(session.engine(), session.store()));
}

void write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

void push_key(SDL_Keycode key) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
  }
}

desktop_player::PlayOptions small_window() {
  desktop_player::PlayOptions play;
  play.width = 480;
  play.height = 270;
  play.mute = true;
  play.lockstep = true;
  return play;
}

TEST(PlayReplay, TheViewerEndsInTheHeadlessStateHashAtEverySpeedPausedAndStepped) {
  const std::string hash = headless_hash(kRecording);
  test_support::TempFolder temp;
  const fs::path file = temp / "replay.scn";
  write(file, std::string(kRecording) + "expect state-hash " + hash + "\n");
  constexpr long kFrames = 300;  // the frames the recording runs
  const struct {
    const char* name;
    double speed;
    bool pause_and_step;
    long least_drawn, most_drawn;  // frames drawn for the recording's frames
  } cases[] = {
      {"a quarter speed", 0.25, false, kFrames * 4 - 8, kFrames * 4 + 4},
      {"eight times", 8, false, kFrames / 8 - 2, kFrames / 8 + 2},
      {"paused, stepped and sped up by the keys", 1, true, 0, kFrames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_player::ReplayOptions replay{.file = file, .speed = c.speed, .hold_end = false};
    desktop_player::PlayOptions play = small_window();
    long drawn = 0, paused_at = -1, last = 0;
    bool stood_still = true;
    play.on_frame = [&](session::GameSession&, long frames) {
      ++drawn;
      if (!c.pause_and_step) return;
      if (drawn == 10) {
        push_key(SDLK_SPACE);  // read before the next frame drawn
      } else if (drawn == 11) {
        paused_at = frames;
      } else if (drawn > 12 && drawn < 20) {
        // Paused: no frame runs by itself.
        stood_still = stood_still && frames == paused_at;
      } else if (drawn >= 20 && drawn < 30) {
        push_key(SDLK_n);  // each step is one frame
      } else if (drawn == 40) {
        EXPECT_EQ(frames, last);
        EXPECT_EQ(frames, paused_at + 10);
        push_key(SDLK_x);
        push_key(SDLK_x);
        push_key(SDLK_SPACE);
      }
      last = frames;
    };
    std::ostringstream err;
    EXPECT_EQ(desktop_player::replay(content(), session::DeviceSettings{}, replay, play, err), 0)
        << err.str();
    if (c.pause_and_step) {
      EXPECT_TRUE(stood_still);
      EXPECT_GT(paused_at, 0);
    } else {
      EXPECT_GE(drawn, c.least_drawn);
      EXPECT_LE(drawn, c.most_drawn);
    }
  }

  // The check is a real one: a hash the replay does not reach fails it.
  write(file, std::string(kRecording) + "expect state-hash 0000000000000001\n");
  desktop_player::ReplayOptions replay{.file = file, .speed = 8, .hold_end = false};
  std::ostringstream err;
  EXPECT_EQ(desktop_player::replay(content(), session::DeviceSettings{}, replay, small_window(), err), 1);
  EXPECT_NE(err.str().find("replay.scn:12: "), std::string::npos) << err.str();
}

TEST(PlayReplay, AFileItCannotReplayIsRefusedWithItsLineBeforeAWindowOpens) {
  test_support::TempFolder temp;
  const struct {
    const char* name;
    const char* text;  // none: no file there
    const char* said;
  } cases[] = {
      {"an unknown command", "seed 1\nload Gameplay\nat 30 kye down w\n", "bad.scn:3:"},
      {"a frame number that is not one", "load Gameplay\nat -5 key down w\n", "bad.scn:2:"},
      {"a change to the content files", "content world.json /x = 1\nload Gameplay\n", "bad.scn:1: content:"},
      {"no file", nullptr, "bad.scn: cannot read the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = temp / "bad.scn";
    fs::remove(file);
    if (c.text) write(file, c.text);
    const fs::path said = temp / "said.txt";
    // No display at all: a window would fail with another message.
    const std::string command = "env -u DISPLAY '" + std::string(STV_PROGRAM) + "' play --mute --replay '" +
                                file.string() + "' 2>'" + said.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(said);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(c.said), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("display"), std::string::npos) << text.str();
  }
}

TEST(PlayReplay, ShotsInEachCamera) {
  test_support::TempFolder temp;
  const fs::path file = temp / "replay.scn";
  write(file, kRecording);
  const fs::path folder = fs::path(STV_BINARY_DIR) / "shots";
  fs::create_directories(folder);
  for (const auto& [camera, name] : {std::pair{desktop_player::ViewerCamera::Chase, "replay_chase"},
                                     std::pair{desktop_player::ViewerCamera::Free, "replay_free"},
                                     std::pair{desktop_player::ViewerCamera::Overhead, "replay_overhead"}}) {
    SCOPED_TRACE(name);
    desktop_player::ReplayOptions replay{.file = file, .speed = 8, .camera = camera, .hold_end = false};
    desktop_player::PlayOptions play = small_window();
    play.width = 1280;
    play.height = 720;
    play.screenshot = folder / (std::string(name) + ".png");
    std::ostringstream err;
    EXPECT_EQ(desktop_player::replay(content(), session::DeviceSettings{}, replay, play, err), 0)
        << err.str();
    EXPECT_TRUE(fs::exists(*play.screenshot));
  }
}

}  // namespace
