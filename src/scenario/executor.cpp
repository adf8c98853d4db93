/*
 * Carries out script lines one at a time against a game session. Each line is first held until its
 * frame if it names one, then sent to the exec overload for its command type. Commands that let
 * game time pass do so through one frame routine, which enforces the wall limit, steps the
 * session, counts the frame, looks for broken invariants and calls the hook. Failures leave as
 * exceptions, and errors thrown by the game are turned into script failures. Records are judged
 * against a window of positions that is taken at a mark and reset by a restart.
 */
#include "scenario/executor.hpp"

#include <chrono>
#include <cstdio>

#include "platform/audio/audio_plays.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/os_bridge.hpp"
#include "scenario/members.hpp"
#include "scenario/names.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/script_lexer.hpp"
#include "session/interruption.hpp"

namespace scenario {

double WallLimit::read_now() const {
  if (now) return now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Executor::Executor(session::GameSession& session, std::ostream& out, bool trace, WallLimit limit)
    : session_(session), out_(out), trace_(trace), limit_(std::move(limit)) {
  // A start time given by the caller makes work done before this constructor count against the
  // limit. It must come from the same clock as read_now, since the two are subtracted.
  started_ = limit_.since ? *limit_.since : limit_.read_now();
}

void Executor::frame() {
  // Tested before the step, so no further frame starts once the limit is passed. A frame already
  // running is not cut short.
  if (limit_.seconds > 0 && limit_.read_now() - started_ > limit_.seconds) {
    char where[96];
    std::snprintf(where, sizeof where, " (stopped at frame %ld, %.2fs of game time)",
                  engine().time().frame_count, engine().time().time);
    check_failed("the script ran longer than the timeout of " + format_seconds(limit_.seconds) +
                 " of wall time" + where);
  }
  session_.frame();
  // Counted before the checks that may throw, so the count includes a frame that broke an
  // invariant. The hook comes last and is not called for such a frame.
  ++frames_run_;
  fail_on_violation();
  if (frame_hook_ && !frame_hook_()) throw Stopped{};
}

Executor::~Executor() = default;

void Executor::run(const Line& line) {
  if (trace_) {
    char when[64];
    std::snprintf(when, sizeof when, "[frame %ld, %.2fs] ", engine().time().frame_count,
                  engine().time().time);
    // Flushed: a trace is watched as it runs.
    out_ << when << line.text << std::endl;
  }
  try {
    // With 40 frames run, a line at frame 100 first runs 60 more. With 100 run it executes at
    // once, and with 101 it fails, as frames cannot be taken back.
    if (line.at_frame) {
      if (frames_run_ > *line.at_frame)
        cannot_run("frame " + std::to_string(*line.at_frame) + " has passed: " + std::to_string(frames_run_) +
                   " frames have run");
      while (frames_run_ < *line.at_frame) frame();
    }
    // Set only after the waiting frames. Inputs from several lines at the same frame then queue up
    // and reach the game together in the next one.
    queue_only_ = line.at_frame.has_value();
    std::visit([this](const auto& command) { exec(command); }, line.command);
    queue_only_ = false;
    // A restart breaks the relaunch invariant without a frame.
    fail_on_violation();
  } catch (const ScriptFailure&) {
    // This and the next two handlers pass their exceptions on unchanged. They must stand before
    // the general ones, which would report them as errors of the game.
    throw;
  } catch (const session::Interrupted&) {
    throw;
  } catch (const Stopped&) {
    throw;
  } catch (const std::exception& e) {
    // Game code that throws must not take the runner down with it.
    cannot_run(std::string("the game threw an exception: ") + e.what());
  } catch (...) {
    cannot_run("the game threw an exception");
  }
}

void Executor::mark() {
  stv::Engine& e = engine();
  window_.events = e.service<stv::SimulatedAnalytics>().events().size();
  // The log position is the total written rather than the number of lines held, since the log may
  // drop old ones.
  window_.log = e.log().written();
  window_.sounds = e.service<stv::AudioPlays>().all().size();
  window_.ads = e.service<stv::ShownAds>().all().size();
  window_.urls = e.service<stv::Application>().opened_urls().size();
  window_.intents = e.service<stv::SimulatedOsBridge>().started_intents().size();
  window_.journal = journal_end();
}

long long Executor::journal_end() const {
  const auto& rows = session_.store().journal();
  return rows.empty() ? 0 : rows.back().seq;
}

void Executor::fail_on_violation() const {
  if (watch_ && watch_->violation()) check_failed(describe(*watch_->violation()));
}

// Rounds up to whole frames: 0.05 s in frames of 0.02 s gives 3. The small margin keeps a rounding
// error in the sum from adding a frame when the time divides evenly. The frame time must be above
// zero or the loop would not end; zero seconds gives no frames.
long frames_for(double seconds, double frame_time) {
  long n = 0;
  for (double t = 0; t + 1e-9 < seconds; t += frame_time) ++n;
  return n;
}

void Executor::run_for(double seconds) {
  for (long n = frames_for(seconds, session_.frame_time()); n > 0; --n) frame();
}

// ---------------------------------------------------------------- flow

void Executor::exec(const Boot&) {
  session_.boot();
}
void Executor::exec(const Load& c) {
  session_.load(c.scene);
}

void Executor::exec(const Restart&) {
  // Comes first, because the lines below describe the restarted game. The frame count, the screen
  // size and the invariant watch carry on across it.
  session_.restart();
  window_ = {};  // the new game state's records start empty; the saved journal goes on
  window_.journal = journal_end();
  // Back to neutral, so a later drive line that names only some inputs does not bring back values
  // from before the restart.
  drive_ = {};
}

void Executor::exec(const Frames& c) {
  for (int i = 0; i < c.count; ++i) frame();
}

void Executor::exec(const Wait& c) {
  run_for(c.seconds);
}

void Executor::exec(const WaitUntil& c) {
  const double dt = session_.frame_time();
  double elapsed = 0;
  while (true) {
    // Runs before the first look, so even a condition that already holds costs one frame. It also
    // stands outside the try: a timeout or a broken invariant ends the wait at once and is not
    // retried.
    frame();
    elapsed += dt;
    std::string why;
    try {
      Verdict v = evaluate(c.condition);
      if (v.holds) return;
      why = "expected " + v.expected + ", saw " + v.seen;
    } catch (const ScriptFailure& f) {
      // A name that does not resolve yet may resolve after a scene change.
      why = f.what();
    }
    // Tested after the condition, so the last frame still counts. With frames of 0.02 s and a
    // limit of 0.1 s the condition is tried five times.
    if (elapsed + 1e-9 >= c.max_seconds)
      check_failed("not met within " + format_seconds(c.max_seconds) + ": " + why);
  }
}

void Executor::exec(const PauseApp& c) {
  engine().service<stv::Application>().set_in_background(c.paused);
}

void Executor::exec(const Say& c) {
  out_ << c.text << "\n";
}

void Executor::exec(const PrintField& c) {
  FieldAccess f = resolve_field(engine(), c.field);
  out_ << f.name << " = " << stv::to_display(f.get()) << "\n";
}

void Executor::exec(const PrintObject& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  std::string state = o.active_in_hierarchy() ? "active"
                      : o.active_self()       ? "inactive (a parent is inactive)"
                                              : "inactive";
  const stv::Vec3 p = o.transform().position();
  char where[96];
  std::snprintf(where, sizeof where, "position (%g, %g, %g)", p.x, p.y, p.z);
  out_ << o.path() << ": " << state << ", tag \"" << o.tag() << "\", layer " << o.layer() << ", " << where
       << "\n";
  for (stv::Component* comp : o.get_components<stv::Component>()) {
    out_ << "  " << type_name(*comp) << (comp->enabled() ? "" : " (disabled)");
    std::string sep = ": ";
    // Walks from the component's own type up through its bases, so inherited fields come after its
    // own.
    for (const stv::TypeInfo* t = comp->type(); t; t = t->base)
      for (const stv::FieldInfo& f : t->fields) {
        out_ << sep << f.name << "=" << stv::to_display(f.get(*comp));
        sep = ", ";
      }
    out_ << "\n";
  }
}

void Executor::exec(const Mark&) {
  mark();
}

void Executor::exec(const WatchInvariants&) {
  // A repeated line keeps the running watch, and with it the errors already allowed.
  if (!watch_) watch_ = std::make_unique<InvariantWatch>(session_);
}

void Executor::exec(const WatchAllow& c) {
  if (!watch_) cannot_run("watch allow comes after watch invariants");
  watch_->allow_error(c.text);
}

void Executor::exec(const Expect& c) {
  Verdict v = evaluate(c.condition);
  // Judged once, with no frame run. Unlike in a wait, a name that does not resolve fails the line
  // immediately.
  if (!v.holds) check_failed("expected " + v.expected + ", saw " + v.seen);
}

Verdict Executor::evaluate(const Condition& condition) {
  // The overload is chosen by the condition's type, so a new kind of condition needs its own check
  // before this compiles.
  return std::visit([this](const auto& c) { return check(c); }, condition);
}

}  // namespace scenario
