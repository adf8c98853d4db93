// Systems and listeners end with their registrations, whichever goes first: the registration or what
// it registered in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/registration.hpp"

namespace {

using Calls = std::vector<std::string>;
using stv::Phase;

// Systems may end themselves and add others from inside their own call.
TEST(Systems, EndingAndAddingDuringAWalkIsSafe) {
  stv::Engine engine;
  Calls calls;
  stv::Registration self;
  stv::Registration added;
  self = engine.add_system(Phase::FrameStart, [&] {
    calls.push_back("once");
    self.reset();
    added = engine.add_system(Phase::FrameStart, [&] { calls.push_back("added"); });
  });
  const stv::Registration end = engine.add_system(Phase::FrameEnd, [&] { calls.push_back("end"); });
  engine.frame(0.0f);
  engine.frame(0.0f);
  EXPECT_EQ(calls, (Calls{"once", "added", "end", "added", "end"}));
}

// A system runs while its registration lives, also after a move; the moved-from one ends nothing.
TEST(Systems, ASystemRunsUntilItsRegistrationEnds) {
  stv::Engine engine;
  int runs = 0;
  stv::Registration kept;
  {
    stv::Registration made = engine.add_system(Phase::FrameStart, [&] { ++runs; });
    engine.frame(0.0f);
    kept = std::move(made);
  }
  engine.frame(0.0f);
  EXPECT_EQ(runs, 2);
  kept.reset();
  kept.reset();
  engine.frame(0.0f);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(kept);
}

// A registration that outlived its engine ends nothing, not even a system of the engine that took the
// old one's place.
TEST(Systems, ARegistrationOutlivingItsEngineEndsNothing) {
  stv::Registration orphan;
  {
    stv::Engine old;
    orphan = old.add_system(Phase::FrameStart, [] {});
  }
  stv::Engine fresh;
  int runs = 0;
  const stv::Registration mine = fresh.add_system(Phase::FrameStart, [&] { ++runs; });
  orphan.reset();
  fresh.frame(0.0f);
  EXPECT_EQ(runs, 1);
}

// Listeners hear in the order they were added. One ended by another during a call is not called after
// that, one added during a call hears from the next event, one may end itself as it hears, and a list
// that goes first leaves its registrations harmless.
TEST(Listeners, HearUntilTheirRegistrationEndsWhateverHappensDuringACall) {
  auto list = std::make_unique<stv::Listeners<std::string>>();
  Calls heard;
  stv::Registration first;
  stv::Registration second;
  stv::Registration late;
  first = list->add([&](const std::string& e) {
    heard.push_back("first " + e);
    if (e != "a") return;
    second.reset();
    late = list->add([&](const std::string& e2) {
      heard.push_back("late " + e2);
      if (e2 == "c") late.reset();
    });
  });
  second = list->add([&](const std::string& e) { heard.push_back("second " + e); });
  list->call("a");
  list->call("b");
  first.reset();
  list->call("c");
  list->call("d");
  EXPECT_EQ(heard, (Calls{"first a", "first b", "late b", "late c"}));
  EXPECT_EQ(list->size(), 0u);

  const stv::Registration outliving = list->add([&](const std::string&) { heard.push_back("never"); });
  list.reset();
  EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
