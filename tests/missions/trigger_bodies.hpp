// Bodies that meet the mission volumes in tests, and the trigger events the physics step would deliver.
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"

namespace mission_test {

// A tagged body without gravity, parked far from every volume: only the events a test delivers reach it.
inline stv::Collider& tagged_body(stv::Engine& engine, const std::string& name, const std::string& tag) {
  stv::SceneObject& o = engine.create_object(name);
  o.set_tag(tag);
  o.transform().set_position({0, 0, 500});
  o.add_component<stv::RigidBody>().set_use_gravity(false);
  return o.add_component<stv::BoxCollider>();
}

// The event for `who` at the trigger collider of `volume`'s object.
inline void deliver(stv::Engine& engine, const stv::Component& volume, stv::Collider& who,
                    stv::TriggerPhase phase) {
  engine.service<stv::PhysicsWorld>().deliver_trigger(*volume.get_component<stv::Collider>(), who, phase);
}

}  // namespace mission_test
