/*
 * Fills the HUD, showroom and dialog texts. The speed and vehicle name are polled each late update
 * and written only on a change, while the failure and earnings texts are set when their event or
 * enabling comes. RecentEarnings turns cash events into timed gains, which EarnedText sums up when
 * it is enabled.
 */
#include "camera/readouts.hpp"

#include <cmath>

#include "core/game_controller.hpp"
#include "core/save_data.hpp"
#include "menus/player_selection.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"

void Speedometer::late_update() {
  stv::Text* t = text.get();
  if (!t) return;
  const stv::VehicleController* car = engine().service<stv::VehicleManager>().active_player();
  const int speed = car ? static_cast<int>(std::lround(car->speed())) : 0;
  // shown_ starts at -1, so a first reading of 0 is still written.
  if (speed == shown_) return;
  shown_ = speed;
  t->text = std::to_string(speed) + " km/h";
}

void ShowroomVehicleName::late_update() {
  stv::Text* t = text.get();
  const PlayerSelection* showroom = PlayerSelection::instance().get();
  if (!t || !showroom || showroom->current < 0 || static_cast<size_t>(showroom->current) >= names.size())
    return;
  const std::string& name = names[static_cast<size_t>(showroom->current)];
  if (t->text != name) t->text = name;
}

void FailureMessage::Capture() {
  stv::Text* t = text.get();
  if (!t) return;
  const GameController* game = GameController::instance.get();
  const auto mode = static_cast<size_t>(game ? game->mission_played() : PlayMode::FreeRoam);
  // Entry 0 is never picked by mode alone: mode 0, or one beyond the list, falls through to the
  // jump level check below.
  if (mode > 0 && mode < by_mode.size()) {
    t->text = by_mode[mode];
    return;
  }
  bool jumping = false;
  for (const auto& level : jump_levels) jumping = jumping || (level && level->active_in_hierarchy());
  t->text = jumping && !by_mode.empty() ? by_mode[0] : free_roam;
}

void FailureMessage::describe(stv::TypeBuilder<FailureMessage>& t) {
  t.op("Capture", &FailureMessage::Capture);
}

void RecentEarnings::on_enable() {
  // The balance is read before subscribing, so coins already owned do not count as a gain. Changes
  // made while disabled are left out for the same reason.
  balance_ = SaveData::Instance().Coins();
  subscription_ = SaveData::Instance().allCashUpdate.subscribe(*this, &RecentEarnings::changed);
  subscribed_ = true;
}

void RecentEarnings::on_disable() {
  if (subscribed_) SaveData::Instance().allCashUpdate.unsubscribe(subscription_);
  subscribed_ = false;
}

void RecentEarnings::changed() {
  const int now = SaveData::Instance().Coins();
  // Spending only lowers the baseline: 500 to 300 to 450 records one gain of 150.
  if (now > balance_) gains_.push_back({engine().time().time, now - balance_});
  balance_ = now;
}

long long RecentEarnings::earned() {
  const double since = engine().time().time - window;
  // Expired gains are dropped for good, and only when someone asks. With a window of 8 at time 20,
  // a gain at 11.9 goes and one at exactly 12 stays.
  std::erase_if(gains_, [since](const Gain& g) { return g.at < since; });
  long long sum = 0;
  for (const Gain& g : gains_) sum += g.coins;
  return sum;
}

void EarnedText::on_enable() {
  stv::Text* t = text.get();
  RecentEarnings* source = earnings.get();
  if (t && source) t->text = before + std::to_string(source->earned()) + after;
}
