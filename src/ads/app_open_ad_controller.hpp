// Shows an app-open advert when the game comes back from the background, unless it went there for one
// of the ad manager's own full-screen adverts.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/sdk/full_screen_ad.hpp"
#include "platform/services/date_time.hpp"

class AdsBrain;

class AppOpenAdController : public stv::Component {
 public:
  static constexpr double kFreshSeconds = 4 * 3600;

  static inline stv::Single<AppOpenAdController> Instance;

  // Scene data; no built-in id.
  std::string _adUnitId;
  std::shared_ptr<stv::AppOpenAd> appOpenAd;
  stv::DateTime _expireTime;
  stv::Ref<AdsBrain> handler;
  bool AdShowing = false;

  // Loaded, the SDK can show it, and the local time is before _expireTime.
  bool IsAdAvailable() const;

  void awake() override;
  void on_application_pause(bool paused) override;
  void LoadAppOpenAd();
  void ShowAppOpenAd();

  static void describe(stv::TypeBuilder<AppOpenAdController>& t);

 private:
  void register_events(stv::AppOpenAd& ad);
};
