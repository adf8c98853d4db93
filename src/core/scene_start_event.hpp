// Scene wiring that runs bound operations once, when the scene's objects start (the Gameplay scene
// places the chosen vehicle and shows the level objective this way).
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/event_list.hpp"

class SceneStartEvent : public stv::Component {
 public:
  stv::EventList OnStart;

  void start() override { OnStart.invoke(); }

  static void describe(stv::TypeBuilder<SceneStartEvent>&) {}
};
