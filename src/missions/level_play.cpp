/*
 * Opens a mission offer when the player enters the volume, closes it on exit or decline, and runs
 * the countdown text in between. TimerReset is true just while the offer is open and gates the
 * counting.
 */
#include "missions/level_play.hpp"

#include <cmath>
#include <string>

#include "platform/physics/collider.hpp"

void MissionStartPoint::on_trigger_enter(stv::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  claim();
  engine().set_time_scale(kOfferTimeScale);
  TimeRem = kCountdownFrom;
  TimerReset = true;
  show_panel(true);
}

void MissionStartPoint::on_trigger_exit(stv::Collider&) {
  declin();
}

void MissionStartPoint::declin() {
  TimeRem = kCountdownFrom;
  TimerReset = false;
  engine().set_time_scale(1.0f);
  show_panel(false);
}

void MissionStartPoint::count_down() {
  // At a tenth of normal speed this is 0.7 units per real second, so 5 lasts about 7 s.
  if (TimerReset) TimeRem -= kCountdownRate * engine().time().delta_time;
  if (!TimerReset && !claimed()) return;
  if (stv::Text* text = Timer.get()) text->text = std::to_string(static_cast<int>(std::floor(TimeRem)));
  if (TimeRem < 0) TimeRem = kCountdownFrom;
}

void MissionStartPoint::show_panel(bool shown) const {
  if (stv::SceneObject* o = panel.get()) o->set_active(shown);
}
