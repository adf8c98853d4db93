/*
 * Drives engines by hand with chosen frame lengths and checks how game time, fixed steps, delayed
 * invocations and routines respond. The tests built on tables make a new engine for each row, so
 * neither time nor scale carries over from one row to the next. Invocations are observed through
 * Recorder, which counts and journals its ticks, and routines through Host, whose routines append
 * to a list that the tests compare in order. Invocations follow scaled game time, while routines
 * can also wait for real time, a frame, a fixed step or a condition.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

using stv::Routine;
using stv::SceneObject;

namespace {

class Timing : public EngineTest {
 protected:
  // Runs frames of `dt` real seconds until `seconds` of real time have passed.
  void run_real(double seconds, float dt = 0.1f) {
    // The small margin absorbs rounding in the sum, so a total that lands just under `seconds`
    // does not add a frame. With the default dt, run_real(0.6) runs six frames.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.frame(dt);
  }
};

TEST_F(Timing, FixedStepsPerFrame) {
  struct Case {
    float dt;
    float scale;
    int frames;
    long steps;
  };
  // A step is 0.02 s of game time: ten frames of 0.01 s give 5 steps, and a hundred frames of 0.02
  // s at scale 0.1 give 0.2 s and 10 steps. The steps in one frame are limited: 0.2 s spread over
  // four frames gives all 10, but a single frame of 0.2 s gives 8, the same as one of 1 s.
  const Case cases[] = {
      {0.02f, 1.0f, 10, 10},     {0.01f, 1.0f, 10, 5},   {0.05f, 1.0f, 4, 10}, {0.2f, 1.0f, 1, 8},
      {1.0f / 60, 1.0f, 60, 50}, {0.02f, 0.1f, 100, 10}, {0.1f, 0.0f, 50, 0},  {1.0f, 1.0f, 1, 8},
  };
  for (const Case& c : cases) {
    stv::Engine e;
    e.set_time_scale(c.scale);
    for (int i = 0; i < c.frames; ++i) e.frame(c.dt);
    EXPECT_EQ(e.time().fixed_step_count, c.steps) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(Timing, DeltaTimeIsScaledAndFixedInsideSteps) {
  struct Probe : stv::Component {
    // The -1 cannot come from a real frame, so a hook that never ran fails the checks.
    float fixed_dt = -1, frame_dt = -1;
    void fixed_update() override { fixed_dt = engine().time().delta_time; }
    void update() override { frame_dt = engine().time().delta_time; }
  };
  auto& p = engine.create_object("p").add_component<Probe>();
  engine.set_time_scale(0.5f);
  frames(3, 0.1f);
  // The scale changes how much game time a frame adds, not the length of a step: a real 0.1 s at
  // scale 0.5 reads as 0.05 in update(), while fixed_update() still reads 0.02.
  EXPECT_FLOAT_EQ(p.fixed_dt, 0.02f);
  EXPECT_FLOAT_EQ(p.frame_dt, 0.05f);
  EXPECT_NEAR(engine.time().time, 0.15, 1e-6);
  EXPECT_NEAR(engine.time().unscaled_time, 0.3, 1e-6);
  // Even the unscaled delta is cut, so a long stall reaches the game as one frame of at most
  // kMaxFrameTime.
  frames(1, 5.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaled_delta_time, stv::Time::kMaxFrameTime);
}

TEST_F(Timing, InvocationsFollowGameTime) {
  struct Case {
    float scale;
    double real_seconds;
    int ticks;
  };
  // Invoke after 1 s of game time; frames of 0.1 s real.
  const Case cases[] = {{1.0f, 0.85, 0}, {1.0f, 1.05, 1}, {0.1f, 5.0, 0}, {0.1f, 10.05, 1}, {0.0f, 30.0, 0}};
  for (const Case& c : cases) {
    stv::Engine e;
    auto& r = e.create_object("r").add_component<Recorder>();
    e.set_time_scale(c.scale);
    r.invoke(&Recorder::Tick, 1.0);
    // The durations in the first two rows fall between frames, so rounding cannot change the
    // result: 0.85 runs nine frames to 0.9 s, short of the 1 s delay, and 1.05 runs eleven to 1.1
    // s.
    for (double t = 0; t < c.real_seconds - 1e-9; t += 0.1) e.frame(0.1f);
    EXPECT_EQ(r.ticks, c.ticks) << "scale " << c.scale << " after " << c.real_seconds;
  }
}

TEST_F(Timing, InvocationsRunWhileInactiveButNotAfterDestruction) {
  SceneObject& a = engine.create_object("a");
  Recorder& r = recorder(a);
  r.invoke(&Recorder::Tick, 0.5);
  a.set_active(false);
  run_real(0.6);
  EXPECT_EQ(r.ticks, 1);
  r.invoke(&Recorder::Tick, 0.5);
  engine.destroy(a);
  run_real(1.0);
  // Asks the engine and not r, whose object is destroyed by now. The invocation scheduled just
  // before must be gone, not left waiting.
  EXPECT_EQ(engine.pending_invocations(), 0u);
}

TEST_F(Timing, RepeatingCancelAndIsInvoking) {
  Recorder& r = recorder(engine.create_object("a"));
  r.invoke_repeating(&Recorder::Tick, 0.25, 0.5);
  EXPECT_TRUE(r.is_invoking(&Recorder::Tick));
  EXPECT_FALSE(r.is_invoking(&Recorder::Tock));
  run_real(1.3);  // fires at 0.25, 0.75, 1.25
  EXPECT_EQ(r.ticks, 3);
  r.cancel_invoke(&Recorder::Tick);
  // Without an argument this asks about every operation of the component, not just Tick.
  EXPECT_FALSE(r.is_invoking());
  run_real(2.0);
  EXPECT_EQ(r.ticks, 3);
}

// The typed form and the name form name the same invocation, including an operation a base declares.
TEST_F(Timing, TypedAndNamedFormsMeetInTheRegistry) {
  struct Special : Recorder {
    int bonks = 0;
    void Bonk() { ++bonks; }
    static void describe(stv::TypeBuilder<Special>& t) { t.op("Bonk", &Special::Bonk); }
  };
  // Naming Recorder as the base lets lookups on Special find Tick, which only Recorder registers.
  stv::registry().add<Special, Recorder>("Special");
  Special& s = engine.create_object("s").add_component<Special>();

  s.invoke(&Special::Tick, 0.1);  // declared by the base: &Special::Tick is a Recorder member
  s.invoke("Bonk", 0.1);
  // Each check uses the form that did not schedule the invocation, so it passes only if both forms
  // lead to the same operation.
  EXPECT_TRUE(s.is_invoking("Tick"));
  EXPECT_TRUE(s.is_invoking(&Special::Bonk));
  s.cancel_invoke("Tick");
  EXPECT_FALSE(s.is_invoking(&Recorder::Tick));
  s.invoke_repeating(&Special::Tick, 0.1, 0.1);
  // Bonk was scheduled by name and is cancelled by pointer before any frame runs, so its count
  // must stay 0.
  s.cancel_invoke(&Special::Bonk);
  EXPECT_FALSE(s.is_invoking("Bonk"));
  run_real(0.3);  // fires at 0.1, 0.2, 0.3
  EXPECT_EQ(s.ticks, 3);
  EXPECT_EQ(s.bonks, 0);
}

TEST_F(Timing, UnknownOperationIsLoggedNotScheduled) {
  Recorder& r = recorder(engine.create_object("a"));
  r.invoke("NoSuchOp", 0.1);
  EXPECT_FALSE(r.is_invoking());
  EXPECT_EQ(engine.log().count("NoSuchOp"), 1);
  // A member function that was never registered as an operation.
  r.invoke(&Recorder::Tock, 0.1);
  r.invoke_repeating(&Recorder::Tock, 0.1, 0.1);
  EXPECT_FALSE(r.is_invoking());
  EXPECT_EQ(engine.log().count("a member function of Recorder that is not a registered operation"), 2);
  r.cancel_invoke(&Recorder::Tock);  // nothing to cancel, nothing logged
  // One line for the unknown name and one for each of the two attempts to schedule Tock; the
  // cancel adds none.
  EXPECT_EQ(engine.log().lines().size(), 3u);
}

// A repeat with no period would come due again within the same walk, without end.
TEST_F(Timing, RepeatWithoutAPeriodIsLoggedNotScheduled) {
  Recorder& r = recorder(engine.create_object("a"));
  r.invoke_repeating(&Recorder::Tick, 0.1, 0.0);
  // The whole call is refused: the delay of 0.1 was valid, but not even a first run takes place.
  EXPECT_FALSE(r.is_invoking());
  EXPECT_EQ(engine.log().count("the period of Tick must be above zero"), 1);
  run_real(0.5);
  EXPECT_EQ(r.ticks, 0);
}

TEST_F(Timing, InvocationsRunInDueThenSchedulingOrder) {
  Recorder& a = recorder(engine.create_object("a"));
  Recorder& b = recorder(engine.create_object("b"));
  Recorder& c = recorder(engine.create_object("c"));
  engine.frame(0.0f);
  // The opening frame lets the recorders start, and its journal lines are dropped here.
  journal.take();
  c.invoke(&Recorder::Tick, 0.2);
  b.invoke(&Recorder::Tick, 0.1);
  a.invoke(&Recorder::Tick, 0.1);
  // One frame passes both due times. b comes before a because it was scheduled first, although a
  // was created first, and c comes last because it is due last, although it was scheduled first.
  engine.frame(0.3f);
  std::vector<std::string> ticks;
  for (auto& l : journal.take())
    if (l.ends_with("Tick")) ticks.push_back(l);
  EXPECT_EQ(ticks, (std::vector<std::string>{"b.Tick", "a.Tick", "c.Tick"}));
}

// A routine host whose routines write into a log of steps.
struct Host : stv::Component {
  std::vector<std::string> steps;
  Routine wait_seconds(double t) {
    steps.push_back("begin");
    co_await stv::seconds(t);
    steps.push_back("end");
  }
  Routine wait_real(double t) {
    co_await stv::realtime_seconds(t);
    steps.push_back("real");
  }
  Routine every_frame(int n) {
    for (int i = 0; i < n; ++i) {
      co_await stv::next_frame();
      // Records the frame number, so the list shows in which frame each wait ended.
      steps.push_back("frame" + std::to_string(engine().time().frame_count));
    }
  }
  // The flag is taken by reference and read again on each poll, so the caller's variable must
  // outlive the routine.
  Routine wait_flag(const bool& flag) {
    co_await stv::until([&flag] { return flag; });
    steps.push_back("flag");
  }
  Routine wait_fixed() {
    co_await stv::fixed_step();
    steps.push_back("fixed" + std::to_string(engine().time().fixed_step_count));
  }
  Routine parent() {
    steps.push_back("parent");
    // Awaiting another routine runs it as part of this one: the parent goes on only after the
    // child's last step.
    co_await wait_seconds(0.5);
    steps.push_back("parent-done");
  }
};

TEST_F(Timing, RoutineWaitsUnderTimeScales) {
  struct Case {
    float scale;
    double real_seconds;
    bool scaled_done;
    bool real_done;
  };
  // After about 1.1 s of real time at scale 0.1 only 0.11 s of game time has passed, so the real
  // wait is over and the scaled one is not. At scale 0 the scaled wait never ends.
  const Case cases[] = {{1.0f, 1.05, true, true},
                        {0.1f, 1.05, false, true},
                        {0.1f, 10.05, true, true},
                        {0.0f, 30.0, false, true}};
  for (const Case& c : cases) {
    stv::Engine e;
    auto& h = e.create_object("h").add_component<Host>();
    e.set_time_scale(c.scale);
    h.start_routine(h.wait_seconds(1.0));
    EXPECT_EQ(h.steps, (std::vector<std::string>{"begin"})) << "runs synchronously to the first wait";
    h.start_routine(h.wait_real(1.0));
    for (double t = 0; t < c.real_seconds - 1e-9; t += 0.1) e.frame(0.1f);
    auto has = [&](const char* s) { return std::find(h.steps.begin(), h.steps.end(), s) != h.steps.end(); };
    EXPECT_EQ(has("end"), c.scaled_done) << "scale " << c.scale;
    EXPECT_EQ(has("real"), c.real_done) << "scale " << c.scale;
  }
}

TEST_F(Timing, NextFrameNeverResumesInTheFrameItBegan) {
  auto& h = engine.create_object("h").add_component<Host>();
  h.start_routine(h.every_frame(3));
  frames(3);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

TEST_F(Timing, UntilFixedStepAndNestedRoutines) {
  auto& h = engine.create_object("h").add_component<Host>();
  bool flag = false;
  h.start_routine(h.wait_flag(flag));
  frames(3);
  EXPECT_TRUE(h.steps.empty());
  flag = true;
  frames(1);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"flag"}));

  h.steps.clear();
  // Earlier frames may already have made steps, so the expected number is counted from here.
  const long before = engine.time().fixed_step_count;
  h.start_routine(h.wait_fixed());
  engine.frame(0.01f);  // no step yet
  EXPECT_TRUE(h.steps.empty());
  engine.frame(0.01f);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"fixed" + std::to_string(before + 1)}));

  h.steps.clear();
  h.start_routine(h.parent());
  run_real(0.6);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"parent", "begin", "end", "parent-done"}));
}

TEST_F(Timing, RoutinesStopOnDeactivationButNotOnDisable) {
  SceneObject& a = engine.create_object("a");
  auto& h = a.add_component<Host>();
  h.start_routine(h.wait_seconds(0.5));
  h.set_enabled(false);
  run_real(0.6);
  EXPECT_EQ(h.steps.back(), "end") << "a disabled component's routines keep running";

  h.set_enabled(true);
  h.steps.clear();
  h.start_routine(h.wait_seconds(0.5));
  // Deactivation ends the routine for good. Activating the object again does not resume it, so
  // "end" never appears.
  a.set_active(false);
  a.set_active(true);
  run_real(1.0);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine.running_routines(), 0u);
}

TEST_F(Timing, StopRoutineAndStartOnInactiveObject) {
  SceneObject& a = engine.create_object("a");
  auto& h = a.add_component<Host>();
  auto id = h.start_routine(h.wait_seconds(0.2));
  h.stop_routine(id);
  run_real(0.5);
  EXPECT_EQ(h.steps, (std::vector<std::string>{"begin"}));

  a.set_active(false);
  // A refused start returns a value that tests false and logs one line about the inactive object.
  EXPECT_FALSE(h.start_routine(h.wait_seconds(0.1)));
  EXPECT_EQ(engine.log().count("inactive"), 1);
}

TEST_F(Timing, RoutineThatDestroysItsOwnObjectEndsCleanly) {
  struct SelfDestruct : stv::Component {
    Routine run() {
      co_await stv::next_frame();
      engine().destroy(object());
      co_await stv::next_frame();
      reached_after = true;
    }
    bool reached_after = false;
  };
  auto& s = engine.create_object("s").add_component<SelfDestruct>();
  // The plain reference s must not be used once the object is destroyed; the handle can still be
  // asked and then reads empty.
  stv::Ref<SelfDestruct> ref(s);
  s.start_routine(s.run());
  frames(4);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.running_routines(), 0u);
}

}  // namespace
