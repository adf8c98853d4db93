// The character's prompts at vehicles and pets in the shipped Gameplay scene, the unlock through an
// advert, and the companion pet chosen in the world or from the phone.
#include <gtest/gtest.h>

#include "core/shipped_gameplay.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/text.hpp"

namespace {

class CharacterPrompts : public ::testing::Test, public ShippedGameplay {
 protected:
  // Passes both choices on to the scene fixture, so a derived fixture can start without adverts or
  // with another vehicle.
  explicit CharacterPrompts(bool with_ads = true, int chosen = 0) : ShippedGameplay(with_ads, chosen) {}

  // Returns the first trigger among the character's colliders. Throwing when there is none stops
  // the test with a clear reason, where a null reference would fail somewhere else.
  stv::Collider& reach() {
    for (stv::Collider* c : character_object().get_components<stv::Collider>())
      if (c->is_trigger()) return *c;
    throw std::logic_error("the character has no trigger");
  }
  stv::Collider& collider_of(stv::SceneObject& o) { return *o.get_component<stv::Collider>(); }
  // Hands the contact straight to the physics world, so a test can enter and leave a pet or a ball
  // without moving anything or waiting for a physics step.
  void meets(stv::SceneObject& o, stv::TriggerPhase phase) {
    engine.service<stv::PhysicsWorld>().deliver_trigger(reach(), collider_of(o), phase);
  }
  // Created on first use and then kept, so that an Enter and the Exit after it come from the same
  // body.
  stv::SceneObject& ball() {
    if (!ball_) {
      stv::SceneObject& o = engine.create_object("Ball");
      o.add_component<stv::RigidBody>();
      o.add_component<stv::SphereCollider>();
      ball_ = o;
    }
    return *ball_;
  }
  // Gives one flag per entry in list order. Comparing the whole list shows both that the right pet
  // is on and that no other one is.
  std::vector<bool> shown(const std::vector<stv::Ref<stv::SceneObject>>& list) {
    std::vector<bool> out;
    for (const auto& o : list) out.push_back(o->active_self());
    return out;
  }
  stv::Ref<stv::SceneObject> ball_;
};

TEST_F(CharacterPrompts, OnlyTheBodyThatOpenedAPromptClosesIt) {
  walk_up();
  ASSERT_TRUE(character->EnterBtn->active_self());
  // The pet's place in DemoPets is what ends up in petid, here 2, and that number later selects
  // the companion.
  stv::SceneObject& pet = *character->DemoPets[2];
  meets(pet, stv::TriggerPhase::Enter);
  EXPECT_TRUE(character->ChangePetBtn->active_self());
  EXPECT_EQ(character->petid, 2);

  // A body that opened no prompt comes and goes while two are open. Its Exit must close neither,
  // nor clear OutPos, which still has to point at the vehicle beside the character.
  meets(ball(), stv::TriggerPhase::Enter);
  meets(ball(), stv::TriggerPhase::Exit);
  EXPECT_TRUE(character->EnterBtn->active_self());
  EXPECT_TRUE(character->ChangePetBtn->active_self());
  EXPECT_EQ(character->OutPos.get(), stats);

  meets(pet, stv::TriggerPhase::Exit);
  EXPECT_FALSE(character->ChangePetBtn->active_self());
  EXPECT_TRUE(character->EnterBtn->active_self());

  walk_away();
  EXPECT_FALSE(character->EnterBtn->active_self());
  EXPECT_FALSE(character->UnlockPanel->active_self());
  EXPECT_FALSE(character->OutPos);
  EXPECT_EQ(active_vehicle(), nullptr);
}

TEST_F(CharacterPrompts, AWorldPetChosenThroughTheAdvertBecomesTheCompanion) {
  meets(*character->DemoPets[2], stv::TriggerPhase::Enter);
  // The mark is set before the request, so the window holds both the event of the request and the
  // one of the grant, in that order.
  const size_t mark = event_mark();
  character->ChangePet();
  seconds(1.9);
  EXPECT_EQ(shown(character->Pets),
            (std::vector<bool>{false, false, true, false, false, false, false, false}));
  // The reverse of the companions: pet 2 has left its place in the world, and the other seven are
  // still there.
  EXPECT_EQ(shown(character->DemoPets), (std::vector<bool>{true, true, false, true, true, true, true, true}));
  EXPECT_EQ(shown(character->Pets_btn), shown(character->Pets));
  EXPECT_FALSE(character->ChangePetBtn->active_self());
  EXPECT_TRUE(character->PetName->active_self());
  EXPECT_EQ(character->Name->text, "Rocky");
  EXPECT_EQ(events(mark), (std::vector<std::string>{"Pet_Changed_By_Env", "Pet_Env_NameRocky"}));
  // The name banner was up 1.9 s after the request and must be gone 3 s later, so it closes by
  // itself.
  seconds(3);
  EXPECT_FALSE(character->PetName->active_self());
}

TEST_F(CharacterPrompts, APetChosenOnThePhoneLeavesTheWorldPetsAlone) {
  const std::vector<bool> world = shown(character->DemoPets);
  character->ChangePetMobile(6);
  EXPECT_EQ(character->L, 6);
  ASSERT_FALSE(ads->calls.empty());
  EXPECT_EQ(ads->calls.back().op, "Show_RAD");
  // Set after the request, which logs an event of its own, so the window holds only what the
  // reward writes.
  const size_t mark = event_mark();
  character->bTNcLICK();  // the rewarded advert's reward
  EXPECT_EQ(shown(character->Pets),
            (std::vector<bool>{false, false, false, false, false, false, true, false}));
  EXPECT_EQ(shown(character->Pets_btn), shown(character->Pets));
  // Unlike a pet taken from the world, one chosen on the phone hides no entry of DemoPets.
  EXPECT_EQ(shown(character->DemoPets), world);
  EXPECT_EQ(character->Name->text, "Milo");
  EXPECT_EQ(events(mark), std::vector<std::string>{"Pet_Mbl_NameMilo"});
}

TEST_F(CharacterPrompts, PetNumbersBeyondTheBannerOrTheNamesAreChecked) {
  // Two more pets, the first with a name, the second without.
  for (int i = 8; i < 10; ++i) {
    // The three lists grow together because one pet number indexes them all. Only PetsNames stays
    // one short, which leaves pet 9 without a name.
    character->Pets.push_back(engine.create_object("Pets" + std::to_string(i)));
    character->DemoPets.push_back(engine.create_object("DemoPets" + std::to_string(i)));
    character->Pets_btn.push_back(engine.create_object("Pets_btn" + std::to_string(i)));
  }
  character->PetsNames.push_back("Rex");
  struct Case {
    int id;
    const char* event;  // "" for none
    bool error;
  } cases[] = {{8, "Pet_Env_NameRex", false}, {9, "", true}};
  for (const Case& c : cases) {
    const int errors = error_lines();
    const size_t mark = event_mark();
    // Switched off first, as an earlier grant could have left the banner on, and the check below
    // would then blame this one.
    character->PetName->set_active(false);
    character->petid = c.id;
    character->pETGRANT();
    // The swap of the pets happens even for pet 9: a missing name costs the event and logs one
    // error, but does not stop the grant.
    EXPECT_TRUE(character->Pets[static_cast<size_t>(c.id)]->active_self()) << c.id;
    EXPECT_FALSE(character->DemoPets[static_cast<size_t>(c.id)]->active_self()) << c.id;
    EXPECT_FALSE(character->PetName->active_self()) << c.id;  // no banner past pet 7
    EXPECT_EQ(events(mark), c.event[0] ? std::vector<std::string>{c.event} : std::vector<std::string>{})
        << c.id;
    // Counts only the errors added by this case, so the second case is not charged with lines from
    // before it.
    EXPECT_EQ(error_lines() - errors, c.error ? 1 : 0) << c.id;
  }
  EXPECT_NE(error_text().find("pet 9 has no entry in PetsNames"), std::string::npos);
}

// Starts with vehicle 4 chosen, which the scene ships locked; the first test asserts that before
// relying on it.
class LockedVehicle : public CharacterPrompts {
 protected:
  LockedVehicle() : CharacterPrompts(true, 4) {}
};

TEST_F(LockedVehicle, ShowsTheUnlockPanelAndTheAdvertUnlocksItAndGetsIn) {
  ASSERT_TRUE(stats->Lock);
  EXPECT_TRUE(stats->CarUnlockObj->active_self());
  walk_up();
  EXPECT_TRUE(character->UnlockPanel->active_self());
  EXPECT_FALSE(character->EnterBtn->active_self());
  const size_t mark = event_mark();
  character->UnlockThroughAD();
  seconds(1.9);
  EXPECT_FALSE(stats->Lock);
  EXPECT_FALSE(stats->CarUnlockObj->active_self());
  EXPECT_FALSE(character->UnlockPanel->active_self());
  EXPECT_TRUE(gc->inCar);
  EXPECT_EQ(active_vehicle(), &vehicle());
  // The order is part of the check: getting in is logged before the unlock that allowed it.
  EXPECT_EQ(events(mark),
            (std::vector<std::string>{"CarEnter_NameTruck", "Car_Enter", "Car_Unlock_Through_Ad"}));
}

TEST_F(LockedVehicle, AVehicleGoneBeforeTheAdvertEndsIsNotUnlocked) {
  walk_up();
  character->UnlockThroughAD();
  // The vehicle is destroyed between the request and the reward, so the reward finds its target
  // gone. It must log an error and leave the character on foot.
  engine.destroy(vehicle().object());
  seconds(1.9);
  EXPECT_FALSE(gc->inCar);
  EXPECT_NE(error_text().find("the vehicle to unlock is gone"), std::string::npos);
}

class CharacterWithoutAds : public CharacterPrompts {
 protected:
  CharacterWithoutAds() : CharacterPrompts(false) {}
};

// The two request events are written even when no advert can follow. The grant never comes, so the
// companions stay as they were and the world pet's prompt remains open.
TEST_F(CharacterWithoutAds, PetRequestsAreLoggedAndNothingChanges) {
  const std::vector<bool> companions = shown(character->Pets);
  meets(*character->DemoPets[3], stv::TriggerPhase::Enter);
  const size_t mark = event_mark();
  character->ChangePet();
  character->ChangePetMobile(5);
  seconds(3);
  EXPECT_EQ(events(mark), (std::vector<std::string>{"Pet_Changed_By_Env", "Pet_Changed_By_Mbl"}));
  EXPECT_EQ(shown(character->Pets), companions);
  EXPECT_TRUE(character->ChangePetBtn->active_self());
}

}  // namespace
