// Misuse of the engine API: empty and dead handles, no engine, and clashing type registrations.
#include <stdexcept>

#include <gtest/gtest.h>

#include "recorder.hpp"

namespace {

class Misuse : public EngineTest {};

TEST_F(Misuse, RefEqualsNullWhenEmptyOrDead) {
  stv::SceneObject& kept = engine.create_object("kept");
  stv::SceneObject& gone = engine.create_object("gone");
  // The dead handles are taken while the object still exists, and flush_destroyed() runs before
  // the comparisons, so the table sees them after the destruction is complete without running a
  // frame.
  stv::Ref<stv::SceneObject> empty, live = kept, dead = gone;
  stv::Ref<Recorder> dead_component = recorder(gone);
  engine.destroy(gone);
  engine.flush_destroyed();

  struct Case {
    const char* what;
    bool is_null;
    bool equals_null;
  };
  const Case cases[] = {
      {"empty", true, empty == nullptr},
      {"live", false, live == nullptr},
      {"dead object", true, dead == nullptr},
      {"dead component", true, dead_component == nullptr},
      {"live, null first", false, nullptr == live},
  };
  for (const Case& c : cases) EXPECT_EQ(c.equals_null, c.is_null) << c.what;
  // Both handles equal nullptr and still differ from each other, so being null does not make two
  // handles equal.
  EXPECT_FALSE(dead == empty);  // comparing two handles still compares their targets
}

using MisuseDeathTest = Misuse;

TEST_F(MisuseDeathTest, DereferencingAnEmptyOrDeadHandleStops) {
#ifndef STV_CHECKED_HANDLES
  GTEST_SKIP() << "checked only in debug and sanitizer builds";
#else
  // The threadsafe style starts the test binary again for each death check and runs this test up
  // to it, so the setup must come out the same each time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  stv::SceneObject& gone = engine.create_object("gone");
  stv::Ref<Recorder> dead = recorder(gone);
  engine.destroy(gone);
  engine.flush_destroyed();
  stv::Ref<stv::SceneObject> empty;
  EXPECT_DEATH((void)dead->ticks, "a handle to a component was dereferenced while its target is destroyed");
  EXPECT_DEATH((void)empty->name(), "a handle to a scene object was dereferenced while empty");
#endif
}

// A plain TEST, because the EngineTest fixture would bring an engine for current() to return.
TEST(EngineCurrentDeathTest, WithNoEngineStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(stv::Engine::current_or_null(), nullptr);
  // The expected text is a regular expression, so the parentheses are escaped, with each backslash
  // doubled for the string literal.
  EXPECT_DEATH(stv::Engine::current(), "Engine::current\\(\\) was called with no engine");
}

TEST(RegistryClash, SecondRegistrationMustRepeatTheFirst) {
  struct First : stv::Component {};
  struct Second : stv::Component {};
  stv::Registry& r = stv::registry();
  const stv::TypeInfo& first = r.add<First>("ClashFirst");
  EXPECT_EQ(&r.add<First>("ClashFirst"), &first);  // every game state registers its types again

  EXPECT_THROW(r.add<Second>("ClashFirst"), std::logic_error);
  EXPECT_THROW(r.add<First>("ClashOther"), std::logic_error);
  // Neither refused call may leave half an entry behind: the first registration still answers to
  // its name, Second is unknown by type and "ClashOther" by name.
  EXPECT_EQ(r.find("ClashFirst"), &first);
  EXPECT_EQ(r.find(typeid(Second)), nullptr);
  EXPECT_EQ(r.find("ClashOther"), nullptr);
  // The refused type can still take a free name.
  EXPECT_EQ(r.add<Second>("ClashSecond").type, typeid(Second));
}

}  // namespace

namespace {

// Throws once from the hook named in `where`.
struct Thrower : stv::Component {
  std::string where;
  int starts = 0, updates = 0;
  // Clears `where` before throwing, so the component works normally from its next hook on. A hook
  // whose name does not match passes through.
  void boom(const char* at) {
    if (where != at) return;
    where.clear();
    throw std::runtime_error(std::string("boom in ") + at);
  }
  void start() override {
    // Counted before boom(), so a call that throws is counted too.
    ++starts;
    boom("start");
  }
  void update() override {
    ++updates;
    boom("update");
  }
  void fixed_update() override { boom("fixed"); }
  void Blow() { boom("invoke"); }
  // Waits before the first boom(), so start_routine() returns without a throw, and the loop keeps
  // the routine alive until one ends it.
  stv::Routine blow() {
    while (true) {
      co_await stv::next_frame();
      boom("routine");
    }
  }
  // Blow has to be a registered operation, or invoke_repeating() would log an error instead of
  // scheduling it.
  static void describe(stv::TypeBuilder<Thrower>& t) { t.op("Blow", &Thrower::Blow); }
};

TEST(FrameFailure, AFrameThatThrowsLeavesTheEngineUsable) {
  stv::registry().add<Thrower>("Thrower");
  struct Case {
    const char* where;
    const char* logged;  // the error line naming the component, or empty
  };
  const Case cases[] = {
      {"start", ""},
      {"update", ""},
      {"fixed", ""},
      {"system", ""},
      {"invoke", "Invoke of Thrower.Blow on 'World/th' threw: boom in invoke"},
      {"routine", "Routine 1 of Thrower on 'World/th' stopped: boom in routine"},
  };
  for (const Case& c : cases) {
    stv::Engine e;
    stv::SceneObject& world = e.create_object("World");
    Thrower& th = e.create_object("th", &world).add_component<Thrower>();
    Thrower& bystander = e.create_object("bystander").add_component<Thrower>();
    int systems = 0;
    const stv::Registration counting = e.add_system(stv::Phase::FrameStart, [&] {
      // The opening frame makes the first call, so the second falls in the first frame of the
      // EXPECT_THROW block. No hook of Thrower matches "system", so this lambda is the only source
      // of that row's exception.
      if (++systems == 2 && std::string_view(c.where) == "system") throw std::runtime_error("boom in system");
    });
    if (std::string_view(c.where) == "invoke") th.invoke_repeating(&Thrower::Blow, 0.0, 0.1);
    if (std::string_view(c.where) == "routine") th.start_routine(th.blow());

    e.frame(0.0f);  // the first starts run; a routine or invocation is due from the next frame
    // Armed after the opening frame, when th has already started. That is why the "start" row
    // needs the new component `late` to throw from.
    th.where = c.where;
    if (std::string_view(c.where) == "start")
      e.create_object("late").add_component<Thrower>().where = "start";
    Thrower& queued = e.create_object("queued").add_component<Thrower>();  // starts after `late`
    // The first frame that throws leaves the block, so a frame after it is not run.
    EXPECT_THROW(
        {
          e.frame(0.1f);
          e.frame(0.1f);
        },
        std::runtime_error)
        << c.where;
    EXPECT_FALSE(e.in_frame()) << c.where;
    EXPECT_FALSE(e.time().in_fixed_step) << c.where;
    // Inside a fixed step delta_time is the step length, so 0.1 here shows that the frame's own
    // value is back even when fixed_update() threw.
    EXPECT_FLOAT_EQ(e.time().delta_time, 0.1f) << c.where;
    if (*c.logged) {
      EXPECT_EQ(e.log().count(c.logged), 1) << c.where;
    }

    // Everything else goes on: systems, updates, starts of new components, invocations.
    const int updates = bystander.updates, ran = systems;
    Thrower& fresh = e.create_object("fresh").add_component<Thrower>();
    e.frame(0.1f);
    e.frame(0.1f);
    EXPECT_EQ(systems, ran + 2) << c.where;
    EXPECT_EQ(bystander.updates, updates + 2) << c.where;
    EXPECT_EQ(fresh.starts, 1) << c.where;
    // A new component starts and gets its first update in the same frame, so two frames give one
    // start and two updates.
    EXPECT_EQ(fresh.updates, 2) << c.where;
    // In the "start" row `late` throws before the turn of `queued`, whose start must be neither
    // lost nor run twice.
    EXPECT_EQ(queued.starts, 1) << c.where;
    EXPECT_EQ(e.running_routines(), 0u) << c.where;
  }
}

}  // namespace
