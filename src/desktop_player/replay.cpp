/*
 * Plays a parsed script in a window, with a viewer on top that controls pace and camera. `replay`
 * reads the script first, then opens the window and builds a game session on a temporary save
 * folder, and hands the lines to the executor one by one. The executor's frame hook is where both
 * sides meet: after a logic frame it decides whether to draw, wait, step or stop. Drawing composes
 * the game's picture, lets `Viewer` change the view and add its caption, and polls the keys that
 * steer the next decision. The viewer therefore changes when logic frames run, not what the script
 * puts into them.
 */
#include "desktop_player/replay.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "desktop_player/picture.hpp"
#include "platform/desktop/debug_overlay.hpp"
#include "platform/desktop/event_pump.hpp"
#include "platform/desktop/gl_renderer.hpp"
#include "platform/desktop/sound_output.hpp"
#include "platform/desktop/window.hpp"
#include "platform/engine/echo.hpp"
#include "scenario/executor.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_file.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/temp_folder.hpp"

namespace desktop_player {

namespace {

constexpr int kChecksFailed = 1;
constexpr int kBadInput = 2;
constexpr float kOverheadHeight = 45;  // metres above the play
constexpr float kLookAhead = 8;        // metres from the game's view to what it follows
constexpr float kFreeMove = 0.5f;      // metres a frame drawn
constexpr float kFreeTurn = 1.5f;      // degrees a frame drawn

using Clock = std::chrono::steady_clock;

const char* camera_name(ViewerCamera c) {
  switch (c) {
    case ViewerCamera::Chase:
      return "chase";
    case ViewerCamera::Free:
      return "free";
    case ViewerCamera::Overhead:
      return "overhead";
  }
  return "";
}

// `%g` drops trailing zeros, so 0.25 reads "0.25x" and 8 reads "8x".
std::string speed_text(double speed) {
  char text[16];
  std::snprintf(text, sizeof text, "%gx", speed);
  return text;
}

// The viewer's own state: speed, pause, the step asked for, the camera and the free camera's place.
class Viewer {
 public:
  // The option is matched exactly against the table; a speed that is not in it leaves the index at
  // 2, which is 1x.
  explicit Viewer(const ReplayOptions& o) : camera_(o.camera) {
    for (size_t i = 0; i < std::size(kReplaySpeeds); ++i)
      if (kReplaySpeeds[i] == o.speed) speed_ = i;
  }

  double speed() const { return kReplaySpeeds[speed_]; }
  bool paused() const { return paused_; }
  bool quit() const { return quit_; }
  // Whether a step was asked for; asking once gives one frame.
  bool take_step() { return std::exchange(step_, false); }

  // A key of the viewer's; every other event is dropped, as the game's inputs are the script's.
  void take(const stv::DeviceEvent& e) {
    using Kind = stv::DeviceEvent::Kind;
    // Releases are handled before the early return below, otherwise a key let go would stay in
    // `held_` and the free camera would drift on.
    if (e.kind == Kind::KeyUp) held_.erase(e.name);
    if (e.kind != Kind::KeyDown) return;
    held_.insert(e.name);
    if (e.name == "Space") {
      paused_ = !paused_;
    } else if (e.name == "N") {
      // While running, N stores false, so no step is left waiting for the next pause.
      step_ = paused_;
    } else if (e.name == "Z") {
      if (speed_ > 0) --speed_;
    } else if (e.name == "X") {
      if (speed_ + 1 < std::size(kReplaySpeeds)) ++speed_;
    } else if (e.name == "C") {
      camera_ = camera_ == ViewerCamera::Chase  ? ViewerCamera::Free
                : camera_ == ViewerCamera::Free ? ViewerCamera::Overhead
                                                : ViewerCamera::Chase;
      // Forgetting the place makes the free camera start from the game's current view each time it
      // is chosen, not from where it was left.
      free_placed_ = false;
    } else if (e.name == "Escape") {
      quit_ = true;
    }
  }

  // Moves the game's view to the viewer's camera.
  void aim(stv::View3& view) {
    // The view direction is flattened to the ground to get a heading. A view pointing almost
    // straight up or down leaves a length near zero, which cannot be normalized, so world forward
    // stands in.
    const stv::Vec3 f = view.rotation * stv::Vec3::forward();
    stv::Vec3 flat{f.x, 0, f.z};
    flat = flat.magnitude() > 1e-3f ? flat.normalized() : stv::Vec3::forward();
    switch (camera_) {
      case ViewerCamera::Chase:
        return;
      case ViewerCamera::Overhead: {
        // The point lies 8 metres ahead of the game's view, and the camera goes 45 metres above
        // that view's own height. The heading serves as the up direction, since looking straight
        // down leaves world up unusable. The far clip is raised to at least 180 metres and is
        // never lowered.
        const stv::Vec3 below = view.position + flat * kLookAhead;
        view.position = {below.x, below.y + kOverheadHeight, below.z};
        view.rotation = stv::Quat::look_rotation({0, -1, 0}, flat);
        view.far_clip = std::max(view.far_clip, kOverheadHeight * 4);
        return;
      }
      case ViewerCamera::Free:
        // The first frame takes over the game's position and heading, then the keys own both.
        // `atan2(x, z)` gives 0 degrees for a view along +z and 90 along +x; the factor turns
        // radians into degrees.
        if (!free_placed_) {
          free_at_ = view.position;
          yaw_ = std::atan2(flat.x, flat.z) * 57.29578f;
          pitch_ = 10;
          free_placed_ = true;
        }
        move_free();
        view.position = free_at_;
        view.rotation = stv::Quat::euler(pitch_, yaw_, 0);
        return;
    }
  }

  // The small line at the bottom of the window: the state and the keys.
  void caption(stv::DrawList& list, long frame, bool ended) const {
    // Sizes are laid out for a window 1080 pixels high: at 720 the scale is 0.667 and the bar
    // about 23 pixels high. Below 540 the scale stays at 0.5 to keep the text from shrinking
    // further.
    const float s = std::max(0.5f, list.screen.y / 1080);
    stv::Item2& box = list.overlay.emplace_back();
    box.min = {0, 0};
    box.max = {list.screen.x, 34 * s};
    box.fill = {0, 0, 0, 0.6f};
    stv::Item2& text = list.overlay.emplace_back();
    text.min = {12 * s, 0};
    text.max = box.max;
    text.text = "Replay " + speed_text(speed()) +
                (ended     ? "  ended"
                 : paused_ ? "  paused"
                           : "") +
                "  frame " + std::to_string(frame) + "  camera: " + camera_name(camera_) +
                "   Space pause  N step  Z/X speed  C camera" +
                (camera_ == ViewerCamera::Free ? " (WASD QE)" : "") + "  F1 overlay  Esc quit";
    text.text_size = 22 * s;
    text.align = stv::Item2::Align::Left;
  }

 private:
  bool holds(const char* k) const { return held_.count(k) > 0; }

  // Runs once for each frame drawn, so the camera moves at the same rate at every replay speed and
  // also while paused. Opposite keys subtract to zero. W, S, A and D follow the camera's own axes,
  // while E and Q move along world height. Pitch stops at 89 degrees so that the view cannot tip
  // over the vertical.
  void move_free() {
    yaw_ += kFreeTurn * static_cast<float>(holds("Right") - holds("Left"));
    pitch_ = std::clamp(pitch_ + kFreeTurn * static_cast<float>(holds("Down") - holds("Up")), -89.f, 89.f);
    const stv::Quat r = stv::Quat::euler(pitch_, yaw_, 0);
    const stv::Vec3 ahead = r * stv::Vec3::forward(), side = r * stv::Vec3{1, 0, 0};
    free_at_ = free_at_ + ahead * (kFreeMove * static_cast<float>(holds("W") - holds("S"))) +
               side * (kFreeMove * static_cast<float>(holds("D") - holds("A"))) +
               stv::Vec3{0, kFreeMove * static_cast<float>(holds("E") - holds("Q")), 0};
  }

  size_t speed_ = 2;
  bool paused_ = false, step_ = false, quit_ = false;
  ViewerCamera camera_;
  std::set<std::string, std::less<>> held_;
  bool free_placed_ = false;
  stv::Vec3 free_at_;
  float yaw_ = 0, pitch_ = 0;
};

// The script, or why it cannot be replayed, as "FILE:LINE:COLUMN: problem".
std::optional<scenario::Script> read_replay(const std::filesystem::path& file, std::string& problem) {
  // Reading, parsing and the search for content edits all finish before the caller opens a window,
  // so an unsuitable script is refused before its first line runs.
  const std::string name = file.string();
  scenario::ScriptFile text = scenario::read_script_file(name);
  if (!text.text) {
    problem = stv::echoed(name, stv::kLineLimit) + ": " + text.problem;
    return std::nullopt;
  }
  scenario::ParseResult parsed = scenario::parse_script(*text.text, name);
  if (parsed.error) {
    problem = stv::echoed(name, stv::kLineLimit) + ":" + std::to_string(parsed.error->line) + ":" +
              std::to_string(parsed.error->column) + ": " + parsed.error->message;
    return std::nullopt;
  }
  for (const scenario::Line& line : parsed.script.lines)
    if (std::holds_alternative<scenario::ContentEdit>(line.command)) {
      problem = stv::echoed(name, stv::kLineLimit) + ":" + std::to_string(line.number) +
                ": content: a script that changes the content files replays with `stuntville run` only";
      return std::nullopt;
    }
  return std::move(parsed.script);
}

}  // namespace

std::string replay_help() {
  return "Replay keys (play --replay):\n"
         "  Space pause and go on, N one frame while paused, Z and X slower and faster (0.25x to 8x),\n"
         "  C the camera: chase, free (W A S D Q E move it, arrows turn it), overhead; F1 the debug\n"
         "  overlay, Esc quits.\n";
}

int replay(const GameContent& content, const session::DeviceSettings& device, const ReplayOptions& replay,
           const PlayOptions& play, std::ostream& err) {
  std::string problem;
  const std::optional<scenario::Script> script = read_replay(replay.file, problem);
  if (!script) {
    err << "stuntville: " << problem << "\n";
    return kBadInput;
  }
  // The session takes its settings when it is built, before a line runs, so the whole script is
  // searched for `NoAds` in advance.
  session::DeviceSettings shaped = device;
  for (const scenario::Line& line : script->lines)
    if (std::holds_alternative<scenario::NoAds>(line.command)) shaped.no_ads = true;

  const std::unique_ptr<stv::Window> window =
      stv::Window::open({.width = play.width, .height = play.height, .fullscreen = play.fullscreen}, problem);
  if (!window) {
    err << "stuntville: " << problem << ". The viewer needs a desktop to open its window; `stuntville run "
        << stv::echoed(replay.file.string()) << "` replays it headless instead.\n";
    return kBadInput;
  }
  // A fresh save folder, as `stuntville run` replays on: the recording sets every stored key itself.
  std::optional<scenario::TempFolder> temp;
  // These are filled inside the try block but declared outside it, to outlive it. Locals are
  // destroyed in reverse order: the session goes before the renderer and before the folder it
  // saves in, and the window goes last.
  std::unique_ptr<stv::GlRenderer> renderer;
  std::optional<session::GameSession> session;
  try {
    temp.emplace();
    renderer = std::make_unique<stv::GlRenderer>();
    session.emplace(content, temp->path(), shaped);
  } catch (const std::runtime_error& e) {
    err << "stuntville: " << e.what() << "\n";
    return kBadInput;
  }
  std::optional<stv::SoundOutput> sound;
  if (!play.mute) sound.emplace(err);

  Viewer viewer(replay);
  // Edits in the overlay go to the game directly: nothing records them.
  stv::DebugOverlay overlay({});
  stv::EventPump pump;
  // The filter holds a reference to the overlay, so the overlay must be declared before the pump
  // and outlive it.
  pump.set_filter([&overlay](const SDL_Event& e) { return overlay.take(e); });
  std::vector<stv::DeviceEvent> events;
  stv::DrawList list;
  stv::WorldView world;
  const Looks looks{content.look};
  const std::vector<std::string> no_notice;
  const auto tick =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(session->frame_time()));
  auto due = Clock::now();
  long frames = 0, drawn = 0;
  bool ended = false;

  // `aim` and `caption` edit the list that `compose` fills, so they must run between it and the
  // draw. The overlay is drawn last, on top of the picture.
  auto picture = [&](stv::Vec2 screen) {
    compose(list, world, screen, session->engine(), looks, no_notice);
    viewer.aim(list.view);
    viewer.caption(list, frames, ended);
    renderer->draw(list, screen);
    overlay.draw(session->engine());
  };
  // One frame drawn at the display's pace; false once the window closes or Esc is pressed.
  auto show = [&] {
    events.clear();
    if (!pump.poll(*window, events)) return false;
    for (const stv::DeviceEvent& e : events) viewer.take(e);
    if (viewer.quit()) return false;
    picture(window->drawable_size());
    window->swap();
    if (sound) sound->feed(session->engine());
    ++drawn;
    if (play.on_frame) play.on_frame(*session, frames);
    // Each drawn frame moves the deadline on by one tick, which evens out small delays. When more
    // than five ticks behind, the deadline restarts from now, so a long stall is not followed by a
    // burst of unpaced frames. Lockstep skips the wait.
    if (!play.lockstep) {
      due += tick;
      if (Clock::now() > due + tick * 5) due = Clock::now();
      std::this_thread::sleep_until(due);
    }
    return !viewer.quit();
  };
  // Logic frames owed to the replay: each frame drawn adds the speed, each logic frame takes one.
  double owed = 1;
  scenario::Executor executor(*session, err, false);
  // At 4x one drawing raises the debt from 0 to 4, and the next three logic frames leave 3, 2 and
  // 1 without drawing; the fourth reaches 0 and draws again. At 0.25x four drawings are needed to
  // get from 0 to 1, so each logic frame stays on screen for four.
  executor.set_frame_hook([&] {
    ++frames;
    owed -= 1;
    while (owed < 1) {
      if (viewer.paused()) {
        if (viewer.take_step()) return true;
        // A step returns before this and leaves the next frame's debt at -1. Resetting it here
        // means that play resumes at the chosen speed without first paying that off.
        owed = 0;
      }
      if (!show()) return false;
      if (!viewer.paused()) owed += viewer.speed();
    }
    return true;
  });

  int status = 0;
  bool closed = false;
  // The first failure ends the script, as later lines would build on a state that was not reached.
  // `Stopped` leaves the status at 0.
  for (const scenario::Line& line : script->lines) {
    try {
      executor.run(line);
    } catch (const scenario::Stopped&) {
      closed = true;
      break;
    } catch (const scenario::ScriptFailure& f) {
      err << "stuntville: " << stv::echoed(replay.file.string(), stv::kLineLimit) << ":" << line.number
          << ": " << f.what() << "\n";
      status = f.kind == scenario::ScriptFailure::Kind::Check ? kChecksFailed : kBadInput;
      break;
    }
  }
  ended = true;
  // A failed script is held on screen too, since only `Stopped` sets `closed`. No further script
  // line runs here, but the camera and overlay still respond.
  if (!closed && replay.hold_end)
    while (show()) {
    }
  // The picture is drawn afresh and read before any swap, because the back buffer's content is
  // undefined after one. A failed write raises status 0 or 1 to 2.
  if (play.screenshot) {
    picture(window->drawable_size());
    if (!stv::write_png(renderer->read_pixels(window->drawable_size()), *play.screenshot, problem)) {
      err << "stuntville: " << problem << "\n";
      status = std::max(status, kBadInput);
    }
  }
  session->quit();
  return status;
}

}  // namespace desktop_player
