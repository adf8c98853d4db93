// The application's pause as a phone's: the hooks of a pause and a resume reach every component once,
// a disabled one included, and while the game waits no game frame runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/routine.hpp"
#include "recorder.hpp"

using stv::SceneObject;
using Lines = std::vector<std::string>;

namespace {

class GameWaiting : public EngineTest {
 protected:
  // Only the pause and lifecycle transitions, without the per-frame noise.
  Lines transitions() {
    Lines lines = journal.take();
    std::erase_if(lines, [](const std::string& l) {
      return l.ends_with(".update") || l.ends_with(".fixed") || l.ends_with(".late") || l.ends_with(".start");
    });
    return lines;
  }
};

// A component disabled while paused hears the resume when it is enabled again, once; one enabled while
// the application is paused again waits for that resume.
TEST_F(GameWaiting, AComponentDisabledThroughAPauseHearsTheResumeOnceWhenEnabledAgain) {
  SceneObject& a = engine.create_object("a");
  SceneObject& b = engine.create_object("b");
  SceneObject& c = engine.create_object("c");
  recorder(a);
  Recorder& rb = recorder(b);
  recorder(c);
  frames(1);
  journal.take();

  engine.application_pause(true);
  rb.set_enabled(false);
  c.set_active(false);
  EXPECT_EQ(transitions(), (Lines{"a.pause", "b.pause", "c.pause", "b.disable", "c.disable"}));
  engine.application_pause(false);
  EXPECT_EQ(transitions(), (Lines{"a.resume"}));
  rb.set_enabled(true);
  EXPECT_EQ(transitions(), (Lines{"b.enable", "b.resume"}));
  rb.set_enabled(false);
  rb.set_enabled(true);
  EXPECT_EQ(transitions(), (Lines{"b.disable", "b.enable"})) << "the resume came once";

  engine.application_pause(true);
  c.set_active(true);
  EXPECT_EQ(transitions(), (Lines{"a.pause", "b.pause", "c.enable"})) << "paused again: no resume yet";
  engine.application_pause(false);
  EXPECT_EQ(transitions(), (Lines{"a.resume", "b.resume", "c.resume"}));
}

stv::Routine note_after_real_seconds(Journal& journal, double seconds) {
  co_await stv::realtime_seconds(seconds);
  journal.lines.push_back("realtime");
}

// While the game waits, frames advance only the real clock and the Outside and FrameEnd systems: no hook,
// invocation, routine or game time. A real-time wait that fell due meanwhile runs in the first frame
// back; game-time delays go on from where they stood.
TEST_F(GameWaiting, NoGameFrameRunsWhileItWaitsAndWhatFellDueRunsOnReturn) {
  SceneObject& a = engine.create_object("a");
  Recorder& r = recorder(a);
  Lines systems;
  std::vector<stv::Registration> registered;
  for (stv::Phase phase : {stv::Phase::Outside, stv::Phase::FrameStart, stv::Phase::FrameEnd})
    registered.push_back(engine.add_system(
        phase, [&systems, phase] { systems.push_back(std::to_string(static_cast<int>(phase))); }));
  frames(1, 0.1f);
  r.invoke(&Recorder::Tick, 0.5);
  r.start_routine(note_after_real_seconds(journal, 1.0));
  journal.take();
  systems.clear();
  const double game_time = engine.time().time;
  const long frame_count = engine.time().frame_count;

  engine.set_game_waiting(true);
  frames(20, 0.1f);
  EXPECT_TRUE(journal.take().empty());
  EXPECT_EQ(systems.size(), 40u);
  EXPECT_EQ(std::count(systems.begin(), systems.end(), "1"), 0) << "no FrameStart system ran";
  EXPECT_DOUBLE_EQ(engine.time().time, game_time);
  EXPECT_EQ(engine.time().frame_count, frame_count);
  EXPECT_EQ(r.ticks, 0);

  engine.set_game_waiting(false);
  frames(1, 0.1f);
  EXPECT_EQ(journal.take(),
            (Lines{"a.fixed", "a.fixed", "a.fixed", "a.fixed", "a.fixed", "a.update", "realtime", "a.late"}));
  frames(3, 0.1f);
  EXPECT_EQ(r.ticks, 0) << "half a second of game time has not passed yet";
  frames(1, 0.1f);
  EXPECT_EQ(r.ticks, 1);
}

// A wait that begins in a FrameStart system (an advert's cover reported there) ends that frame before
// its game time, so physics steps and game-time delays stay in step.
TEST_F(GameWaiting, AWaitBegunAsTheFrameStartsEndsItBeforeItsGameTime) {
  SceneObject& a = engine.create_object("a");
  recorder(a);
  frames(1, 0.1f);
  journal.take();
  bool cover = true;
  const stv::Registration covering = engine.add_system(stv::Phase::FrameStart, [&] {
    if (std::exchange(cover, false)) engine.set_game_waiting(true);
  });
  const double game_time = engine.time().time;
  frames(1, 0.1f);
  EXPECT_TRUE(journal.take().empty());
  EXPECT_DOUBLE_EQ(engine.time().time, game_time);
  EXPECT_EQ(engine.time().delta_time, 0.0f);
}

}  // namespace
