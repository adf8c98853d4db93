// A fresh engine with the UI types registered, and a probe that journals pointer events.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/ui/ui_types.hpp"
#include "support/engine_fixture.hpp"

using Lines = std::vector<std::string>;

// Writes one line per pointer event, the object's name and the event joined by a dot. `journal`
// must be set before the first event, because note() uses it without a check.
class PointerProbe : public stv::Component {
 public:
  Lines* journal = nullptr;

  void on_pointer_down(const stv::PointerEvent&) override { note("down"); }
  void on_pointer_up(const stv::PointerEvent&) override { note("up"); }
  void on_pointer_click(const stv::PointerEvent&) override { note("click"); }

 private:
  void note(const char* what) { journal->push_back(name() + "." + what); }
};

class UiTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  UiTest() { stv::register_ui_types(); }

  // Adds another probe on each call, so one object can carry several. All of them write to this
  // fixture's journal, which keeps events of different objects in order.
  PointerProbe& probe(stv::SceneObject& o) {
    auto& p = o.add_component<PointerProbe>();
    p.journal = &journal;
    return p;
  }

  Lines journal;
};
