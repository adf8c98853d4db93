/*
 * Runs the walking character's prompts and the adverts behind them. Entering a vehicle or a pet
 * remembers that body and shows a button, and leaving closes what that same body opened. The
 * buttons ask AdsPackageHandler for an advert and hand it a weak callback, which does the unlock
 * or the pet change, so without a handler nothing is granted. World pets are chosen by `petid` and
 * phone pets by `L`; both are set before the advert is asked for and read when the callback runs.
 */
#include "vehicle/char_stats.hpp"

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/analytics_client.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/dog_id.hpp"
#include "vehicle/phone_manager.hpp"
#include "vehicle/player_stats.hpp"

namespace {

constexpr int kCatsFrom = 5;    // pet numbers from here on are cats
constexpr int kBannerUpTo = 7;  // the name banner exists for pet numbers 0..7
constexpr double kBannerTime = 3.0;

// The object of the body behind a collider: its rigid body's object, else its own.
stv::SceneObject& body_of(stv::Collider& c) {
  stv::RigidBody* body = c.attached_rigidbody();
  return body ? body->object() : c.object();
}

// The vehicle named in `Player` comes first, then one on the same object; null when there is
// neither.
stv::VehicleController* controller_of(PlayerStats& stats) {
  if (stv::VehicleController* v = stats.Player.get()) return v;
  return stats.get_component<stv::VehicleController>();
}

// The button and demo lists may be shorter than `Pets`; an index past their end is skipped.
template <class T>
void set_entry(std::vector<stv::Ref<T>>& list, size_t i, bool on) {
  if (i < list.size()) set_shown(list[i], on);
}

}  // namespace

void CharStats::start() {
  stv::single<CharStats>(engine()) = this;
}

void CharStats::on_trigger_enter(stv::Collider& other) {
  stv::SceneObject& body = body_of(other);
  if (body.tag() == "Player") {
    PlayerStats* stats = body.get_component<PlayerStats>();
    // A body tagged "Player" without PlayerStats opens no prompt and leaves OutPos alone.
    if (!stats) return;
    OutPos = stats;
    if (stv::VehicleController* vehicle = controller_of(*stats))
      engine().service<stv::VehicleManager>().register_player(*vehicle);
    show(stats->Lock ? UnlockPanel : EnterBtn);
  } else if (body.tag() == "Pet") {
    // A pet without a DogId still gets the button, with `petid` as it was.
    if (DogId* dog = body.get_component<DogId>()) petid = dog->ID;
    pet_body_ = body;
    show(ChangePetBtn);
  }
}

void CharStats::on_trigger_exit(stv::Collider& other) {
  // Hiding the character ends its contacts too; that is not the vehicle walking away.
  if (!object().active_in_hierarchy()) return;
  stv::SceneObject& body = body_of(other);
  // Only the body that opened a prompt closes it: a ball or a passing car leaves the vehicle's alone.
  if (PlayerStats* stats = OutPos.get(); stats && &stats->object() == &body) {
    hide(EnterBtn);
    hide(UnlockPanel);
    OutPos.reset();
    stv::VehicleManager& manager = engine().service<stv::VehicleManager>();
    // If another vehicle has become the active player meanwhile, it stays registered.
    if (manager.active_player() == controller_of(*stats)) manager.deregister_player();
  }
  if (pet_body_.get() == &body) {
    hide(ChangePetBtn);
    pet_body_.reset();
  }
}

void CharStats::UnlockThroughAD() {
  AdsPackageHandler* ads = AdsPackageHandler::find();
  if (!ads) return;
  // Captured before the advert is asked for, so the callback finds the vehicle even when walking
  // away has reset OutPos.
  unlocking_ = OutPos;
  ads->ShowInt(stv::weak_callback(*this, &CharStats::UnlockAD), false);
}

void CharStats::UnlockAD() {
  // get() gives null both for a reference never set and for a vehicle destroyed since. The
  // generation tells them apart: never set falls back to OutPos, destroyed ends in the error
  // below, so a vehicle met later is not unlocked by mistake.
  const bool was_captured = unlocking_.id().generation != 0;
  PlayerStats* stats = was_captured ? unlocking_.get() : OutPos.get();
  // Cleared so that a later direct call starts from OutPos again.
  unlocking_.reset();
  if (!stats) {
    engine().log().error(std::string("CharStats \"") + object().path() +
                         "\": " + (was_captured ? "the vehicle to unlock is gone" : "no vehicle to unlock") +
                         "; nothing is unlocked.");
    return;
  }
  stats->Lock = false;
  hide(stats->CarUnlockObj);
  hide(UnlockPanel);
  // Walking off during the advert may have cleared OutPos and the active player; both are put back
  // before EnterAfterAd().
  OutPos = stats;
  if (stv::VehicleController* vehicle = controller_of(*stats))
    engine().service<stv::VehicleManager>().register_player(*vehicle);
  if (GameController* gc = GameController::instance.get()) gc->EnterAfterAd();
  log_event("Car_Unlock_Through_Ad");
}

void CharStats::ChangePet() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->ShowInt(stv::weak_callback(*this, &CharStats::pETGRANT), false);
  log_event("Pet_Changed_By_Env");
}

// The index in `Pets` is the pet number. With three pets and `petid` 1, companion 1 is shown and 0
// and 2 are hidden, while the demo pets do the reverse: 1 disappears from the world and 0 and 2
// stand there.
void CharStats::pETGRANT() {
  for (size_t i = 0; i < Pets.size(); ++i) {
    const bool chosen = static_cast<int>(i) == petid;
    set_shown(Pets[i], chosen);
    set_entry(DemoPets, i, !chosen);
    set_entry(Pets_btn, i, chosen);
    // Inside the loop, so a number outside `Pets` plays nothing.
    if (chosen) pet_sound(petid);
  }
  hide(ChangePetBtn);
  PetNameById();
}

void CharStats::ChangePetMobile(int k) {
  // Kept in a member because the callback takes no argument.
  L = k;
  if (AdsPackageHandler* ads = AdsPackageHandler::find())
    ads->ShowRewardedVideo(stv::weak_callback(*this, &CharStats::bTNcLICK));
  log_event("Pet_Changed_By_Mbl");
}

// The phone's counterpart of pETGRANT(): it goes by `L`, leaves the demo pets as they are and
// closes the phone.
void CharStats::bTNcLICK() {
  for (size_t i = 0; i < Pets.size(); ++i) {
    const bool chosen = static_cast<int>(i) == L;
    set_shown(Pets[i], chosen);
    set_entry(Pets_btn, i, chosen);
  }
  pet_sound(L);
  hide(pHONE);
  if (PhoneManager* phone = PhoneManager::instance().get()) phone->DisableWannaWatch();
  PetNAME();
}

void CharStats::PetNameById() {
  name_banner(petid, "Pet_Env_Name");
}

void CharStats::PetNAME() {
  name_banner(L, "Pet_Mbl_Name");
}

void CharStats::PetNAMEoFF() {
  hide(PetName);
}

void CharStats::sHOWaD() {
  // The empty callback means that watching this advert grants nothing.
  if (AdsPackageHandler* ads = AdsPackageHandler::find()) ads->ShowInt({}, false);
}

void CharStats::name_banner(int id, const char* event) {
  // The sign is tested first, since a negative number cast to size_t would become huge.
  if (id < 0 || static_cast<size_t>(id) >= PetsNames.size()) {
    engine().log().error("CharStats \"" + object().path() + "\": pet " + std::to_string(id) +
                         " has no entry in PetsNames (" + std::to_string(PetsNames.size()) +
                         " names); no name is shown or logged.");
    return;
  }
  const std::string& name = PetsNames[static_cast<size_t>(id)];
  // A named pet above the limit is logged without a banner: 7 gets both, 8 just the event.
  if (id <= kBannerUpTo) {
    show(PetName);
    if (stv::Text* text = Name.get()) text->text = name;
    invoke(&CharStats::PetNAMEoFF, kBannerTime);
  }
  // Joined without a separator, so a pet called Rex from the world logs "Pet_Env_NameRex".
  log_event(event + name);
}

void CharStats::pet_sound(int id) {
  // Pet 4 still barks; pet 5 is the first to use the cat sound.
  if (SoundManager* music = SoundManager::instance().get())
    music->onButtonClickSound(id < kCatsFrom ? music->Dog : music->Cat);
}

void CharStats::log_event(const std::string& name) {
  engine().service<stv::AnalyticsClient>().log_event(name);
}

void CharStats::describe(stv::TypeBuilder<CharStats>& t) {
  // OutPos is exposed as its object's name, empty when the character stands at no vehicle.
  t.field("petid", &CharStats::petid)
      .field("L", &CharStats::L)
      .property<std::string>("OutPos",
                             [](const CharStats& c) { return c.OutPos ? c.OutPos->object().name() : ""; })
      .op("UnlockThroughAD", &CharStats::UnlockThroughAD)
      .op("UnlockAD", &CharStats::UnlockAD)
      .op("ChangePet", &CharStats::ChangePet)
      .op("pETGRANT", &CharStats::pETGRANT)
      .op("ChangePetMobile", &CharStats::ChangePetMobile)
      .op("bTNcLICK", &CharStats::bTNcLICK)
      .op("PetNameById", &CharStats::PetNameById)
      .op("PetNAME", &CharStats::PetNAME)
      .op("PetNAMEoFF", &CharStats::PetNAMEoFF)
      .op("sHOWaD", &CharStats::sHOWaD);
}
