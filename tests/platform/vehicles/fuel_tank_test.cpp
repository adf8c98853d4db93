/*
 * Checks how the fuel tank and the engine affect each other: a running engine burns fuel by
 * throttle, and an empty tank stops the engine. Refuelling and restarting brings the car back. The
 * fill share is checked on its own by setting the fields directly.
 */
#include "platform/vehicles/fuel_tank.hpp"
#include "vehicle_fixture.hpp"

namespace vehicles_test {
namespace {

class FuelTankTest : public VehicleTest {
 protected:
  stv::FuelTank& tank() { return *car().object().get_component<stv::FuelTank>(); }
};

TEST_F(FuelTankTest, BurnsWhileTheEngineRunsMoreWithThrottleAndNothingWhenStopped) {
  struct Case {
    const char* name;
    bool engine;
    float throttle;
    float per_second;
  } cases[] = {
      {"idling", true, 0, 0.02f},
      {"full throttle", true, 1, 0.02f + 0.2f},
      {"half throttle", true, 0.5f, 0.02f + 0.1f},
      {"engine stopped", false, 1, 0},
  };
  for (const Case& c : cases) {
    tank().fuel = 40;
    // The cases share one car, so each sets the engine state and the fuel again. Full throttle
    // burns 0.22 a second, so 2 s take the tank from 40 to 39.56.
    c.engine ? car().start_engine() : car().stop_engine();
    car().drive({c.throttle, 0, 0, 0, 0});
    steps(100);  // 2 s
    EXPECT_NEAR(tank().fuel, 40 - 2 * c.per_second, 1e-3f) << c.name;
  }
}

TEST_F(FuelTankTest, RunningDryStopsTheEngineAndTheVehicle) {
  tank().fuel = 0.05f;
  car().drive({1, 0, 0, 0, 0});
  // At 0.22 a second, 0.05 lasts about 0.23 s, well within these 30 steps of 0.02 s.
  steps(30);
  EXPECT_EQ(tank().fuel, 0);
  EXPECT_FALSE(car().engine_running());
  steps(500);
  EXPECT_LT(car().speed(), 1.0f);  // no drive: it rolls to a stop
  // Refuelled and started again, it drives.
  tank().fuel = 10;
  car().start_engine();
  steps(100);
  EXPECT_GT(car().speed(), 20.0f);
}

TEST_F(FuelTankTest, FillIsTheShareOfCapacityClampedToOne) {
  struct Case {
    // Too much fuel counts as full and a negative amount as empty. A capacity of zero gives 0
    // instead of a division by zero.
    float capacity, fuel, fill;
  } cases[] = {{62, 31, 0.5f}, {62, 0, 0}, {62, 100, 1}, {62, -4, 0}, {0, 10, 0}};
  for (const Case& c : cases) {
    tank().capacity = c.capacity;
    tank().fuel = c.fuel;
    EXPECT_FLOAT_EQ(tank().fill(), c.fill) << c.capacity << " " << c.fuel;
  }
}

}  // namespace
}  // namespace vehicles_test
