/*
 * Runs the game in a window from opening to quitting. Setup goes in order: window, renderer and
 * session, clock, key bindings, optional recorder, first scene, then controls, sound and debug
 * overlay. Each pass of the main loop polls events into the controls, runs the logic frames that
 * are due, feeds the sound and, if a logic frame ran, draws the result. Input and the overlay's
 * changes both go through PlayerControls, which records them when a recorder is present. Recorder
 * and session are closed after the loop, once a requested screenshot has been taken.
 */
#include "desktop_player/play.hpp"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop_player/picture.hpp"
#include "desktop_player/player_controls.hpp"
#include "desktop_player/session_recorder.hpp"
#include "platform/desktop/debug_overlay.hpp"
#include "platform/desktop/event_pump.hpp"
#include "platform/desktop/gl_renderer.hpp"
#include "platform/desktop/sound_output.hpp"
#include "platform/desktop/window.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/world_view.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/clock.hpp"

namespace desktop_player {

namespace {

constexpr int kBadInput = 2;
// Logic frames run back to back at most after a stall; older ones are given up rather than raced through.
constexpr int kMostCatchUp = 5;

using Clock = std::chrono::steady_clock;

// How long the player's own notices (a keys.json it could not use) stay over the game.
constexpr long kNoticeFrames = 60 * 12;

}  // namespace

std::optional<std::pair<int, int>> parse_window_size(const std::string& text) {
  const size_t x = text.find('x');
  // Both sides must have text, which rules out "x720" and "1280x". A second x, as in "1x2x3",
  // lands in the height and fails the digit test.
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return std::nullopt;
  auto side = [](const std::string& digits) -> std::optional<int> {
    // Five digits are enough for the upper limit of 16384 and keep stoi from overflowing; signs
    // and spaces are refused too.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int v = std::stoi(digits);
    if (v < 160 || v > 16384) return std::nullopt;
    return v;
  };
  const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

int play(const GameContent& content, const session::DeviceSettings& device,
         const std::filesystem::path& save_dir, const PlayOptions& options, std::ostream& err) {
  std::string problem;
  // Opened before the renderer is built, since GL calls need a context, and declared before it, so
  // that it is destroyed after it.
  const std::unique_ptr<stv::Window> window = stv::Window::open(
      {.width = options.width, .height = options.height, .fullscreen = options.fullscreen}, problem);
  if (!window) {
    err << "stuntville: " << problem << ". The player needs a desktop to open its window; `./run tour` plays "
        << "the game headless instead.\n";
    return kBadInput;
  }
  std::unique_ptr<stv::GlRenderer> renderer;
  std::optional<session::GameSession> session;
  try {
    renderer = std::make_unique<stv::GlRenderer>();
    session.emplace(content, save_dir, device);
  } catch (const std::runtime_error& e) {
    err << "stuntville: " << e.what() << "\n";
    return kBadInput;
  }
  // A person closes full-screen adverts with their close button, as on a phone.
  session->engine().service<stv::AdsPolicy>().set_viewer_closes(true);
  // The clock is chosen before the first scene loads, so that scene already starts at the
  // requested time.
  if (options.clock)
    session->engine().service<stv::SimulatedClock>().set(*options.clock);
  else
    session->engine().service<stv::SimulatedClock>().use_system_time();
  std::vector<std::string> problems;
  KeyBindings bindings = KeyBindings::load(save_dir, problems);
  for (const std::string& p : problems) err << "stuntville: " << p << "\n";
  // Said on screen too: a player who started the game from a menu sees no terminal.
  std::vector<std::string> notice;
  if (!problems.empty()) {
    notice.push_back("The keys file could not be used as it is; what it gets wrong keeps the default keys:");
    notice.insert(notice.end(), problems.begin(), problems.end());
  }
  std::optional<SessionRecorder> recorder;
  if (options.record) try {
      // Attached before the scene is booted or loaded. A recording that cannot be started ends the
      // run here, before play begins.
      recorder.emplace(*session, *options.record, options.scene);
    } catch (const std::runtime_error& e) {
      err << "stuntville: " << e.what() << "\n";
      return kBadInput;
    }
  if (options.scene.empty())
    session->boot();
  else
    session->load(options.scene);
  // Takes over the bindings, which are empty or unspecified here afterwards, and keeps a pointer
  // into recorder, which therefore must not be reset or replaced while the controls are in use.
  PlayerControls controls(session->engine(), std::move(bindings), recorder ? &*recorder : nullptr);

  // Muted, the player opens no audio device at all (nor says it has none).
  std::optional<stv::SoundOutput> sound;
  if (!options.mute) sound.emplace(err);

  // The overlay's changes to the outside world are player inputs like any other.
  stv::DebugOverlay overlay({.set_network = [&](bool online) { controls.send(NetworkInput{online}); },
                             .set_clock = [&](const stv::DateTime& at) { controls.send(ClockInput{at}); },
                             .set_field =
                                 [&](stv::Component& c, const std::string& field, const stv::Value& value) {
                                   controls.send(FieldInput{c, field, value});
                                 },
                             .set_active =
                                 [&](stv::SceneObject& o, bool active) {
                                   controls.send(ActiveInput{o, active});
                                 },
                             .place =
                                 [&](stv::SceneObject& o, stv::Vec3 position, float yaw) {
                                   controls.send(PlaceInput{o, position, yaw});
                                 }});
  stv::EventPump pump;
  pump.set_filter([&overlay](const SDL_Event& e) { return overlay.take(e); });
  std::vector<stv::DeviceEvent> events;
  stv::DrawList list;
  stv::WorldView world;
  const Looks looks{content.look};
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(session->frame_time()));
  auto due = Clock::now();
  long frames = 0;
  // Tested inside the catch-up loop as well, so several frames run in one pass do not overshoot
  // options.frames.
  auto finished = [&] {
    return session->engine().service<stv::Application>().quit_requested() ||
           (options.frames && frames >= *options.frames);
  };
  bool open = true;
  while (open && !finished()) {
    events.clear();
    open = pump.poll(*window, events);
    const stv::Vec2 screen = window->drawable_size();
    for (const stv::DeviceEvent& e : events) controls.handle(e, screen);
    int ran = 0;
    // Lockstep runs one frame per pass and ignores the clock. Otherwise frames run until due lies
    // in the future: with a 20 ms step and due 50 ms past, three run and due ends 10 ms ahead.
    while (open && (options.lockstep ? ran == 0 : Clock::now() >= due) && ran < kMostCatchUp && !finished()) {
      // Must come before the session's frame: it sends the pending pointer move and stick changes,
      // which this logic frame then sees.
      controls.frame();
      session->frame();
      ++frames;
      ++ran;
      due += step;
    }
    // A backlog of less than five steps is carried into the next pass; a longer one is dropped.
    // After a one-second stall at 20 ms a step, five frames run and the rest are skipped.
    if (Clock::now() >= due + step * kMostCatchUp) due = Clock::now();
    if (sound) sound->feed(session->engine());
    // No logic frame ran, so the picture would be the same; sleep until the next one is due and
    // then read events again.
    if (ran == 0) {
      std::this_thread::sleep_until(due);
      continue;
    }
    // Counted in logic frames, so the notice goes after 720 of them however many were drawn.
    if (frames >= kNoticeFrames) notice.clear();
    compose(list, world, screen, session->engine(), looks, notice);
    renderer->draw(list, screen);
    // Drawn after the game's picture and before the swap, so it lies on top in the same frame.
    overlay.draw(session->engine());
    window->swap();
    if (options.on_frame) options.on_frame(*session, frames);
  }

  int status = 0;
  if (options.screenshot) {
    // The picture is drawn again because a swap leaves the back buffer's contents undefined; the
    // pixels are read before another swap.
    const stv::Vec2 size = window->drawable_size();
    compose(list, world, size, session->engine(), looks, notice);
    renderer->draw(list, size);
    overlay.draw(session->engine());
    if (!stv::write_png(renderer->read_pixels(size), *options.screenshot, problem)) {
      err << "stuntville: " << problem << "\n";
      // A failed screenshot changes the exit code without returning, so the recording and the
      // session are still closed below.
      status = kBadInput;
    }
  }
  // Finished while the session it was built on is still running, before quit shuts the game down.
  if (recorder) recorder->finish();
  session->quit();
  return status;
}

}  // namespace desktop_player
