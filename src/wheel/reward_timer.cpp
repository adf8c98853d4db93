/*
 * Drives the daily calendar from saved state. After start has loaded the last claim, Check runs on
 * each fixed step: it turns the time since oldDate into the countdown and, once a whole day has
 * gone by, offers a slot through offer. ClaimReward pays that slot and restarts the day by moving
 * oldDate to now. SaveKeys::lastClaimedDay holds the claimed slot after a claim but the unlocked
 * one after Check has advanced it; SaveKeys::clicked tells the two states apart, so Check must set
 * it and ClaimReward must clear it.
 */
#include "wheel/reward_timer.hpp"

#include <cmath>
#include <cstdio>

#include "ads/ads_package_handler.hpp"
#include "ads/analytics_events.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "wheel/stored_time.hpp"

namespace {

struct SlotReward {
  int coins;
  int nos;
};
// Indexed by slot, so entry 2 (day 3) pays 1000 coins. A shorter list would still compile and
// leave the last slots paying nothing.
constexpr std::array<SlotReward, RewardTimer::kSlots> kRewards{
    {{500, 0}, {0, 2}, {1000, 0}, {0, 5}, {2500, 0}, {3000, 0}, {0, 10}}};

bool valid_slot(int slot) {
  return slot >= 0 && slot < RewardTimer::kSlots;
}

}  // namespace

void RewardTimer::start() {
  // With a stored claim this value does not last: Check recomputes the countdown from the date.
  timeRemaining -= SaveKeys::Timepassed.get();
  if (std::optional<stv::DateTime> last = read_stored_time(SaveKeys::LastClaimed)) {
    oldDate = *last;
    LastClaimed = *last;
    claimed_once_ = true;
  }
  Check();
  ClaimedRewardDays();
  activeCalimedOnes();
}

int RewardTimer::whole_days() const {
  // 86399 s gives 0 and 86400 s gives 1. Callers only ask for at least 1, so three missed days
  // count like one.
  return static_cast<int>(std::floor(stv::seconds_between(oldDate, local_now()) / kDay));
}

void RewardTimer::Check() {
  currentDate = local_now();
  const double span = stv::seconds_between(oldDate, currentDate);
  if (claimed_once_) {
    // After a claim the countdown is what really remains, also after a restart or a clock change;
    // it shows 0 once the next slot is due.
    timeRemaining = static_cast<float>(std::max(0.0, kDay - span));
    SaveKeys::Timepassed.set(static_cast<float>(span));
    DisplayTime(timeRemaining);
  } else if (timeRemaining > 0) {
    timeRemaining -= engine().time().delta_time;
    SaveKeys::Timepassed.set(static_cast<float>(span));
    DisplayTime(timeRemaining);
  }
  const int days = whole_days();
  if (SaveKeys::Day(0).get() == 1) {
    if (days < 1) return;
    timeRemaining = 0;
    // The slot moves on once per claim; without this exit every fixed step would raise
    // lastClaimedDay again.
    if (SaveKeys::clicked.get() == 1) return;
    const int slot = SaveKeys::lastClaimedDay.get() + 1;
    SaveKeys::lastClaimedDay.set(slot);
    if (slot <= kSlots - 1) offer(slot);
    SaveKeys::clicked.set(1);
  } else if (days >= 1) {
    // Slot 0 is unclaimed, as on a first run or after the week has wrapped, so the stored slot is
    // offered without advancing it.
    offer(SaveKeys::lastClaimedDay.get());
  }
}

void RewardTimer::offer(int slot) {
  if (!valid_slot(slot)) return;
  show(ClaimBtns[slot]);
  show(aCTIVATEDrEWARDiMG[slot]);
  show(Panel);
}

void RewardTimer::set_captions_shown(bool shown) {
  for (const stv::Ref<stv::Text>* caption : {&timeText, &timeText2})
    if (stv::Text* t = caption->get()) t->object().set_active(shown);
}

void RewardTimer::ClaimReward(int i) {
  if (!valid_slot(i)) {
    engine().log().error("RewardTimer: ClaimReward(" + std::to_string(i) + "): there is no such day slot.");
    return;
  }
  SaveKeys::Day(i).set(1);
  hide(aCTIVATEDrEWARDiMG[i]);
  show(Panel);
  show(Claimed[i]);

  SaveKeys::clicked.set(0);
  LastClaimed = local_now();
  SaveKeys::LastClaimed.set(LastClaimed.to_string());
  claimed_once_ = true;

  set_captions_shown(true);
  timeRemaining = kDay;

  // Check has already stored 6 when the seventh slot is claimed, so that claim takes the else
  // branch. The flags are cleared after Day(i) was set above, or day 7 would stay marked.
  if (SaveKeys::lastClaimedDay.get() < kSlots - 1) {
    SaveKeys::lastClaimedDay.set(i);
  } else {
    SaveKeys::lastClaimedDay.set(0);
    for (int k = 0; k < kSlots; ++k) SaveKeys::Day(k).set(0);
  }
  ClaimedCheck(i);

  const SlotReward reward = kRewards[i];
  const PayReason why{"RewardTimer.ClaimReward"};
  if (reward.coins > 0) SaveData::Instance().add_coins(reward.coins, why);
  if (reward.nos > 0) SaveKeys::NOS.add(reward.nos, why);
  AnalyticsEvents::Log_Event("DR_Day_" + std::to_string(i + 1) + "_Claim");
}

void RewardTimer::ClaimedCheck(int x) {
  oldDate = local_now();
  if (valid_slot(x)) hide(ClaimBtns[x]);
}

void RewardTimer::ClaimedRewardDays() {
  // Up to the seventh slot: one unlocked before a restart and not yet claimed is offered again.
  const int slot = SaveKeys::lastClaimedDay.get();
  // start calls Check first, so a slot that fell due while the game was closed is already advanced
  // here. The captions stay hidden until ClaimReward shows them.
  if (slot <= kSlots - 1 && whole_days() >= 1) {
    offer(slot);
    set_captions_shown(false);
  }
}

void RewardTimer::activeCalimedOnes() {
  for (int i = 0; i < kSlots; ++i) set_shown(Claimed[i], SaveKeys::Day(i).get() == 1);
}

void RewardTimer::DisplayTime(float timeToDisplay) {
  const double t = timeToDisplay;
  // Wrapping at 48 rather than 24 lets a full day print as 24:00:00; 56400 s prints as 15:40:00.
  const int hours = static_cast<int>(std::floor(std::fmod(t / 3600, 48)));
  const int minutes = static_cast<int>(std::floor(std::fmod(t / 60, 60)));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60)));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
  for (const stv::Ref<stv::Text>* caption : {&timeText, &timeText2})
    if (stv::Text* c = caption->get()) c->text = text;
}

void RewardTimer::back() {
  if (AdsPackageHandler* ads = AdsPackageHandler::find()) ads->ShowInt({}, false);
  hide(Panel);
}

void RewardTimer::on_application_quit() {
  // The date-time as its 64-bit serialized value: ticks of 100 ns since 0001-01-01.
  SaveKeys::LeaveTimeData.set(std::to_string(local_now().to_seconds() * 10'000'000));
}

void RewardTimer::describe(stv::TypeBuilder<RewardTimer>& t) {
  t.field("timeRemaining", &RewardTimer::timeRemaining)
      .field("Day", &RewardTimer::Day)
      .field("collected", &RewardTimer::collected)
      .property<std::string>("oldDate", [](const RewardTimer& r) { return r.oldDate.to_string(); })
      .property<std::string>("LastClaimed", [](const RewardTimer& r) { return r.LastClaimed.to_string(); })
      .op("ClaimReward", &RewardTimer::ClaimReward)
      .op("back", &RewardTimer::back)
      .op("Check", &RewardTimer::Check)
      .op("ClaimedRewardDays", &RewardTimer::ClaimedRewardDays)
      .op("activeCalimedOnes", &RewardTimer::activeCalimedOnes)
      .op("ClaimedCheck", &RewardTimer::ClaimedCheck)
      .op("DisplayTime", &RewardTimer::DisplayTime);
}
