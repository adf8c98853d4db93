#include "core/game_prefs.hpp"

#include <memory>

#include "platform/engine/engine.hpp"
#include "platform/services/application.hpp"

namespace {

struct PrefsLink {
  stv::PrefStore* store = nullptr;
  std::unique_ptr<stv::PrefStore> in_memory;
  stv::Registration commit_system;
};

PrefsLink& link(stv::Engine& engine = stv::Engine::current()) {
  return engine.service<PrefsLink>();
}

}  // namespace

void use_prefs(stv::PrefStore& store, stv::Engine& engine) {
  PrefsLink& l = link(engine);
  l.store = &store;
  // The frame's writes are committed at its end. The log is folded back into the file where a pause in
  // play hides it: after a scene load, and when the game goes to the background (the first frame end
  // paused); otherwise only once it has grown large.
  l.commit_system = engine.add_system(
      stv::Phase::FrameEnd,
      [s = &store, &engine, scene = engine.active_scene_id(), paused = false]() mutable {
        const bool now_paused = engine.service<stv::Application>().paused();
        const bool quiet_moment = engine.active_scene_id() != scene || (now_paused && !paused);
        scene = engine.active_scene_id();
        paused = now_paused;
        if (quiet_moment)
          s->flush();
        else
          s->end_frame();
      });
}

stv::PrefStore& prefs() {
  PrefsLink& l = link();
  if (l.store) return *l.store;
  stv::Engine& engine = stv::Engine::current();
  engine.log().error("No preference store is linked to the game: saved data is kept in memory only.");
  l.in_memory = std::make_unique<stv::PrefStore>(engine.log());
  l.store = l.in_memory.get();
  return *l.store;
}
