// The seven-day reward calendar: each day's slot unlocks once a whole day has passed since the previous
// claim and pays coins or NOS charges; a countdown shows the time to the next slot; after the seventh
// claim the week starts again at day 1. Missed days grant nothing extra: the next slot simply waits.
#pragma once

#include <array>

#include "platform/engine/engine.hpp"
#include "platform/services/date_time.hpp"
#include "platform/ui/text.hpp"

class RewardTimer : public stv::Component {
 public:
  static constexpr int kSlots = 7;
  static constexpr float kDay = 86400;

  std::array<stv::Ref<stv::SceneObject>, kSlots> ClaimBtns;
  std::array<stv::Ref<stv::SceneObject>, kSlots> aCTIVATEDrEWARDiMG;
  std::array<stv::Ref<stv::SceneObject>, kSlots> Claimed;
  stv::DateTime currentDate;
  stv::DateTime LastClaimed;
  stv::DateTime oldDate;
  int Day = 0;
  bool collected = false;
  float timeRemaining = kDay;  // seconds
  stv::Ref<stv::Text> timeText;
  stv::Ref<stv::Text> timeText2;
  stv::Ref<stv::SceneObject> Panel;

  void start() override;
  void fixed_update() override { Check(); }
  void on_application_quit() override;

  void ClaimReward(int i);
  void back();
  void Check();
  void ClaimedRewardDays();
  void activeCalimedOnes();
  void ClaimedCheck(int x);
  void DisplayTime(float timeToDisplay);

  static void describe(stv::TypeBuilder<RewardTimer>& t);

 private:
  void offer(int slot);
  void set_captions_shown(bool shown);
  int whole_days() const;

  // A claim has been made; the countdown is then the last claim + one day − now, read from the clock.
  bool claimed_once_ = false;
};
