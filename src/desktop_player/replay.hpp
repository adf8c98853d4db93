// `stuntville play --replay FILE.scn`: a recorded session (or any scenario script) played in the window,
// line by line as `stuntville run` plays it headless, so it ends in the same state. The viewer's keys set
// the speed (0.25x to 8x), pause and step it, and switch between the game's chase camera, a free camera
// and an overhead one; no other key or click reaches the game, whose inputs are the script's. The debug
// overlay (F1) shows the game as it plays; an edit made there changes the replay from that frame on.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "desktop_player/play.hpp"

namespace desktop_player {

// The viewer's camera: the game's own, one moved by the keys, or one looking down on the play.
enum class ViewerCamera { Chase, Free, Overhead };

// The speeds the viewer steps through, slowest first.
inline constexpr double kReplaySpeeds[] = {0.25, 0.5, 1, 2, 4, 8};

struct ReplayOptions {
  std::filesystem::path file;
  double speed = 1;  // one of kReplaySpeeds
  ViewerCamera camera = ViewerCamera::Chase;
  // After the last line the viewer shows the end until the window closes; without, it closes there.
  bool hold_end = true;
};

// The window's size, sound, screenshot, lockstep and on_frame come from `play` (on_frame after each frame
// drawn); its scene, record and clock are the script's own business and must be left empty. Exit code:
// 0 when the script ran to its end (or the window closed first), 1 when one of its checks failed, 2 when
// the file cannot be read or parsed (said before any window opens, with the file, line and problem), no
// window can be opened or a line cannot run.
// The viewer's keys, for the command's help.
std::string replay_help();

int replay(const GameContent& content, const session::DeviceSettings& device, const ReplayOptions& replay,
           const PlayOptions& play, std::ostream& err);

}  // namespace desktop_player
