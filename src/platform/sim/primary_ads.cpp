/*
 * Plays the part of an ad network whose answers come from AdsPolicy and reach the game through the
 * callback queue, not from inside the call. Full-screen loads share one template, and banners have
 * their own path; both ask load_error for the outcome. That outcome is fixed when the load is
 * asked for, so a later policy change does not alter a queued answer. A successful show is
 * recorded in ShownAds and opened on AdScreen, whose close callback queues the reward and close
 * events.
 */
#include "platform/sim/primary_ads.hpp"

#include "platform/engine/engine.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/network.hpp"
#include "platform/sim/ad_screen.hpp"
#include "platform/sim/ads_policy.hpp"

namespace stv {

namespace {
ShownFormat shown_format(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return ShownFormat::Rewarded;
    case AdFormat::RewardedInterstitial:
      return ShownFormat::RewardedInterstitial;
    case AdFormat::AppOpen:
      return ShownFormat::AppOpen;
    default:
      return ShownFormat::Interstitial;
  }
}
}  // namespace

SimulatedPrimaryAds::SimulatedPrimaryAds(Engine& engine) : engine_(engine), queue_(engine) {}

void SimulatedPrimaryAds::initialize(std::function<void()> on_complete) {
  queue_.post(engine_.service<AdsPolicy>().init_delay(), [this, on_complete = std::move(on_complete)] {
    // Set just before the callback, so the callback already sees initialized() as true. Loads here
    // do not check this flag.
    initialized_ = true;
    if (on_complete) on_complete();
  });
}

ResponseInfo SimulatedPrimaryAds::next_response() {
  // The counter rises before use, so the first filled load gets "sim-1" and the next "sim-2";
  // failed and empty loads use up no number.
  return {"sim-" + std::to_string(++responses_)};
}

std::optional<AdError> SimulatedPrimaryAds::load_error(AdFormat format, const std::string& unit_id,
                                                       AdFill& fill) {
  load_requests_.push_back({format, unit_id});
  const AdsPolicy& policy = engine_.service<AdsPolicy>();
  // Assigned ahead of the returns below, so the caller's variable has a value whatever the
  // outcome.
  fill = policy.primary_fill(format, unit_id);
  // The first matching error wins: an empty unit id while offline reports an invalid request, not
  // a network error.
  if (unit_id.empty()) return AdError{kAdErrorInvalidRequest, "Invalid request: the ad unit id is empty."};
  if (!engine_.service<Network>().reachable() || policy.offline())
    return AdError{kAdErrorNetwork, "Network error: the ad network cannot be reached."};
  if (fill == AdFill::NoFill) return AdError{kAdErrorNoFill, "No fill."};
  return std::nullopt;
}

template <class Ad>
void SimulatedPrimaryAds::load(AdFormat format, const std::string& unit_id, Loaded<Ad> done) {
  AdFill fill;
  std::optional<AdError> error = load_error(format, unit_id, fill);
  std::shared_ptr<Ad> ad;
  // An Empty fill leaves both ad and error unset, so done receives a null ad and no error; callers
  // have to handle that third outcome.
  if (!error && fill == AdFill::Fill) ad = std::make_shared<Ad>(*this, format, unit_id, next_response());
  queue_.post(engine_.service<AdsPolicy>().load_delay(),
              [done = std::move(done), ad = std::move(ad), error = std::move(error)] {
                if (done) done(ad, error);
              });
}

void SimulatedPrimaryAds::load_interstitial(const std::string& unit_id, const AdRequest&,
                                            Loaded<InterstitialAd> done) {
  load<InterstitialAd>(AdFormat::Interstitial, unit_id, std::move(done));
}
void SimulatedPrimaryAds::load_rewarded(const std::string& unit_id, const AdRequest&,
                                        Loaded<RewardedAd> done) {
  load<RewardedAd>(AdFormat::Rewarded, unit_id, std::move(done));
}
void SimulatedPrimaryAds::load_rewarded_interstitial(const std::string& unit_id, const AdRequest&,
                                                     Loaded<RewardedInterstitialAd> done) {
  load<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unit_id, std::move(done));
}
void SimulatedPrimaryAds::load_app_open(const std::string& unit_id, const AdRequest&,
                                        Loaded<AppOpenAd> done) {
  load<AppOpenAd>(AdFormat::AppOpen, unit_id, std::move(done));
}

std::shared_ptr<BannerView> SimulatedPrimaryAds::create_banner(std::string unit_id, BannerSize size,
                                                               AdCorner corner) {
  auto view = std::make_shared<BannerView>(*this, std::move(unit_id), size, corner);
  // Only a weak reference is stored, so the caller owns the view, and it drops out of banners()
  // once nobody holds it.
  banners_.push_back(view);
  return view;
}

std::vector<std::shared_ptr<BannerView>> SimulatedPrimaryAds::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& weak : banners_)
    if (auto view = weak.lock(); view && !view->destroyed()) out.push_back(view);
  return out;
}

void SimulatedPrimaryAds::load_banner(std::shared_ptr<BannerView> view) {
  AdFill fill;
  std::optional<AdError> error = load_error(AdFormat::Banner, view->unit_id(), fill);
  // A banner answer always carries an advert or an error.
  if (!error && fill == AdFill::Empty) error = AdError{kAdErrorInternal, "Internal error."};
  const ResponseInfo response = error ? ResponseInfo{} : next_response();
  // The queued callback holds the view, which keeps it alive until the answer is delivered even if
  // the game lets go of it.
  queue_.post(engine_.service<AdsPolicy>().load_delay(), [view = std::move(view), error, response] {
    // The game may destroy the view between the request and the answer; neither event is then
    // raised.
    if (view->destroyed()) return;
    if (error) {
      if (view->on_load_failed) view->on_load_failed(*error);
      return;
    }
    finish_load(*view, response);
    if (view->on_loaded) view->on_loaded();
  });
}

// Every event checks live(ad) again just before it is raised, because an earlier handler may have
// destroyed the ad. Policy values are read here, at the time of the show, and copied into the
// callbacks.
void SimulatedPrimaryAds::present(std::shared_ptr<FullScreenAd> ad,
                                  std::function<void(const Reward&)> on_reward) {
  const AdsPolicy& policy = engine_.service<AdsPolicy>();
  auto live = [](const std::shared_ptr<FullScreenAd>& a) { return !a->destroyed(); };
  if (!ad->can_show() || policy.viewer() == ViewerAction::FailToOpen) {
    // The message is chosen before mark_used, so it reflects the state in which the ad arrived.
    const AdError error = ad->can_show()
                              ? AdError{kAdErrorInternal, "The ad could not be opened."}
                              : AdError{kAdErrorInternal, "The ad has already been shown or destroyed."};
    mark_used(*ad);
    queue_.post(0, [ad, error, live] {
      if (live(ad) && ad->on_full_screen_failed) ad->on_full_screen_failed(error);
    });
    return;
  }
  mark_used(*ad);
  const ShownAd shown{shown_format(ad->format()), ad->unit_id(), engine_.time().frame_count};
  engine_.service<ShownAds>().record(shown);
  // Tested before on_reward is moved into the close callback below. With no reward handler,
  // reports stays 0 and the empty function is never called.
  const bool rewarded = on_reward && policy.viewer() == ViewerAction::Complete;
  const int reports = rewarded ? policy.reward_reports() : 0;
  const Reward reward = policy.reward();
  // The close lifts the cover first; the reward and the close event reach the game at its next frame start.
  const int on_screen = engine_.service<AdScreen>().open(
      shown, policy.watch_seconds(), [this, ad, on_reward = std::move(on_reward), reports, reward, live] {
        queue_.post(0, [ad, on_reward, reports, reward, live] {
          // With reward_reports() at 2, a completed view calls on_reward twice, unless the first
          // call destroys the ad.
          for (int i = 0; i < reports && live(ad); ++i) on_reward(reward);
          if (live(ad) && ad->on_full_screen_closed) ad->on_full_screen_closed();
        });
      });
  const AdValue paid = policy.paid();
  const bool clicks = policy.viewer_clicks();
  queue_.post(0, [this, ad, paid, clicks, live, on_screen] {
    if (live(ad) && ad->on_full_screen_opened) ad->on_full_screen_opened();
    // Runs after the opened handler and does not depend on the ad still being live; on_screen is
    // the value that open returned for this show.
    engine_.service<AdScreen>().in_front(on_screen);
    if (live(ad) && ad->on_impression_recorded) ad->on_impression_recorded();
    if (live(ad) && ad->on_paid) ad->on_paid(paid);
    if (clicks && live(ad) && ad->on_clicked) ad->on_clicked();
  });
}

}  // namespace stv
