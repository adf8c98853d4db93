// The Gameplay ground carries every shipped vehicle the same anywhere on the map: dropped a little above
// it, tilted, at the map's corners or its centre, a vehicle comes to rest level on its four wheels within
// 2 s, with its chassis clear of the ground as its content says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/shipped_gameplay.hpp"
#include "core/world_bounds.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_builder.hpp"
#include "scenes/vehicle_blueprint.hpp"
#include "vehicle/shipped_vehicles.hpp"

namespace {

using stv::Vec3;

class GroundSurface : public testing::TestWithParam<int> {
 protected:
  ShippedGameplay game{true, GetParam()};
  stv::VehicleController& car = game.vehicle();
  const GameplayVehicle& content = game.content.vehicles.gameplay[static_cast<size_t>(GetParam())];

  // The chassis box's lowest corner above the ground below it.
  float chassis_clearance() {
    const auto& box = *car.get_component<stv::BoxCollider>();
    const stv::Transform& t = car.transform();
    float lowest = INFINITY;
    for (float x : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const Vec3 corner =
            t.transform_point(box.center() + Vec3{x * box.size().x, -box.size().y / 2, z * box.size().z});
        stv::RaycastHit hit;
        if (!game.engine.service<stv::PhysicsWorld>().raycast(corner + Vec3{0, 2, 0}, {0, -1, 0}, hit, 10,
                                                              stv::kDefaultRaycastLayers,
                                                              stv::QueryTriggers::Ignore, &car.object()))
          return -INFINITY;
        lowest = std::min(lowest, corner.y - hit.point.y);
      }
    return lowest;
  }
};

TEST_P(GroundSurface, ADroppedVehicleComesToRestLevelWithin2sAnywhereOnTheMap) {
  game.get_in();
  // A vehicle's length inside the map's edge.
  const float edge = game.engine.find("WorldBounds")->get_component<WorldBounds>()->edge - 10;
  struct Spot {
    const char* what;
    Vec3 at;
  };
  for (Spot spot :
       {Spot{"the centre", {0, 0, 0}}, Spot{"the north-east corner", {edge, 0, edge}},
        Spot{"the north-west corner", {-edge, 0, edge}}, Spot{"the south-east corner", {edge, 0, -edge}},
        Spot{"the south-west corner", {-edge, 0, -edge}}})
    for (float drop : {0.5f, 3.0f}) {
      SCOPED_TRACE(content.CarName + " dropped " + std::to_string(drop) + " m onto " + spot.what);
      // Placed directly above the spot, tilted, at rest (as the world's edge or a reset puts it back).
      game.engine.service<stv::PhysicsWorld>().teleport(car.object(), spot.at + Vec3{0, 0.5f + drop, 0},
                                                        stv::Quat::euler(8, 30, 12));
      game.seconds(2);
      const stv::Transform& t = car.transform();
      EXPECT_LT(stv::angle(t.up(), Vec3::up()), 0.5f);
      EXPECT_EQ(car.grounded_wheels(), 4);
      EXPECT_LT(car.rigid_body()->velocity().magnitude(), 0.05f);
      EXPECT_LT(car.rigid_body()->angular_velocity().magnitude(), 0.05f);
      // And it stays so: no sinking or rocking afterwards.
      const Vec3 settled = t.position();
      game.seconds(2);
      EXPECT_LT(stv::distance(settled, t.position()), 0.01f);
      EXPECT_NEAR(chassis_clearance(), stv::rest_clearance(player_blueprint(content), stv::kGravity), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedVehicles, GroundSurface, testing::ValuesIn(shipped_vehicles()),
                         shipped_vehicle_name);

}  // namespace
