#include "core/game_prefs.hpp"

#include <memory>

#include "platform/engine/engine.hpp"

namespace {

struct PrefsLink {
  stv::PrefStore* store = nullptr;
  std::unique_ptr<stv::PrefStore> in_memory;
  int commit_system = 0;
};

PrefsLink& link() {
  return stv::Engine::current().service<PrefsLink>();
}

}  // namespace

void use_prefs(stv::PrefStore& store) {
  stv::Engine& engine = stv::Engine::current();
  PrefsLink& l = link();
  if (l.commit_system) engine.remove_system(l.commit_system);
  l.store = &store;
  l.commit_system = engine.add_system(stv::Phase::FrameEnd, [s = &store] { s->commit(); });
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
