/*
 * Holds at most one loaded app-open advert and shows it when the application comes back from a
 * pause. LoadAppOpenAd asks the SDK for one; the answer arrives in a callback, which stores the
 * advert with its expiry time and hooks up its events. Closing the advert, or failing to present
 * it, starts the next load. The banners of the linked AdsBrain are hidden before the advert and
 * shown again after it closes.
 */
#include "ads/app_open_ad_controller.hpp"

#include "ads/ads_brain.hpp"
#include "ads/log_text.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/services/clock.hpp"

void AppOpenAdController::awake() {
  Instance = this;
}

// The expiry instant itself no longer counts: with kFreshSeconds at 14,400, an advert loaded at
// 10:00:00 is available through 13:59:59 and refused at 14:00:00.
bool AppOpenAdController::IsAdAvailable() const {
  return appOpenAd && appOpenAd->can_show() && engine().service<stv::Clock>().now() < _expireTime;
}

void AppOpenAdController::LoadAppOpenAd() {
  // The old advert goes before the request, so appOpenAd is empty until the callback fills it and
  // IsAdAvailable answers false in between.
  if (appOpenAd) {
    appOpenAd->destroy();
    appOpenAd.reset();
  }
  engine().log().plain("Loading the app open ad.");
  engine().service<stv::PrimaryAdSdk>().load_app_open(
      _adUnitId, stv::AdRequest{},
      [self = stv::Ref<AppOpenAdController>(this)](std::shared_ptr<stv::AppOpenAd> ad,
                                                   std::optional<stv::AdError> error) {
        // The answer may come after the component is gone, so it is reached through the Ref and
        // not through a captured this.
        AppOpenAdController* c = self.get();
        if (!c) return;
        // A failed load leaves appOpenAd empty, and no new request is made here.
        if (!ad || error) {
          c->engine().log().error("app open ad failed to load an ad with error : " +
                                  (error ? error->to_string() : std::string()));
          return;
        }
        c->engine().log().plain("App open ad loaded with response : " + ad->response_info().to_string());
        c->_expireTime = c->engine().service<stv::Clock>().now().plus_seconds(kFreshSeconds);
        c->appOpenAd = ad;
        c->register_events(*ad);
      });
}

void AppOpenAdController::register_events(stv::AppOpenAd& ad) {
  const stv::Ref<AppOpenAdController> self(this);
  // Holds its own copy of the Ref and is copied into each handler below, so the handlers do not
  // depend on this function's locals.
  auto plain = [self](const std::string& line) {
    if (AppOpenAdController* c = self.get()) c->engine().log().plain(line);
  };
  ad.on_paid = [plain](const stv::AdValue& v) {
    plain(fill_places("App open ad paid {0} {1}.", {std::to_string(v.value), v.currency_code}));
  };
  ad.on_impression_recorded = [plain] { plain("App open ad recorded an impression."); };
  ad.on_clicked = [plain] { plain("App open ad was clicked."); };
  ad.on_full_screen_opened = [plain] { plain("App open ad full screen content opened."); };
  ad.on_full_screen_closed = [self] {
    AppOpenAdController* c = self.get();
    if (!c) return;
    // The next advert is requested at once, so that it can be ready for a later return to the
    // game.
    c->LoadAppOpenAd();
    if (AdsBrain* h = c->handler.get()) {
      h->Show_SB_LeftAd();
      h->Show_SB_RightAd();
    }
    c->engine().log().plain("App open ad full screen content closed.");
  };
  ad.on_full_screen_failed = [self](const stv::AdError& error) {
    AppOpenAdController* c = self.get();
    if (!c) return;
    c->engine().log().error("App open ad failed to open full screen content with error : " +
                            error.to_string());
    c->LoadAppOpenAd();
  };
}

void AppOpenAdController::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->can_show()) {
    if (AdsBrain* h = handler.get()) {
      h->SB_Hide_Left();
      h->SB_Hide_Right();
    }
    engine().log().plain("Showing app open ad.");
    appOpenAd->show();
  } else {
    engine().log().error("App open ad is not ready yet.");
  }
}

void AppOpenAdController::on_application_pause(bool paused) {
  if (paused) return;
  // Reads and clears the flag in one step, so one set flag skips one return and the next return is
  // judged normally.
  const bool was_showing = std::exchange(AdShowing, false);
  // Back from one of the ad manager's own full-screen adverts: no app-open advert on top of it.
  if (was_showing) return;
  if (IsAdAvailable()) ShowAppOpenAd();
}

void AppOpenAdController::describe(stv::TypeBuilder<AppOpenAdController>& t) {
  t.field("_adUnitId", &AppOpenAdController::_adUnitId)
      .field("AdShowing", &AppOpenAdController::AdShowing)
      .property("IsAdAvailable", &AppOpenAdController::IsAdAvailable)
      .property<std::string>("_expireTime",
                             [](const AppOpenAdController& c) { return c._expireTime.to_string(); })
      .op("LoadAppOpenAd", &AppOpenAdController::LoadAppOpenAd)
      .op("ShowAppOpenAd", &AppOpenAdController::ShowAppOpenAd);
}
