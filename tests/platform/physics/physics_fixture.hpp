// A world of boxes and spheres for the physics tests, with a component that records the events it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "support/engine_fixture.hpp"

namespace physics_test {

// Event lines of one game state, in delivery order: "<receiver> enter <other>".
struct EventLog {
  std::vector<std::string> lines;
  // Stored as copies, so a test can still read speeds and contacts after the callback has
  // returned.
  std::vector<stv::Collision> collisions;
  std::vector<stv::Collision2D> collisions_2d;
};

// Turns each callback it gets into one line of the log, naming its own object first. An object
// without a Recorder leaves no line, so a test picks its listeners by where it adds one.
class Recorder : public stv::Component {
 public:
  void on_trigger_enter(stv::Collider& other) override { write("enter", other.object()); }
  void on_trigger_stay(stv::Collider& other) override { write("stay", other.object()); }
  void on_trigger_exit(stv::Collider& other) override { write("exit", other.object()); }
  void on_collision_enter(const stv::Collision& c) override {
    write("collision", *c.object);
    log().collisions.push_back(c);
  }
  void on_trigger_enter_2d(stv::Collider2D& other) override { write("enter2d", other.object()); }
  void on_collision_enter_2d(const stv::Collision2D& c) override {
    write("collision2d", *c.object);
    log().collisions_2d.push_back(c);
  }

 private:
  // Looked up through the component's own engine, which is how all Recorders of one engine come to
  // share one log and one order of events.
  EventLog& log() { return engine().service<EventLog>(); }
  void write(const char* what, const stv::SceneObject& other) {
    log().lines.push_back(object().name() + " " + what + " " + other.name());
  }
};

class PhysicsTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  // The base classes are constructed before this member, so the engine already exists here.
  stv::PhysicsWorld& world = engine.service<stv::PhysicsWorld>();

  // The position is local: with a parent it counts from the parent, without one it is the world
  // position. The box has no body until the caller adds one.
  stv::SceneObject& box(const std::string& name, stv::Vec3 position, stv::Vec3 size, bool trigger = false,
                        stv::SceneObject* parent = nullptr) {
    stv::SceneObject& o = engine.create_object(name, parent);
    o.transform().set_local_position(position);
    auto& c = o.add_component<stv::BoxCollider>();
    c.set_size(size);
    c.set_trigger(trigger);
    return o;
  }
  stv::SceneObject& sphere(const std::string& name, stv::Vec3 position, float radius) {
    stv::SceneObject& o = engine.create_object(name);
    o.transform().set_position(position);
    o.add_component<stv::SphereCollider>().set_radius(radius);
    return o;
  }
  // A dynamic 1 kg box without gravity, moving at `velocity`.
  stv::RigidBody& moving_box(const std::string& name, stv::Vec3 position, stv::Vec3 velocity,
                             stv::Vec3 size = {1, 1, 1}) {
    stv::SceneObject& o = box(name, position, size);
    auto& b = o.add_component<stv::RigidBody>();
    // Without gravity and angular drag the box keeps the motion it is given until something
    // touches it.
    b.set_use_gravity(false);
    b.angular_drag = 0;
    b.set_velocity(velocity);
    return b;
  }
  std::vector<std::string>& lines() { return engine.service<EventLog>().lines; }
  // Each frame lasts exactly one fixed time step, so n counts physics steps as well as frames.
  void steps(int n) { frames(n, stv::Time::kFixedDeltaTime); }
};

}  // namespace physics_test
