// `stuntville play`: the game in a desktop window. Logic runs at the session's fixed frame time whatever
// the display does; each frame drawn shows the latest logic frame. Closing the window (or the game's own
// exit) quits the game as a player would, so the store is flushed.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/services/date_time.hpp"
#include "scenes/content.hpp"
#include "session/game_session.hpp"

namespace desktop_player {

struct PlayOptions {
  std::string scene;  // empty: the Splash scene, as the phone game starts
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool mute = false;
  std::optional<long> frames;                       // quit after this many logic frames
  std::optional<std::filesystem::path> screenshot;  // the last frame drawn, as PNG
  // Called after each frame drawn with the logic frames run so far: a test's hand on the running player
  // (window events it pushes are read before the next logic frame).
  std::function<void(session::GameSession&, long frames)> on_frame;
  // One logic frame per frame drawn, as fast as the machine goes, whatever the wall clock says: a test
  // that pushes input then sees it land on the same logic frame however loaded the machine is.
  bool lockstep = false;
  std::optional<std::filesystem::path> record;  // the session as a scenario script
  // The local date-time the game starts at, running with the game from there (for testing); none: the
  // machine's clock, as a phone's.
  std::optional<stv::DateTime> clock;
};

// Exit code: 0 after a clean quit, 2 when no window can be opened (no display) or a file cannot be
// written; `err` says why.
int play(const GameContent& content, const session::DeviceSettings& device,
         const std::filesystem::path& save_dir, const PlayOptions& options, std::ostream& err);

// "1280x720" -> {1280, 720}; nothing for any other form or a side outside [160, 16384].
std::optional<std::pair<int, int>> parse_window_size(const std::string& text);

}  // namespace desktop_player
