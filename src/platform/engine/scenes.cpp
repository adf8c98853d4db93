/*
 * Keeps the scene definitions and decides when a switch happens. Requests made during a frame, and
 * background loads that come due, leave a name in pending_scene_, which advance() resolves and
 * hands to switch_scene(); between frames load_scene() switches directly. Only one name is pending
 * at a time, so a later request replaces an earlier one.
 */
#include "platform/engine/scenes.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace stv {

// The replacement goes to the end of the list. Pointers obtained from scene_def() must not be kept
// across this call, since elements move.
void SceneList::register_scene(SceneDef def) {
  std::erase_if(scene_defs_, [&](const SceneDef& d) { return d.name == def.name; });
  scene_defs_.push_back(std::move(def));
}

const SceneDef* SceneList::scene_def(std::string_view name) const {
  for (const auto& d : scene_defs_)
    if (d.name == name) return &d;
  return nullptr;
}

// If several scenes share a build index, the one earliest in the list is returned.
const SceneDef* SceneList::scene_def(int build_index) const {
  for (const auto& d : scene_defs_)
    if (d.build_index == build_index) return &d;
  return nullptr;
}

int SceneList::active_scene_build_index() const {
  const SceneDef* d = scene_def(active_scene_name_);
  return d ? d->build_index : -1;
}

bool SceneList::load_scene(std::string_view name) {
  const SceneDef* def = scene_def(name);
  if (!def) {
    engine_.log().error("Scene '" + std::string(name) + "' cannot be loaded: it is not a registered scene.");
    return false;
  }
  if (engine_.in_frame()) {
    pending_scene_ = def->name;
  } else {
    switch_scene(*def);
  }
  return true;
}

bool SceneList::load_scene(int build_index) {
  const SceneDef* def = scene_def(build_index);
  if (!def) {
    engine_.log().error("Scene with build index " + std::to_string(build_index) +
                        " cannot be loaded: no registered scene has that index.");
    return false;
  }
  return load_scene(def->name);
}

std::shared_ptr<SceneLoad> SceneList::load_scene_async(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name_ = std::string(name);
  // A failed load is returned but not queued, so it never advances and is_done() stays false;
  // callers must check failed() as well.
  if (!scene_def(name)) {
    engine_.log().error("Scene '" + std::string(name) + "' cannot be loaded: it is not a registered scene.");
    op->failed_ = true;
    return op;
  }
  scene_loads_.push_back(op);
  return op;
}

void SceneList::advance(float dt_real) {
  bool activated = false;
  for (auto& op : scene_loads_) {
    op->elapsed_ += dt_real;
    // With a load time of 0.5 and 0.25 seconds elapsed, f is 0.5 and progress 0.45. A load time of
    // zero is ready on the first call.
    double f = scene_load_time_ > 0 ? op->elapsed_ / scene_load_time_ : 1.0;
    op->progress_ = static_cast<float>(std::min(0.9, 0.9 * f));
    // At most one load activates per call; other ready ones hold at 0.9 until a later call. The
    // name set here displaces one left by load_scene().
    if (!activated && op->allow_activation && f >= 1.0) {
      activated = true;
      pending_scene_ = op->name_;
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  if (activated) std::erase_if(scene_loads_, [](auto& op) { return op->done_; });
  if (!pending_scene_) return;
  // Emptied before the switch, so a request made while the new scene builds is not lost but kept
  // for the next call.
  const std::string name = *std::exchange(pending_scene_, std::nullopt);
  // Looked up now: scenes registered since the request may have replaced its definition.
  if (const SceneDef* def = scene_def(name))
    switch_scene(*def);
  else
    engine_.log().error("Scene '" + name + "' cannot be loaded: it is no longer a registered scene.");
}

void SceneList::switch_scene(const SceneDef& def) {
  const SceneDef target = def;  // the registry may change under a builder
  engine_.enter_new_scene();
  // Set before building, so the builder already sees its own scene as active. The name and history
  // entry remain even if the builder throws.
  active_scene_name_ = target.name;
  scene_history_.push_back(target.name);
  engine_.begin_build();
  try {
    if (target.build) target.build(engine_);
  } catch (...) {
    engine_.end_build();  // so objects made later still wake
    throw;
  }
  engine_.end_build();
}

}  // namespace stv
