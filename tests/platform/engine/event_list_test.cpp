/*
 * Exercises EventList, which keeps two kinds of entries: persistent calls that name a registered
 * operation on a component, and plain listener functions. invoke() runs the persistent calls first
 * and the listeners after them. The targets write to a journal owned by the fixture, so one
 * comparison covers order and arguments, while binding mistakes are counted in the engine's log.
 */
#include "platform/engine/event_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"

using stv::EventList;
using stv::Value;
using Lines = std::vector<std::string>;

namespace {

// Writes each call it receives, as "object.Op(arg)", into a shared journal.
class EventTarget : public stv::Component {
 public:
  // Not owned. target() sets it right after creation; an operation that ran before that would go
  // through a null pointer.
  Lines* journal = nullptr;

  void Ping() { note("Ping()"); }
  void SetLevel(int v) { note("SetLevel(" + std::to_string(v) + ")"); }
  void SetVolume(float v) { note("SetVolume(" + stv::to_display(v) + ")"); }
  void Say(std::string s) { note("Say(" + s + ")"); }

  static void describe(stv::TypeBuilder<EventTarget>& t) {
    // These names are what add_persistent looks for, and the parameter of each member decides
    // which argument type is accepted.
    t.op("Ping", &EventTarget::Ping)
        .op("SetLevel", &EventTarget::SetLevel)
        .op("SetVolume", &EventTarget::SetVolume)
        .op("Say", &EventTarget::Say);
  }

 private:
  void note(const std::string& s) { journal->push_back(name() + "." + s); }
};

// Stays out of the registry, so a call on it has no operations to look up.
class Unregistered : public stv::Component {};

class EventListTest : public ::testing::Test {
 protected:
  EventListTest() { stv::registry().add<EventTarget>("EventTarget"); }

  EventTarget& target(const char* name) {
    auto& t = engine.create_object(name).add_component<EventTarget>();
    t.journal = &journal;
    return t;
  }
  // The comparison adds 1 for a line at Error level and 0 for others.
  int errors() {
    int n = 0;
    for (const auto& l : engine.log().lines()) n += l.level == stv::LogLevel::Error;
    return n;
  }

  // Members are destroyed in reverse order, so the journal goes before the engine and its
  // components. A target must not note anything while the engine is torn down.
  stv::Engine engine;
  Lines journal;
};

TEST_F(EventListTest, PersistentCallsRunInOrderWithFixedOrDynamicArgumentsThenListeners) {
  EventTarget& a = target("a");
  EventTarget& b = target("b");
  EventList ev;
  ev.add_persistent(&a, "Ping");
  // The dynamic call passes on the argument of invoke(), 0.25 and then 1, while SetLevel below
  // gets 3 both times.
  ev.add_persistent_dynamic(&b, "SetVolume");
  ev.add_persistent(&a, "SetLevel", 3);
  ev.add_persistent(&b, "Say", std::string("hi"));
  ev.add_listener([&](const Value& v) { journal.push_back("listener " + stv::to_display(v)); });

  ev.invoke(0.25f);
  ev.invoke(1.0f);
  EXPECT_EQ(journal, (Lines{"a.Ping()", "b.SetVolume(0.25)", "a.SetLevel(3)", "b.Say(hi)", "listener 0.25",
                            "a.Ping()", "b.SetVolume(1)", "a.SetLevel(3)", "b.Say(hi)", "listener 1"}));
  EXPECT_EQ(errors(), 0);
}

TEST_F(EventListTest, DeadTargetIsSkippedSilently) {
  EventTarget& a = target("a");
  EventTarget& b = target("b");
  EventList ev;
  ev.add_persistent(&a, "Ping");
  ev.add_persistent(&b, "Ping");
  // Only a is destroyed. A target that has died is an ordinary event, so it must not log an error
  // as a bad binding does.
  engine.destroy(a.object());
  engine.flush_destroyed();
  ev.invoke();
  EXPECT_EQ(journal, (Lines{"b.Ping()"}));
  EXPECT_EQ(errors(), 0);
}

TEST_F(EventListTest, BadBindingsLogOneErrorEachAndTheRestStillRun) {
  EventTarget& t = target("menu");
  auto& plain = engine.create_object("plain").add_component<Unregistered>();
  EventList ev;
  ev.add_persistent(&t, "Pong");            // no such operation
  ev.add_persistent(&t, "SetLevel", 2.5f);  // takes an int
  ev.add_persistent(&t, "Ping", 1);         // takes nothing
  ev.add_persistent_dynamic(&t, "Say");     // event passes a float
  ev.add_persistent(&plain, "Ping");        // type never registered
  ev.add_persistent(&t, "SetLevel", 7);
  ev.invoke(0.5f);

  EXPECT_EQ(journal, (Lines{"menu.SetLevel(7)"}));
  // Stops the test if errors are missing, since the loop below indexes the log. It also relies on
  // these errors being the first lines there.
  ASSERT_EQ(errors(), 5);
  const auto& lines = engine.log().lines();
  const std::vector<std::string> expected = {
      "\"menu\" EventTarget has no operation \"Pong\"",
      "\"menu\" EventTarget.SetLevel takes int, given float",
      "\"menu\" EventTarget.Ping takes nothing, given int",
      "\"menu\" EventTarget.Say takes string, given float",
      "\"plain\" (unregistered type) has no operation \"Ping\"",
  };
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(lines[i].text.find(expected[i]), std::string::npos) << lines[i].text;
}

TEST_F(EventListTest, ChangesDuringAnInvokeTakeEffectFromTheNextInvoke) {
  EventTarget& t = target("t");
  EventList ev;
  int late_id = 0;
  int self_id = 0;
  // late_id is captured by reference because it gets its value only further down, before the first
  // invoke.
  ev.add_listener([&](const Value&) {
    journal.push_back("first");
    ev.add_persistent(&t, "Ping");
    // This function stays in the list after the outer call returns, so it may use only what lives
    // longer; journal belongs to the fixture.
    ev.add_listener([&](const Value&) { journal.push_back("added"); });
    ev.remove_listener(late_id);
  });
  self_id = ev.add_listener([&](const Value&) {
    journal.push_back("once");
    ev.remove_listener(self_id);
  });
  late_id = ev.add_listener([&](const Value&) { journal.push_back("removed before its turn"); });

  // Additions wait for the next invoke, but a removal counts at once: the late listener is gone
  // before its turn.
  ev.invoke();
  EXPECT_EQ(journal, (Lines{"first", "once"}));
  journal.clear();
  ev.invoke();
  // The first listener adds again on every run; only what the previous run added takes part now.
  EXPECT_EQ(journal, (Lines{"t.Ping()", "first", "added"}));
  // Each of the two runs added one Ping, though the second run called only the one from the first.
  EXPECT_EQ(ev.persistent_count(), 2u);

  // Clears the listeners alone; both persistent calls remain and run once more.
  ev.remove_all_listeners();
  journal.clear();
  ev.invoke();
  EXPECT_EQ(journal, (Lines{"t.Ping()", "t.Ping()"}));
  EXPECT_EQ(ev.listener_count(), 0u);
}

TEST_F(EventListTest, ListenerGetsTheEventArgumentAndCanInvokeAgainInside) {
  EventList ev;
  std::vector<Value> seen;
  ev.add_listener([&](const Value& v) {
    seen.push_back(v);
    // The nested call passes false, which ends the recursion. The value is stored before it, hence
    // true and then false.
    if (std::get<bool>(v)) ev.invoke(false);
  });
  ev.invoke(true);
  EXPECT_EQ(seen, (std::vector<Value>{true, false}));
}

}  // namespace
