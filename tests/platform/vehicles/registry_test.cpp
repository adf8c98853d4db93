/*
 * Checks that vehicle and physics components can be read, written and called through the type
 * registry by name, as scripts do. The fixture registers the types before the world is built, and
 * its helpers look up a field or operation on the component's type and then use it. The test
 * compares what the registry gives with the C++ accessors, so both must work on the same state.
 */
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/vehicles/aero_dynamics.hpp"
#include "platform/vehicles/vehicle_package_types.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class VehicleRegistryTest : public VehicleTest {
 protected:
  void SetUp() override {
    stv::register_physics_types();
    stv::register_vehicle_package_types();
    VehicleTest::SetUp();
  }
  // An unknown name records a failure and returns a default Value, so the lookup never
  // dereferences null.
  static stv::Value get(const stv::Component& c, const char* field) {
    const stv::FieldInfo* f = c.type()->find_field(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->get(c) : stv::Value{};
  }
  static void set(stv::Component& c, const char* field, stv::Value v) {
    // ASSERT leaves this helper only, not the calling test. It has to come before the call below,
    // which would otherwise go through a null field.
    const stv::FieldInfo* f = c.type()->find_field(field);
    ASSERT_NE(f, nullptr) << field;
    // A field can be found and still have no setter, so this is checked separately.
    ASSERT_TRUE(f->set) << field;
    f->set(c, v);
  }
  static void call(stv::Component& c, const char* op) {
    const stv::OpInfo* o = c.type()->find_op(op);
    ASSERT_NE(o, nullptr) << op;
    o->call(c, {});
  }
};

TEST_F(VehicleRegistryTest, ScriptsReachTheVehicleByTheRegisteredNames) {
  stv::VehicleController& c = car();
  ASSERT_NE(c.type(), nullptr);
  EXPECT_EQ(c.type()->name, "VehicleController");
  set(c, "throttle_input", 1.0f);
  set(c, "steer_input", -0.5f);
  EXPECT_EQ(c.inputs().throttle, 1);
  EXPECT_EQ(c.inputs().steer, -0.5f);
  call(c, "stop_engine");
  EXPECT_FALSE(c.engine_running());
  // The stop made through the registry is visible both in the method and in the field; setting the
  // field to true then starts the engine again.
  EXPECT_EQ(std::get<bool>(get(c, "engine_running")), false);
  set(c, "engine_running", true);
  EXPECT_TRUE(c.engine_running());
  steps(50);
  EXPECT_NEAR(std::get<float>(get(c, "speed")), c.speed(), 1e-4f);
  EXPECT_EQ(std::get<int>(get(c, "grounded_wheels")), 4);
  EXPECT_EQ(std::get<bool>(get(c, "has_player_stats")), false);  // from the common base

  stv::RigidBody& b = body();
  set(b, "is_kinematic", true);
  EXPECT_TRUE(b.is_kinematic());
  set(b, "drag", 1.5f);
  EXPECT_EQ(b.drag, 1.5f);

  stv::AeroDynamics& aero = *c.object().get_component_in_children<stv::AeroDynamics>();
  // Each flag is written and read back by its exact registered spelling, including the mixed case.
  for (const char* flag : {"isGrounded", "Inair", "GroundHit", "temp", "CameraShake"}) {
    set(aero, flag, true);
    EXPECT_EQ(std::get<bool>(get(aero, flag)), true) << flag;
  }
  stv::BoxCollider& chassis = *c.object().get_component<stv::BoxCollider>();
  // The collider's type links to its base type, and is_trigger is read through the derived
  // component.
  EXPECT_EQ(chassis.type()->base->name, "Collider");
  EXPECT_EQ(std::get<bool>(get(chassis, "is_trigger")), false);
  set(chassis, "size", stv::Vec3{2, 1, 4});
  EXPECT_EQ(chassis.size(), (stv::Vec3{2, 1, 4}));
}

}  // namespace
}  // namespace vehicles_test
