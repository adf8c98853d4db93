// A component that writes every hook it receives, as "object.hook", into the test's journal.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "support/engine_fixture.hpp"

struct Journal {
  std::vector<std::string> lines;
  // Hands over the lines and leaves the journal empty, so the next check sees only what was
  // written since.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// Set only while an EngineTest exists; at other times it is null and recorders write nothing.
inline Journal* g_journal = nullptr;

class Recorder : public stv::Component {
 public:
  int ticks = 0;

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixed_update() override { note("fixed"); }
  void late_update() override { note("late"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void on_application_pause(bool paused) override { note(paused ? "pause" : "resume"); }
  void Tick() {
    ++ticks;
    note("Tick");
  }
  void Tock() { note("Tock"); }  // not registered

  // Tick is registered and can be invoked by pointer or by name; Tock is left out so that tests
  // can try an unregistered member.
  static void describe(stv::TypeBuilder<Recorder>& t) {
    t.op("Tick", &Recorder::Tick).field("ticks", &Recorder::ticks);
  }

 private:
  void note(const char* what) {
    if (g_journal) g_journal->lines.push_back(name() + "." + what);
  }
};

// A fixture with a fresh engine and a journal of hooks.
class EngineTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  EngineTest() {
    stv::registry().add<Recorder>("Recorder");
    g_journal = &journal;
  }
  // Members are destroyed before base classes, so the journal goes before the fixture base.
  // Clearing the pointer first keeps hooks that run during the base's teardown from writing into
  // it.
  ~EngineTest() override { g_journal = nullptr; }

  Recorder& recorder(stv::SceneObject& o) { return o.add_component<Recorder>(); }

  Journal journal;
};
