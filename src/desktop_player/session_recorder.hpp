// Writes a play session as a scenario script that `stuntville run` replays headless: first what shapes
// the game (seed, frame rate, platform, device, network, advert policy, the clock, every stored key),
// then every input of the player at the frame it reached the game (`at FRAME ...`), and at the end the
// state it came to as `expect` lines (scene, coins, gems, NOS, jumps, levels, and the state hash).
// Lines are written as they happen, so a session that ends badly still leaves its inputs behind.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "desktop_player/player_input.hpp"

namespace session {
class GameSession;
}

namespace desktop_player {

class SessionRecorder {
 public:
  // Call before the session's game starts: writes the setup and the line that starts the game (`boot`,
  // or `load START_SCENE`). From now on the game's clock runs with its frames, from the date-time it
  // shows now, as a replay's does. Throws std::runtime_error naming the file when it cannot be written.
  SessionRecorder(session::GameSession& session, std::filesystem::path file,
                  std::string_view start_scene = "");
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // An input that reaches the game in the next frame.
  void record(const PlayerInput& input);
  // A frame is about to run.
  void frame() { ++frames_; }
  // The frames that ran up to the end, and the end state; the session must still be alive. Once.
  void finish();

  long frames() const { return frames_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  void line(const std::string& text);

  session::GameSession& session_;
  std::filesystem::path file_;
  std::ofstream out_;
  stv::Vec2 screen_{1920, 1080};  // the screen size the script's point lines use now
  long frames_ = 0;
  long last_input_frame_ = 0;
  bool finished_ = false;
};

}  // namespace desktop_player
