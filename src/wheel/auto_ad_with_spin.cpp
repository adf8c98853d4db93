/*
 * Counts down in update and hands over to expire at zero, which stores a spin, opens the offer or
 * the rating prompt, freezes the vehicle and stops the countdown. It stays stopped until AfterAd,
 * reached from ResetspinTimer through Back, or directly from the rating panel once stars are
 * chosen. AfterAd shows and releases again what expire hid and froze, so a change to one usually
 * needs its counterpart in the other.
 */
#include "wheel/auto_ad_with_spin.hpp"

#include <cmath>
#include <cstdio>

#include "ads/ads_package_handler.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "core/vehicle_package.hpp"
#include "wheel/rating_promo.hpp"

namespace {

constexpr int kOfferVariants = 3;
constexpr float kNoticeTime = 10;
constexpr int kRated = 5;

}  // namespace

void AutoAdWithSpin::start() {
  stv::single<AutoAdWithSpin>(engine()) = this;
  SpinTimerIsRuning = true;
}

void AutoAdWithSpin::update() {
  if (!SpinTimerIsRuning) return;
  if (SpinTimeRemaining > 0) {
    if (SpinTimeRemaining < kNoticeTime) show(AdsLoad);
    // The last step can pass zero: 0.010 - 0.016 leaves -0.006, which reads 00:00, and the next
    // frame calls expire.
    SpinTimeRemaining -= engine().time().delta_time;
    DisplayTime(SpinTimeRemaining);
  } else {
    expire();
  }
}

void AutoAdWithSpin::expire() {
  SaveKeys::SpinAvail.add(1, {"AutoAdWithSpin.expire", PayCause::Play});
  hide(AdsLoad);
  SpinTimeRemaining = 0;
  if (SaveKeys::RateUsStatus.get() == kRated || count != 0) {
    show_offer();
  } else {
    if (RatingPromo* prompt = engine().find_object_of_type<RatingPromo>()) prompt->RateUS();
    // Set whether or not a prompt was found, so later expiries take the offer branch.
    count = 1;
  }
  hide(PauseBg);
  hide(Coin);
  freeze_player_vehicle(freeze_);
  SpinTimerIsRuning = false;
  StopNormalGameTime = true;
}

void AutoAdWithSpin::show_offer() {
  show(offerpanel);
  const int variant = engine().random().range(0, kOfferVariants);
  // A drawn variant beyond the end of the list shows no picture; the offer panel itself is already
  // open.
  if (variant < static_cast<int>(MyOfferPanel.size())) show(MyOfferPanel[variant]);
}

void AutoAdWithSpin::DisplayTime(float timeToDisplay) {
  // The added second rounds a started second up: 59.4 becomes 60.4 and reads 01:00, and 0.4 reads
  // 00:01 instead of 00:00.
  const float t = timeToDisplay + 1;
  const int minutes = static_cast<int>(std::floor(t / 60));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  if (stv::Text* caption = SpinTimeTxt.get()) caption->text = text;
}

void AutoAdWithSpin::ResetspinTimer() {
  AdsPackageHandler* ads = AdsPackageHandler::find();
  if (!ads) return;
  if (ContinueAdverts >= 2)
    ads->ShowInt(stv::weak_callback(*this, &AutoAdWithSpin::Back), false);
  else
    Back();
}

void AutoAdWithSpin::Back() {
  AdsPackageHandler* ads = AdsPackageHandler::find();
  if (!ads) return;
  if (ContinueAdverts >= 1)
    ads->ShowInt(stv::weak_callback(*this, &AutoAdWithSpin::AfterAd), false);
  else
    AfterAd();
}

void AutoAdWithSpin::AfterAd() {
  SpinTimerIsRuning = true;
  SpinTimeRemaining = RestartTime;
  hide(offerpanel);
  freeze_.release();
  show(PauseBg);
  show(Coin);
  // Hides the whole list, because the drawn variant is not remembered.
  for (const stv::Ref<stv::SceneObject>& variant : MyOfferPanel) hide(variant);
}

void AutoAdWithSpin::describe(stv::TypeBuilder<AutoAdWithSpin>& t) {
  t.field("SpinTimerIsRuning", &AutoAdWithSpin::SpinTimerIsRuning)
      .field("StopNormalGameTime", &AutoAdWithSpin::StopNormalGameTime)
      .field("SpinTimeRemaining", &AutoAdWithSpin::SpinTimeRemaining)
      .field("count", &AutoAdWithSpin::count)
      .field("RestartTime", &AutoAdWithSpin::RestartTime)
      .field("ContinueAdverts", &AutoAdWithSpin::ContinueAdverts)
      .op("ResetspinTimer", &AutoAdWithSpin::ResetspinTimer)
      .op("Back", &AutoAdWithSpin::Back)
      .op("AfterAd", &AutoAdWithSpin::AfterAd)
      .op("DisplayTime", &AutoAdWithSpin::DisplayTime);
}
