// The drag that the game sets on the driven vehicle (a drift finish's brake, full damage, a dry tank)
// holds through the ground probe, which restores the vehicle's own drag on every grounded step, and
// through a flight, whose self-levelling uses the air drag until the landing.
#include <functional>

#include <gtest/gtest.h>

#include "core/shipped_gameplay.hpp"
#include "missions/drift_finish.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "vehicle/coll_controller.hpp"
#include "vehicle/health_manager.hpp"

namespace {

struct Setter {
  const char* source;
  std::function<void(stv::Engine&)> act;
  float drag;
};

TEST(VehicleDrag, WhatAFinishDamageOrADryTankSetsOutlastsTheGroundProbeAndAFlight) {
  const Setter setters[] = {
      {"the drift finish's brake",
       [](stv::Engine& e) { e.create_object("Finish").add_component<DriftLevelCom>().AddDragToPlayerCar(); },
       DriftLevelCom::kDrag},
      {"full damage", [](stv::Engine&) { HealthManager::Instance()->FullyDamaged(); },
       HealthManager::kDamagedDrag},
      {"a dry tank", [](stv::Engine&) { Coll_Controller::Instance()->FuelRefillPanelActive(); },
       Coll_Controller::kDryDrag},
  };
  for (const Setter& s : setters) {
    ShippedGameplay game;
    game.get_in();
    stv::RigidBody& body = *game.vehicle().rigid_body();
    const stv::AeroDynamics& aero = *game.vehicle().object().get_component_in_children<stv::AeroDynamics>();
    s.act(game.engine);
    game.seconds(1);
    ASSERT_TRUE(aero.isGrounded) << s.source << ": the probe ran on the ground";
    EXPECT_FLOAT_EQ(body.drag, s.drag) << s.source << ", on the ground";

    // A drop from 3 m: in the air the self-levelling drag, back to what was set on landing.
    const stv::Transform& t = game.vehicle().transform();
    game.engine.service<stv::PhysicsWorld>().teleport(game.vehicle().object(),
                                                      t.position() + stv::Vec3{0, 3, 0}, t.rotation());
    game.seconds(0.2);
    ASSERT_FALSE(aero.isGrounded) << s.source;
    game.seconds(2);
    ASSERT_TRUE(aero.isGrounded) << s.source;
    EXPECT_FLOAT_EQ(body.drag, s.drag) << s.source << ", after a landing";
  }
}

}  // namespace
