// The test world with its player vehicle settled on its wheels, and a log the hooks write to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_world.hpp"

namespace vehicles_test {

class VehicleTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::TestWorld world;
  stv::VehicleHooks& hooks = engine.service<stv::VehicleHooks>();

  void SetUp() override {
    world = stv::build_test_world(engine, options());
    steps(50);
  }
  virtual stv::TestWorldOptions options() const { return {}; }

  stv::VehicleController& car() { return *world.player; }
  stv::RigidBody& body() { return *car().rigid_body(); }
  // One frame per physics step.
  void steps(int n) { frames(n, stv::Time::kFixedDeltaTime); }
  // Runs frames until the condition holds; false after `limit` frames.
  template <class F>
  bool run_until(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      steps(1);
    }
    return done();
  }
};

}  // namespace vehicles_test
