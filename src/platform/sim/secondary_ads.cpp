/*
 * Simulates an ad SDK that works by placement name: placements are configured, the SDK is
 * initialized, and a placement is loaded before each show. Each call picks its outcome at once
 * from its own state and AdsPolicy, then reports it to the listener through the callback queue.
 * The loaded_ map links load and show: a delivered load sets the entry, and a show of a configured
 * placement clears it. Successful shows are also recorded in ShownAds and opened on AdScreen.
 */
#include "platform/sim/secondary_ads.hpp"

#include "platform/engine/engine.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/network.hpp"
#include "platform/sim/ad_screen.hpp"

namespace stv {

SimulatedSecondaryAds::SimulatedSecondaryAds(Engine& engine) : engine_(engine), queue_(engine) {}

std::optional<PlacementKind> SimulatedSecondaryAds::placement_kind(const std::string& placement) const {
  auto it = kinds_.find(placement);
  return it == kinds_.end() ? std::nullopt : std::optional(it->second);
}

bool SimulatedSecondaryAds::is_loaded(const std::string& placement) const {
  // A placement that was never loaded has no entry and counts as not loaded.
  auto it = loaded_.find(placement);
  return it != loaded_.end() && it->second;
}

void SimulatedSecondaryAds::initialize(const std::string& game_id, bool test_mode,
                                       SecondaryListener listener) {
  const AdsPolicy& policy = engine_.service<AdsPolicy>();
  game_id_ = game_id;
  test_mode_ = test_mode;
  std::optional<std::pair<SecondaryInitError, std::string>> failure;
  // An empty game id takes precedence over a failure set in the policy.
  if (game_id.empty())
    failure = {SecondaryInitError::InvalidArgument, "The game id is empty."};
  else if (policy.secondary_init_fails())
    failure = {SecondaryInitError::InternalError, "Initialization failed."};
  queue_.post(policy.secondary_init_delay(), [this, failure, listener = std::move(listener)] {
    if (failure) {
      if (listener.on_initialization_failed)
        listener.on_initialization_failed(failure->first, failure->second);
      return;
    }
    // Set only when the queued answer arrives, so a load or show made before then fails as not
    // initialized.
    initialized_ = true;
    if (listener.on_initialization_complete) listener.on_initialization_complete();
  });
}

void SimulatedSecondaryAds::load(const std::string& placement, SecondaryListener listener) {
  load_requests_.push_back(placement);
  const AdsPolicy& policy = engine_.service<AdsPolicy>();
  std::optional<std::pair<SecondaryLoadError, std::string>> failure;
  const auto kind = placement_kind(placement);
  // The first matching failure wins, and the order also protects the code: *kind is read in the
  // last test only because a missing kind was caught earlier.
  if (!initialized_)
    failure = {SecondaryLoadError::InitializeFailed, "The SDK is not initialized."};
  else if (!kind)
    failure = {SecondaryLoadError::InvalidArgument, "Placement " + placement + " is not configured."};
  else if (!engine_.service<Network>().reachable() || policy.offline())
    failure = {SecondaryLoadError::Timeout, "The ad network cannot be reached."};
  else if (policy.secondary_fill(*kind) != AdFill::Fill)
    failure = {SecondaryLoadError::NoFill, "No fill for placement " + placement + "."};
  queue_.post(policy.load_delay(), [this, placement, failure, listener = std::move(listener)] {
    if (failure) {
      if (listener.on_failed_to_load) listener.on_failed_to_load(placement, failure->first, failure->second);
      return;
    }
    // The placement becomes ready when the answer is delivered, not when the load is asked for; a
    // show in between reports NotReady.
    loaded_[placement] = true;
    if (listener.on_loaded) listener.on_loaded(placement);
  });
}

void SimulatedSecondaryAds::show(const std::string& placement, SecondaryListener listener) {
  const AdsPolicy& policy = engine_.service<AdsPolicy>();
  std::optional<std::pair<SecondaryShowError, std::string>> failure;
  const auto kind = placement_kind(placement);
  // Readiness is tested before the entry is cleared below, so a second show without a new load in
  // between gets NotReady.
  if (!initialized_)
    failure = {SecondaryShowError::NotInitialized, "The SDK is not initialized."};
  else if (!kind)
    failure = {SecondaryShowError::InvalidArgument, "Placement " + placement + " is not configured."};
  else if (!is_loaded(placement))
    failure = {SecondaryShowError::NotReady, "Placement " + placement + " is not ready."};
  else if (policy.viewer() == ViewerAction::FailToOpen)
    failure = {SecondaryShowError::VideoPlayerError, "The video player failed."};
  if (kind) loaded_[placement] = false;  // a shown or failed advert is spent
  // A failed show ends here: it is not recorded in ShownAds and AdScreen is not opened.
  if (failure) {
    queue_.post(0, [placement, failure, listener = std::move(listener)] {
      if (listener.on_show_failure) listener.on_show_failure(placement, failure->first, failure->second);
    });
    return;
  }
  const ShownFormat format =
      *kind == PlacementKind::Rewarded ? ShownFormat::SecondaryRewarded : ShownFormat::SecondaryInterstitial;
  const ShownAd shown{format, placement, engine_.time().frame_count};
  engine_.service<ShownAds>().record(shown);
  const bool clicks = policy.viewer_clicks();
  // Any viewer action other than Complete is reported as Skipped; FailToOpen has already returned
  // above.
  const ShowCompletion completion =
      policy.viewer() == ViewerAction::Complete ? ShowCompletion::Completed : ShowCompletion::Skipped;
  // The close lifts the cover first; the completion reaches the game at its next frame start.
  const int on_screen = engine_.service<AdScreen>().open(
      shown, policy.watch_seconds(), [this, placement, completion, listener] {
        queue_.post(0, [placement, completion, listener] {
          if (listener.on_show_complete) listener.on_show_complete(placement, completion);
        });
      });
  queue_.post(0, [this, placement, clicks, listener = std::move(listener), on_screen] {
    if (listener.on_show_start) listener.on_show_start(placement);
    // The start handler runs before in_front, and a click is reported after both.
    engine_.service<AdScreen>().in_front(on_screen);
    if (clicks && listener.on_show_click) listener.on_show_click(placement);
  });
}

}  // namespace stv
