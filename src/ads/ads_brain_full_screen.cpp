// The three full-screen formats of the primary SDK: one mechanism, with the differences in tables.
#include "ads/ads_brain.hpp"
#include "ads/log_text.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/services/network.hpp"

// The log lines of one full-screen format. The ad callbacks keep a reference to the set they were
// given, so it must outlive the adverts; the three sets below have static storage.
struct AdsBrain::FullScreenTexts {
  const char* destroying;
  const char* loading;
  const char* load_failed;
  // Logged when the SDK reports neither an advert nor an error.
  const char* null_load;
  const char* loaded;
  // A pattern for fill_places(): {0} takes the paid value and {1} its currency code.
  const char* paid;
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* open_failed;
  const char* closed;
};

namespace {
using Texts = AdsBrain::FullScreenTexts;

const Texts kInterstitial{"Destroying interstitial ad.",
                          "Loading interstitial ad.",
                          "Interstitial ad failed to load an ad with error : ",
                          "Unexpected error: Interstitial load event fired with null ad and null error.",
                          "Interstitial ad loaded with response : ",
                          "Interstitial ad paid {0} {1}.",
                          "Interstitial ad recorded an impression.",
                          "Interstitial ad was clicked.",
                          "Interstitial ad full screen content opened.",
                          "Interstitial ad failed to open full screen content with error : ",
                          "Interstitial ad full screen content closed."};

const Texts kRewarded{"Destroying rewarded ad.",
                      "Loading rewarded ad.",
                      "Rewarded ad failed to load an ad with error : ",
                      "Unexpected error: Rewarded load event fired with null ad and null error.",
                      "Rewarded ad loaded with response : ",
                      "Rewarded ad paid {0} {1}.",
                      "Rewarded ad recorded an impression.",
                      "Rewarded ad was clicked.",
                      "Rewarded ad full screen content opened.",
                      "Rewarded ad failed to open full screen content with error : ",
                      "Rewarded ad full screen content closed."};

const Texts kRewardedInterstitial{
    "Destroying rewarded interstitial ad.",
    "Loading rewarded interstitial ad.",
    "Rewarded interstitial ad failed to load an ad with error : ",
    "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
    "Rewarded interstitial ad loaded with response : ",
    "Rewarded interstitial ad paid {0} {1}.",
    "Rewarded interstitial ad recorded an impression.",
    "Rewarded interstitial ad was clicked.",
    "Rewarded interstitial ad full screen content opened.",
    "Rewarded interstitial ad failed to open full screen content with error : ",
    "Rewarded interstitial ad full screen content closed."};

// Forgets a held advert of any format, writing the format's line.
template <class Ad>
void destroy_held(stv::Log& log, std::shared_ptr<Ad>& held, const Texts& texts) {
  // The loaders call this before every request they make, so an empty slot, as on the first load,
  // is normal and logs nothing.
  if (!held) return;
  log.plain(texts.destroying);
  // destroy() ends the SDK's advert even if something else still shares the pointer; reset() then
  // makes the show methods see an empty slot.
  held->destroy();
  held.reset();
}

}  // namespace

// Decides whether a load callback may keep its advert. A true result means the pointer is not
// null, and the callers dereference it on that strength.
bool AdsBrain::accept_load(const FullScreenTexts& texts, bool has_ad,
                           const std::optional<stv::AdError>& error) {
  // The error is tested first, so an advert that arrives together with an error is refused as
  // well.
  if (error) {
    engine().log().error(texts.load_failed + error->to_string());
    return false;
  }
  if (!has_ad) {
    engine().log().error(texts.null_load);
    return false;
  }
  return true;
}

// Connects a newly loaded advert to the log and to its own replacement: when it closes, reload
// requests the next one of the same format. The callbacks hold a Ref to the manager instead of a
// bare this, and do nothing once that no longer resolves.
void AdsBrain::register_events(stv::FullScreenAd& ad, const FullScreenTexts& texts,
                               void (AdsBrain::*reload)()) {
  engine().log().plain(texts.loaded + ad.response_info().to_string());
  const stv::Ref<AdsBrain> self(this);
  // Captured by copy in the callbacks below, because this local is gone by the time they run.
  auto plain = [self](std::string line) {
    if (AdsBrain* b = self.get()) b->engine().log().plain(line);
  };
  ad.on_paid = [plain, &texts](const stv::AdValue& v) {
    plain(fill_places(texts.paid, {std::to_string(v.value), v.currency_code}));
  };
  ad.on_impression_recorded = [plain, &texts] { plain(texts.impression); };
  ad.on_clicked = [plain, &texts] { plain(texts.clicked); };
  ad.on_full_screen_opened = [plain, &texts] { plain(texts.opened); };
  ad.on_full_screen_failed = [self, &texts](const stv::AdError& error) {
    if (AdsBrain* b = self.get()) b->engine().log().error(texts.open_failed + error.to_string());
  };
  // Closing only logs and reloads. A reward is paid from the callback given to show(), so closing
  // an advert early pays nothing by itself.
  ad.on_full_screen_closed = [self, &texts, reload] {
    AdsBrain* b = self.get();
    if (!b) return;
    b->engine().log().plain(texts.closed);
    (b->*reload)();
  };
}

// ---------------------------------------------------------------- interstitial

void AdsBrain::_iAd_Load_Ad() {
  // Tested before the held advert is destroyed, so a request made offline keeps the one already
  // loaded. The two rewarded loaders make no such test.
  if (!engine().service<stv::Network>().reachable()) {
    engine().log().error("No internet connection. Cannot load ad.");
    return;
  }
  // From here until the callback stores a new advert the slot is empty, and Show_iAd() turns to
  // the secondary SDK.
  Destory_IaD_Ad();
  engine().log().plain(kInterstitial.loading);
  engine().service<stv::PrimaryAdSdk>().load_interstitial(
      Brain_IDS().IAD_ID, stv::AdRequest{},
      [self = stv::Ref<AdsBrain>(this)](std::shared_ptr<stv::InterstitialAd> ad,
                                        std::optional<stv::AdError> error) {
        AdsBrain* b = self.get();
        // A refused load leaves the slot empty and is not retried here, so shows use the secondary
        // SDK until another load succeeds.
        if (!b || !b->accept_load(kInterstitial, ad != nullptr, error)) return;
        // Stored first, so the manager owns the advert by the time its events can arrive.
        b->_iAd_Ad = ad;
        b->IAD_EventHandlers(*ad);
      });
}

void AdsBrain::Destory_IaD_Ad() {
  destroy_held(engine().log(), _iAd_Ad, kInterstitial);
}

void AdsBrain::IAD_EventHandlers(stv::InterstitialAd& ad) {
  register_events(ad, kInterstitial, &AdsBrain::_iAd_Load_Ad);
}

// Shows the primary SDK's interstitial if one is ready, else the secondary SDK's. The next primary
// load follows from the closed event in the first case and from on_secondary_show_complete() in
// the second.
void AdsBrain::Show_iAd() {
  mark_ad_showing();
  // Holding an advert is not enough: can_show() may still refuse one that was loaded earlier.
  if (_iAd_Ad && _iAd_Ad->can_show()) {
    engine().log().plain("Showing interstitial ad.");
    _iAd_Ad->show();
  } else {
    engine().service<stv::SecondaryAdSdk>().show(Brain_IDS().Sec_IAD_ID, secondary_listener());
  }
}

// ---------------------------------------------------------------- rewarded

void AdsBrain::Load_RAD_Ad() {
  // The old advert goes before the request, so Show_RAD() uses the secondary SDK while the new one
  // loads.
  DEStory_RAD_Ad();
  engine().log().plain(kRewarded.loading);
  engine().service<stv::PrimaryAdSdk>().load_rewarded(
      Brain_IDS().RAD_ID, stv::AdRequest{},
      [self = stv::Ref<AdsBrain>(this)](std::shared_ptr<stv::RewardedAd> ad,
                                        std::optional<stv::AdError> error) {
        AdsBrain* b = self.get();
        // The manager is checked first, since accept_load() needs its engine to log a refusal.
        if (!b || !b->accept_load(kRewarded, ad != nullptr, error)) return;
        b->RaD_Ad = ad;
        b->RAD_EventHandlers(*ad);
      });
}

void AdsBrain::DEStory_RAD_Ad() {
  destroy_held(engine().log(), RaD_Ad, kRewarded);
}

void AdsBrain::RAD_EventHandlers(stv::RewardedAd& ad) {
  register_events(ad, kRewarded, &AdsBrain::Load_RAD_Ad);
}

// Shows a rewarded advert from whichever SDK has one and pays through the shared reward slot.
void AdsBrain::Show_RAD(AfterAd rewardAfterAd) {
  // Stored before either show, because both routes pay from this slot. There is only one: a second
  // rewarded show started before the first has paid replaces the first callback.
  statics().RewardPlayer = std::move(rewardAfterAd);
  mark_ad_showing();
  if (RaD_Ad && RaD_Ad->can_show()) {
    engine().log().plain("Showing rewarded ad.");
    // Runs when the SDK grants the reward, which is separate from the advert opening or closing.
    RaD_Ad->show([self = stv::Ref<AdsBrain>(this)](const stv::Reward& reward) {
      AdsBrain* b = self.get();
      if (!b) return;
      b->engine().log().plain(fill_places("Rewarded ad granted a reward: {0} {1}",
                                          {stv::format_number(reward.amount), reward.type}));
      b->pay_reward();
    });
  } else {
    // On this route the payment comes from on_secondary_show_complete(), which requires the advert
    // to have been watched to completion.
    engine().service<stv::SecondaryAdSdk>().show(Brain_IDS().Sec_RAD_ID, secondary_listener());
  }
}

// ---------------------------------------------------------------- rewarded interstitial

void AdsBrain::Load_iRaD() {
  // As with the other rewarded format, the held advert is given up without a network test, even if
  // the new request then fails.
  Destroy_iRaD();
  engine().log().plain(kRewardedInterstitial.loading);
  engine().service<stv::PrimaryAdSdk>().load_rewarded_interstitial(
      Brain_IDS().IRAD_ID, stv::AdRequest{},
      [self = stv::Ref<AdsBrain>(this)](std::shared_ptr<stv::RewardedInterstitialAd> ad,
                                        std::optional<stv::AdError> error) {
        AdsBrain* b = self.get();
        if (!b || !b->accept_load(kRewardedInterstitial, ad != nullptr, error)) return;
        // The member keeps the advert alive after this callback returns; the handlers on the next
        // line only attach to it.
        b->R_IaD_Ad = ad;
        b->RIAD_EventHandlers(*ad);
      });
}

void AdsBrain::Destroy_iRaD() {
  destroy_held(engine().log(), R_IaD_Ad, kRewardedInterstitial);
}

void AdsBrain::RIAD_EventHandlers(stv::RewardedInterstitialAd& ad) {
  register_events(ad, kRewardedInterstitial, &AdsBrain::Load_iRaD);
}

// Works like Show_RAD() with the other format and uses the same reward slot, so the two must not
// be pending together.
void AdsBrain::Show_IrAd(AfterAd _rewardAfterAd) {
  statics().RewardPlayer = std::move(_rewardAfterAd);
  mark_ad_showing();
  if (R_IaD_Ad && R_IaD_Ad->can_show()) {
    R_IaD_Ad->show([self = stv::Ref<AdsBrain>(this)](const stv::Reward& reward) {
      AdsBrain* b = self.get();
      if (!b) return;
      b->engine().log().plain("Rewarded interstitial ad rewarded : " + stv::format_number(reward.amount));
      b->pay_reward();
    });
  } else {
    // The secondary SDK is given only a rewarded and an interstitial placement, so this format
    // falls back to the rewarded one.
    engine().service<stv::SecondaryAdSdk>().show(Brain_IDS().Sec_RAD_ID, secondary_listener());
  }
}
