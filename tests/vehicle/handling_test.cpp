// The handling of every shipped vehicle, measured by driving it on a long level strip of the Gameplay
// ground's kind, as the Gameplay scene builds it: each figure must lie in the range its content gives. The
// test prints the table that docs/handling.md keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/flat_surface.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "support/engine_fixture.hpp"
#include "support/shipped_content.hpp"

namespace {

using stv::Vec3;

constexpr float kStripLength = 12000;  // room to reach the fastest top speed
constexpr float kStart = -kStripLength / 2 + 50;
constexpr float kStep = stv::Time::kFixedDeltaTime;

struct Figures {
  float restHeight = 0, zeroTo60 = 0, topSpeed = 0, braking100 = 0, coast100To50 = 0;
};

class Handling : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::VehicleController* car = nullptr;
  const GameplayVehicle* vehicle = nullptr;

  void SetUp() override {
    FlatMesh strip = flat_surface_mesh(40, kStripLength);
    engine.create_object("Ground").add_component<stv::MeshCollider>().set_mesh(std::move(strip.vertices),
                                                                               std::move(strip.triangles));
  }

  // The vehicle as the Gameplay scene builds it, with the controls on as entry leaves them.
  void take(const GameplayVehicle& v) {
    vehicle = &v;
    stv::SceneObject& o = build_player_vehicle(engine, v, v.CarName, {0, 2, kStart});
    car = o.get_component<stv::VehicleController>();
    car->set_enabled(true);
    car->can_control = true;
    car->start_engine();
  }
  // Back at the start of the strip, at rest on its springs.
  void restart() {
    car->drive({});
    engine.service<stv::PhysicsWorld>().teleport(car->object(), {0, 1, kStart}, stv::Quat::identity());
    run_for(3);
  }
  void run_for(float seconds) { frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
  // Game seconds until the condition holds, or -1 after `limit` seconds.
  float seconds_until(const std::function<bool()>& done, float limit) {
    for (int i = 0; i * kStep <= limit; ++i) {
      if (done()) return static_cast<float>(i) * kStep;
      frames(1, kStep);
    }
    return -1;
  }
  float kmh() const { return car->forward_speed(); }
  Vec3 position() const { return car->transform().position(); }
  void up_to_100() {
    restart();
    car->drive({1, 0, 0, 0, 0});
    ASSERT_GE(seconds_until([&] { return kmh() >= 100; }, 120), 0)
        << vehicle->CarName << " never reached 100 km/h";
  }

  Figures measure() {
    Figures f;
    restart();
    const auto& box = *car->get_component<stv::BoxCollider>();
    f.restHeight = position().y + box.center().y - box.size().y / 2;  // the strip's top is at 0

    car->drive({1, 0, 0, 0, 0});
    f.zeroTo60 = seconds_until([&] { return kmh() >= 60; }, 120);
    // Top speed: until it gains less than 0.2 km/h in two seconds.
    float before = -1;
    while (kmh() - before >= 0.2f && position().z < kStripLength / 2 - 200) {
      before = kmh();
      run_for(2);
    }
    f.topSpeed = kmh();

    up_to_100();
    Vec3 from = position();
    car->drive({0, 1, 0, 0, 0});
    seconds_until([&] { return std::abs(kmh()) < 1.5f; }, 60);
    f.braking100 = stv::distance(from, position());

    up_to_100();
    car->drive({});
    f.coast100To50 = seconds_until([&] { return kmh() <= 50; }, 300);
    return f;
  }
};

TEST_F(Handling, EveryShippedVehicleMeasuresWithinItsContentsRanges) {
  const GameContent content = load_game_content(test_support::shipped_content_dir());
  std::string table =
      "| Vehicle | Rest height (m) | 0-60 km/h (s) | Top speed (km/h) | Braking from 100 km/h (m) | "
      "Coasting 100 to 50 km/h (s) |\n|---|---|---|---|---|---|\n";
  for (const GameplayVehicle& v : content.vehicles.gameplay) {
    SCOPED_TRACE(v.CarName);
    take(v);
    const Figures f = measure();
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %.2f | %.1f | %.0f | %.1f | %.1f |\n", v.CarName.c_str(),
                  static_cast<double>(f.restHeight), static_cast<double>(f.zeroTo60),
                  static_cast<double>(f.topSpeed), static_cast<double>(f.braking100),
                  static_cast<double>(f.coast100To50));
    table += row;
    struct Check {
      const char* figure;
      float value;
      HandlingRange range;
    };
    const HandlingRanges& r = v.handling;
    for (const Check& c :
         {Check{"restHeight", f.restHeight, r.restHeight}, Check{"zeroTo60", f.zeroTo60, r.zeroTo60},
          Check{"topSpeed", f.topSpeed, r.topSpeed}, Check{"braking100", f.braking100, r.braking100},
          Check{"coast100To50", f.coast100To50, r.coast100To50}}) {
      EXPECT_GE(c.value, c.range.low) << c.figure;
      EXPECT_LE(c.value, c.range.high) << c.figure;
    }
    engine.destroy(car->object());
    frames(1, kStep);
  }
  std::printf("%s", table.c_str());
}

}  // namespace
