// The phone's vehicle call in the shipped Gameplay scene: the free-space ray, the rewarded advert, the
// vehicle placed at the walking or the driving spawn point with the player seated in it, and the events.
#include "vehicle/phone_manager.hpp"

#include <gtest/gtest.h>

#include "core/shipped_gameplay.hpp"
#include "platform/physics/collider.hpp"

namespace {

// Joins the shipped scene to its phone. The pointer is whatever instance the scene registered and
// can be null, so the first test asserts it before anything else uses it.
struct Phone : ::testing::Test, ShippedGameplay {
  Phone() { phone = PhoneManager::instance().get(); }

  // Half a unit above the current spawn point. The obstacles below are tiny, so they have to sit
  // on the very line CanSpawnHere tests, and that line starts here.
  stv::Vec3 ray_origin() const {
    return phone->transformToInstantiateProduct->transform().position() + stv::Vec3{0, 0.5f, 0};
  }
  // Forward plus right is about 1.41 long, so it is normalized; only then does `diagonal() * 8.9f`
  // mean 8.9 units from the origin.
  stv::Vec3 diagonal() const {
    const stv::Transform& at = phone->transformToInstantiateProduct->transform();
    return (at.forward() + at.right()).normalized();
  }
  // The radius of 0.05 keeps each case clear of the nine-unit limit: a pebble at 8.9 covers 8.85
  // to 8.95, one at 9.1 covers 9.05 to 9.15.
  stv::SceneObject& pebble(stv::Vec3 at) {
    stv::SceneObject& o = engine.create_object("Pebble");
    o.transform().set_position(at);
    o.add_component<stv::SphereCollider>().set_radius(0.05f);
    return o;
  }
  // Picks vehicle `slot` on the car page and watches the advert through to the phone closing.
  void call(int slot) {
    // The wait of 1.5 s covers both the placement, due 1.15 s after the reward, and the closing of
    // the phone after it.
    phone->CarClicked(slot);
    ads->watch();
    seconds(1.5);
  }
  // Counts requests under either of the two operation names, so a test does not depend on which
  // kind of rewarded advert is asked for.
  int rewarded_requests() const {
    int n = 0;
    for (const auto& c : ads->calls) n += c.op == "Show_RAD" || c.op == "Show_IrAd";
    return n;
  }

  PhoneManager* phone = nullptr;
};

TEST_F(Phone, OnlyAColliderWithinNineUnitsAlongTheFrontRightDiagonalBlocksTheCall) {
  ASSERT_NE(phone, nullptr);
  ASSERT_EQ(phone->transformToInstantiateProduct.get(), gc->TpsSp.get())
      << "on foot: the walking spawn point";
  EXPECT_TRUE(phone->CanSpawnHere());
  struct Case {
    const char* where;
    stv::Vec3 at;
    bool free;
  };
  const stv::Vec3 forward = phone->transformToInstantiateProduct->transform().forward();
  const Case cases[] = {
      {"8.9 along the diagonal", ray_origin() + diagonal() * 8.9f, false},
      {"9.1 along the diagonal", ray_origin() + diagonal() * 9.1f, true},
      {"straight ahead", ray_origin() + forward * 4.0f, true},
  };
  for (const Case& c : cases) {
    stv::SceneObject& o = pebble(c.at);
    EXPECT_EQ(phone->CanSpawnHere(), c.free) << c.where;
    // The pebble must be gone before the next case, otherwise the one at 8.9 would still block the
    // ray when the one at 9.1 is tested. The frame lets the removal take effect.
    engine.destroy(o);
    frames(1);
  }
}

TEST_F(Phone, NoRoomShowsTheMessageAndAsksForNoAdvert) {
  pebble(ray_origin() + diagonal() * 3);
  character->pHONE->set_active(true);  // the player has the phone open
  phone->CarClicked(0);
  EXPECT_TRUE(phone->ChangePostion->active_self());
  EXPECT_EQ(rewarded_requests(), 0);
  seconds(2);
  EXPECT_FALSE(phone->ChangePostion->active_self()) << "the message hides itself";
}

TEST_F(Phone, OnFootTheCalledVehicleAppearsAtTheSpawnPointWithThePlayerInIt) {
  const size_t mark = event_mark();
  character->pHONE->set_active(true);  // the player has the phone open
  phone->CarClicked(0);
  EXPECT_EQ(rewarded_requests(), 1);
  seconds(3);
  EXPECT_EQ(phone->MyCar.get(), nullptr) << "nothing before the reward";
  ads->watch();
  seconds(1.1);
  EXPECT_EQ(phone->MyCar.get(), nullptr) << "placed 1.15 s after the reward";
  seconds(0.1);
  stv::VehicleController* car = phone->MyCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(stv::distance(car->transform().position(), gc->TpsSp->transform().position()), 0.5f);
  EXPECT_TRUE(gc->inCar);
  EXPECT_EQ(active_vehicle(), car);
  EXPECT_TRUE(car->can_control);
  EXPECT_TRUE(car->engine_running());
  EXPECT_FALSE(character_object().active_self());
  EXPECT_EQ(character->OutPos.get(), car->get_component<PlayerStats>());
  // The called vehicle appears in the city, and the city region reports it.
  EXPECT_EQ(events(mark),
            (std::vector<std::string>{"CarEnter_Name" + car->get_component<PlayerStats>()->CarName,
                                      "Car_Enter", "Car1", "User_Enter_in_City_Area"}));
  seconds(0.3);
  EXPECT_FALSE(character->pHONE->active_self()) << "the whole phone closes, its frame too";
  EXPECT_FALSE(phone->mainScreen->active_self());
  EXPECT_FALSE(phone->CarPanel->active_self());

  // Driven off the edge of the world, it is put back on a road like the scene's own vehicles.
  engine.service<stv::PhysicsWorld>().teleport(car->object(), {0, -80, 0}, stv::Quat::identity());
  seconds(0.1);
  EXPECT_GT(car->transform().position().y, 0);
}

TEST_F(Phone, OnFootTheSpawnPointAndItsRoomCheckGoWhereverThePlayerWalks) {
  const stv::Vec3 start = phone->transformToInstantiateProduct->transform().position();
  // The character walks off across the city and turns round.
  engine.service<stv::PhysicsWorld>().teleport(character_object(), {-40, 0, 60}, stv::Quat::euler(0, 180, 0));
  seconds(0.1);
  const stv::Transform& spawn = phone->transformToInstantiateProduct->transform();
  EXPECT_LT(stv::distance(spawn.position(), character_object().transform().position()), 5.0f)
      << "beside the player";
  EXPECT_GT(stv::distance(spawn.position(), start), 50.0f);
  EXPECT_LT(stv::angle(spawn.rotation(), character_object().transform().rotation()), 0.1f)
      << "facing its way";

  // A pebble where the player stands now blocks the call; one at the old place does not.
  stv::SceneObject& here = pebble(ray_origin() + diagonal() * 3);
  EXPECT_FALSE(phone->CanSpawnHere());
  engine.destroy(here);
  pebble(start + stv::Vec3{0, 0.5f, 0} + diagonal() * 3);
  frames(1);
  EXPECT_TRUE(phone->CanSpawnHere());

  call(0);
  stv::VehicleController* car = phone->MyCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(stv::distance(car->transform().position(), character_object().transform().position()), 5.0f);
}

TEST_F(Phone, CallingWhileDrivingSeatsThePlayerInTheNewVehicleAndParksTheOld) {
  get_in();
  ASSERT_TRUE(gc->inCar);
  ASSERT_EQ(phone->transformToInstantiateProduct.get(), stats->Sp.get()) << "driving: the vehicle's Sp";
  // Both positions are copied before the call, because afterwards the phone's spawn point belongs
  // to the new vehicle.
  const stv::Vec3 sp = stats->Sp->transform().position();
  const stv::Vec3 old_at = vehicle().transform().position();
  call(1);
  stv::VehicleController* car = phone->MyCar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(stv::distance(car->transform().position(), sp), 0.5f);
  EXPECT_EQ(active_vehicle(), car);
  EXPECT_TRUE(car->can_control);
  // The old one is parked as getting out leaves it.
  EXPECT_FALSE(vehicle().can_control);
  EXPECT_FALSE(vehicle().enabled());
  EXPECT_FALSE(vehicle().engine_running());
  EXPECT_FALSE(stats->enabled());
  EXPECT_TRUE(stats->FreeCarCanvas->active_self());
  EXPECT_LT(stv::distance(vehicle().transform().position(), old_at), 0.5f) << "it stays where it is";
  // The spawn point follows the vehicle being driven, so a further call would place its vehicle at
  // this one's Sp.
  EXPECT_EQ(phone->transformToInstantiateProduct.get(), car->get_component<PlayerStats>()->Sp.get());

  // Getting out switches the spawn point back to the walking one, undoing what get_in and the call
  // changed.
  gc->ExitAfterAd();
  EXPECT_FALSE(gc->inCar);
  EXPECT_FALSE(car->can_control);
  EXPECT_EQ(phone->transformToInstantiateProduct.get(), gc->TpsSp.get());
}

TEST_F(Phone, TwoCallsPlaceTwoVehiclesAndTheLastIsMyCar) {
  call(0);
  // Kept in a plain pointer because the second call overwrites MyCar.
  stv::VehicleController* first = phone->MyCar.get();
  ASSERT_NE(first, nullptr);
  call(2);
  stv::VehicleController* second = phone->MyCar.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(active_vehicle(), second);
  EXPECT_FALSE(first->can_control);
}

TEST_F(Phone, TheEventsCountVehiclesFromOne) {
  // A phone with all twenty slots filled.
  while (phone->products.size() < PhoneManager::kProducts) phone->products.push_back(phone->products.front());
  for (int slot : {0, 19}) {
    const size_t mark = event_mark();
    // Setting tempInt and calling CreateNow directly skips the advert and the wait. No frame runs
    // before the events are read, so the numbered event is expected last, without the city
    // region's event that follows it in the on-foot test.
    phone->tempInt = slot;
    phone->CreateNow();
    const std::vector<std::string> sent = events(mark);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "Car" + std::to_string(slot + 1));
  }
  const size_t mark = event_mark();
  // The nearest indexes outside each end of the range. One mark covers both, so an event from
  // either fails the check.
  for (int slot : {-1, 20}) {
    phone->tempInt = slot;
    phone->CreateNow();
  }
  EXPECT_TRUE(events(mark).empty()) << "indexes outside 0..19 call nothing";
}

}  // namespace
