// Runs the lines of a script in one game state. A line that does not succeed throws ScriptFailure:
// a check that did not hold, or a line that cannot run (see script_failure.hpp).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/vehicles/vehicle_controller.hpp"
#include "scenario/invariant_watch.hpp"
#include "scenario/script.hpp"
#include "session/game_session.hpp"

namespace scenario {

// A limit on the wall time a script may run; checked before every frame. `now` reads seconds of wall time
// (a steady clock when empty).
struct WallLimit {
  double seconds = 0;  // 0: no limit
  std::function<double()> now;
  std::optional<double> since;  // when the script's time began (before its file was read); empty: at start

  double read_now() const;
};

// The frames `wait` runs for `seconds` of real time, in frames of `frame_time` seconds each.
long frames_for(double seconds, double frame_time);

// What a condition found: whether it holds, what it asked for and what it saw.
struct Verdict {
  bool holds;
  std::string expected;
  std::string seen;
};

// Thrown by a frame when the frame hook asks to stop (a viewer's window closed); not a std::exception, so
// that the handler for the game's own errors lets it through.
struct Stopped {};

class Executor {
 public:
  Executor(session::GameSession& session, std::ostream& out, bool trace, WallLimit limit = {});
  ~Executor();

  void run(const Line& line);
  Verdict evaluate(const Condition& condition);
  // Starts a new window for the event, log, sound, advert, address and intent checks.
  void mark();
  // The invariant watch that `watch invariants` started; null before.
  const InvariantWatch* watch() const { return watch_.get(); }
  // Called after every frame the script runs (a viewer draws it); returning false stops the script there
  // by throwing Stopped.
  void set_frame_hook(std::function<bool()> hook) { frame_hook_ = std::move(hook); }

 private:
  // Where each record stood at the last mark.
  struct Window {
    size_t events = 0, log = 0, sounds = 0, ads = 0, urls = 0, intents = 0;
    long long journal = 0;  // the last journal row before the window
  };

  stv::Engine& engine() { return session_.engine(); }
  // One frame, unless the script has run out of wall time; a broken invariant fails the line at once.
  void frame();
  void fail_on_violation() const;
  // Runs frames until `seconds` of real time have passed.
  void run_for(double seconds);

  void exec(const Seed& c);
  void exec(const Fps& c);
  void exec(const PlatformIs& c);
  void exec(const Memory& c);
  void exec(const Version& c);
  void exec(const PrefSet& c);
  void exec(const PrefDelete& c);
  void exec(const RemoteSet& c);
  void exec(const RemoteUnset& c);
  void exec(const RemoteFetch& c);
  void exec(const ConsentSet& c);
  void exec(const ContentEdit& c);
  void exec(const NoAds& c);
  void exec(const AdsFill& c);
  void exec(const AdsPolicyIs& c);
  void exec(const AdsViewer& c);
  void exec(const AdsClose& c);
  void exec(const AdsDelay& c);
  void exec(const NetworkIs& c);
  void exec(const ClockSet& c);
  void exec(const ClockAdvance& c);
  void exec(const Boot& c);
  void exec(const Load& c);
  void exec(const Restart& c);
  void exec(const Frames& c);
  void exec(const Wait& c);
  void exec(const WaitUntil& c);
  void exec(const PauseApp& c);
  void exec(const Say& c);
  void exec(const PrintField& c);
  void exec(const PrintObject& c);
  void exec(const Tap& c);
  void exec(const PointerEdge& c);
  void exec(const Call& c);
  void exec(const SetField& c);
  void exec(const Slide& c);
  void exec(const KeyEdge& c);
  void exec(const ScreenSize& c);
  void exec(const PointerAt& c);
  void exec(const Scroll& c);
  void exec(const AxisSet& c);
  void exec(const Tilt& c);
  void exec(const TriggerEvent& c);
  void exec(const Collide& c);
  void exec(const Drive& c);
  void exec(const DriveTo& c);
  void exec(const Teleport& c);
  void exec(const SetActive& c);
  void exec(const Mark& c);
  void exec(const WatchInvariants& c);
  void exec(const WatchAllow& c);
  void exec(const Expect& c);
  // The drive of drive-to; why it did not come off, or nothing when the vehicle rests at the target.
  std::optional<std::string> drive_to(const DriveTo& c);

  Verdict check(const SceneIs& c);
  Verdict check(const ActiveIs& c);
  Verdict check(const ExistsIs& c);
  Verdict check(const TextIs& c);
  Verdict check(const NumberIs& c);
  Verdict check(const ColorIs& c);
  Verdict check(const InteractableIs& c);
  Verdict check(const NearIs& c);
  Verdict check(const PrefIs& c);
  Verdict check(const PrefAbsent& c);
  Verdict check(const PrefTypeIs& c);
  Verdict check(const FieldIs& c);
  Verdict check(const TimescaleIs& c);
  Verdict check(const TimeHoldsAre& c);
  Verdict check(const RecordIs& c);
  Verdict check(const PayoutIs& c);
  // The journal's last row number so far (0 for none).
  long long journal_end() const;
  Verdict check(const EventsInOrder& c);
  Verdict check(const BannerIs& c);
  Verdict check(const PositionIs& c);
  Verdict check(const SpeedIs& c);
  Verdict check(const KinematicIs& c);
  Verdict check(const ConsentIs& c);
  Verdict check(const StateHashIs& c);
  // The log lines since the window began; a window longer than the log keeps cannot be checked.
  std::vector<const stv::LogLine*> log_window() const;

  session::GameSession& session_;
  std::ostream& out_;
  bool trace_;
  Window window_;
  WallLimit limit_;
  double started_ = 0;
  stv::DriveInputs drive_;        // what `drive` set last
  stv::Vec2 screen_{1920, 1080};  // what `screen` set last
  long frames_run_ = 0;           // since the script began, for `at`
  bool queue_only_ = false;       // an `at` line: inputs wait for the next frame instead of running one
  // The frame that delivers an input just queued, unless the line runs at a frame.
  void deliver_frame() {
    if (!queue_only_) frame();
  }
  std::unique_ptr<InvariantWatch> watch_;
  std::function<bool()> frame_hook_;
};

}  // namespace scenario
