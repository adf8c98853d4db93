/*
 * Judges a vehicle's speed at the moment a Player-tagged collider enters the trigger. A fast
 * enough pass sets Onetime, which shuts out further entries, and queues GiveReward after 1 s and
 * AllowAgain after 3 s, so the coins are paid before the next capture can start. A slow pass
 * leaves Onetime alone, and the next entry is judged at once.
 */
#include "missions/check_speed.hpp"

#include <cmath>
#include <string>

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "core/shown.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicles/vehicle_controller.hpp"

int CheckSpeed::shown_speed(float speed) {
  return static_cast<int>(std::nearbyint(speed));
}

void CheckSpeed::on_trigger_enter(stv::Collider& other) {
  if (!other.object().compare_tag("Player") || Onetime) return;
  const stv::VehicleController* vehicle = other.object().get_component_in_parent<stv::VehicleController>();
  if (!vehicle) return;
  const float s = vehicle->speed();
  const int v = shown_speed(s);
  GameController* gc = GameController::instance.get();
  // The unrounded speed decides the pass; v is only for display.
  if (s >= static_cast<float>(ReqSpeed)) {
    if (gc) show(gc->ScreenShotFlash);
    invoke(&CheckSpeed::AllowAgain, kRestTime);
    invoke(&CheckSpeed::GiveReward, kRewardDelay);
    if (gc) gc->CaptureSpeedShow(v, ReqSpeed);
    Onetime = true;
  } else if (gc) {
    gc->CaptureSlowSpeedShow(v, ReqSpeed);
  }
}

void CheckSpeed::GiveReward() {
  SaveData& save = SaveData::Instance();
  // Paid before the controller check, so without a controller only the caption and the burst are
  // lost.
  save.add_coins(Reward, {"CheckSpeed.GiveReward", PayCause::Play});
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  if (stv::SceneObject* caption = gc->CoinAnimatnTxt.get()) {
    if (stv::Text* text = caption->get_component<stv::Text>()) text->text = std::to_string(Reward);
    caption->set_active(true);
  }
  if (stv::UiParticles* burst = gc->Cashparticle.get()) burst->play();
}

void CheckSpeed::AllowAgain() {
  Onetime = false;
}

void CheckSpeed::describe(stv::TypeBuilder<CheckSpeed>& t) {
  t.field("Onetime", &CheckSpeed::Onetime)
      .field("ReqSpeed", &CheckSpeed::ReqSpeed)
      .field("Reward", &CheckSpeed::Reward)
      .op("GiveReward", &CheckSpeed::GiveReward)
      .op("AllowAgain", &CheckSpeed::AllowAgain);
}
