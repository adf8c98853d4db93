/*
 * Each button turns its held flag into a pedal value, integrating it over time in `update`. One
 * class serves the pedals and the NOS button, and `NosBtn` selects the behaviour. The NOS button
 * sets the throttle's flag through `RaceBtn`, while the throttle asks through `NosButtn` whether
 * NOS still holds it. The charge count lives in `SaveKeys::NOS`, and both places here that change
 * it then refresh the displayed number.
 */
#include "vehicle/drive_button.hpp"

#include <algorithm>

#include "ads/ads_package_handler.hpp"
#include "core/game_controller.hpp"
#include "core/save_keys.hpp"
#include "platform/sdk/analytics_client.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "vehicle/player_stats.hpp"

namespace {

constexpr float kLowNos = 0.2f;  // at or below this gauge fill the one-tap NOS lets go
constexpr int kChargesPerAdvert = 2;

DriveButton* button_on(const stv::Ref<stv::SceneObject>& o) {
  stv::SceneObject* object = o.get();
  return object ? object->get_component<DriveButton>() : nullptr;
}

// The PlayerStats of the vehicle being driven, or null when none is or it has none.
PlayerStats* driven_stats() {
  stv::VehicleController* vehicle = stv::Engine::current().service<stv::VehicleManager>().active_player();
  return vehicle ? vehicle->get_component<PlayerStats>() : nullptr;
}

void refresh_nos_count() {
  if (GameController* gc = GameController::instance.get()) gc->ChangeNosValue();
}

}  // namespace

void DriveButton::set_pressing(const stv::Ref<stv::SceneObject>& o, bool on) {
  if (DriveButton* b = button_on(o)) b->isPressing = on;
}

bool DriveButton::pressing(const stv::Ref<stv::SceneObject>& o) {
  DriveButton* b = button_on(o);
  return b && b->isPressing;
}

// A button without a gauge image reads as empty, so callers test `NosFill` first where empty and
// absent must differ.
float DriveButton::nos_fill() const {
  const stv::Image* fill = NosFill.get();
  return fill ? fill->fill_amount() : 0.0f;
}

void DriveButton::awake() {
  stv::single<DriveButton>(engine()) = this;
  button = get_component<stv::Button>();
  if (NosBtn) refresh_nos_count();
}

// Drops the value at once, without the ramp. Running it on both enable and disable keeps a button
// hidden under a finger from staying pressed or coming back pressed.
void DriveButton::release_all() {
  isPressing = false;
  input = 0;
}

void DriveButton::on_enable() {
  release_all();
}

void DriveButton::on_disable() {
  release_all();
}

void DriveButton::on_pointer_down(const stv::PointerEvent&) {
  // The NOS button starts with its click alone.
  if (!NosBtn) isPressing = true;
}

void DriveButton::on_pointer_up(const stv::PointerEvent&) {
  isPressing = false;
  // The throttle stays held while the NOS button holds it.
  if (RaceBtn) isPressing = pressing(NosButtn);
}

void DriveButton::update() {
  if (const stv::Button* b = button.get(); b && !b->interactable) {
    release_all();
    return;
  }
  const float dt = engine().time().delta_time;
  // With a sensitivity of 5 and a frame of 0.02 s, a held button gains 0.1 per frame and reaches 1
  // after about 0.2 s. The clamp keeps long frames within range.
  input = std::clamp(input + (isPressing ? dt * sensitivity : -dt * gravity), 0.0f, 1.0f);
  // This runs after the ramp, so letting go lowers this button's own input from the next frame on.
  if (NosBtn && NosFill && nos_fill() <= kLowNos) {
    set_pressing(RaceBtn, false);
    set_pressing(NosButtn, false);
  }
}

void DriveButton::ClickBrake() {
  if (PlayerStats* stats = driven_stats()) stats->OnBrakeDown();
}

void DriveButton::ReleaseBrake() {
  if (PlayerStats* stats = driven_stats()) stats->OnBrakeUp();
}

void DriveButton::ClickNosOneTime() {
  const int charges = SaveKeys::NOS.get();
  auto& analytics = engine().service<stv::AnalyticsClient>();
  if (charges <= 0) {
    engine().log().plain("Enter3");
    if (AdsPackageHandler* ads = AdsPackageHandler::find())
      ads->ShowInt(stv::weak_callback(*this, &DriveButton::GiveReward), false);
    analytics.log_event("Nos_Get_ByAd");
    return;
  }
  isPressing = true;
  // The hold and the release share one threshold: at exactly 0.2 the throttle is pressed here, and
  // the next `update` lets it go.
  if (NosFill && nos_fill() >= kLowNos) set_pressing(RaceBtn, true);
  SaveKeys::NOS.add(-1, {"DriveButton.ClickNosOneTime"});
  refresh_nos_count();
  analytics.log_event("One_Shot_Nos_Click");
}

// Only adds to the stock, for example from 0 to 2; NOS does not start until the player taps again.
void DriveButton::GiveReward() {
  SaveKeys::NOS.add(kChargesPerAdvert, {"DriveButton.GiveReward", PayCause::Advert});
  refresh_nos_count();
}

void DriveButton::describe(stv::TypeBuilder<DriveButton>& t) {
  t.field("sensitivity", &DriveButton::sensitivity)
      .field("gravity", &DriveButton::gravity)
      .field("isPressing", &DriveButton::isPressing)
      .field("NosBtn", &DriveButton::NosBtn)
      .op("ClickBrake", &DriveButton::ClickBrake)
      .op("ReleaseBrake", &DriveButton::ReleaseBrake)
      .op("ClickNosOneTime", &DriveButton::ClickNosOneTime)
      .op("GiveReward", &DriveButton::GiveReward);
}
