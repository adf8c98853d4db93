// The ad manager's side of the secondary SDK: its initialisation, placement loads and shows.
#include "ads/ads_brain.hpp"

namespace {
stv::SecondaryAdSdk& secondary(stv::Engine& engine) {
  return engine.service<stv::SecondaryAdSdk>();
}
}  // namespace

// Builds a new listener for each initialise, load or show call, with one set of callbacks serving
// all three. Each callback resolves its Ref when it runs, so a late event finds no manager and
// does nothing.
stv::SecondaryListener AdsBrain::secondary_listener() {
  const stv::Ref<AdsBrain> self(this);
  stv::SecondaryListener l;
  l.on_initialization_complete = [self] {
    if (AdsBrain* b = self.get()) b->on_secondary_initialized();
  };
  l.on_initialization_failed = [self](stv::SecondaryInitError error, const std::string& message) {
    if (AdsBrain* b = self.get())
      b->engine().log().plain("Pelko Ads Initialization Failed: " + std::string(stv::error_name(error)) +
                              " - " + message);
  };
  // A failed load is only logged; nothing here asks for the placement again.
  l.on_failed_to_load = [self](const std::string& placement, stv::SecondaryLoadError error,
                               const std::string& message) {
    if (AdsBrain* b = self.get())
      b->engine().log().plain("Error loading Ad Unit: " + placement + " - " + stv::error_name(error) + " - " +
                              message);
  };
  l.on_show_failure = [self](const std::string& placement, stv::SecondaryShowError error,
                             const std::string& message) {
    if (AdsBrain* b = self.get())
      b->engine().log().plain("Error showing Ad Unit " + placement + ": " + stv::error_name(error) + " - " +
                              message);
  };
  l.on_show_complete = [self](const std::string& placement, stv::ShowCompletion state) {
    if (AdsBrain* b = self.get()) b->on_secondary_show_complete(placement, state);
  };
  return l;
}

// Placements are requested only now because the SDK has to finish initialising before it can load
// them.
void AdsBrain::on_secondary_initialized() {
  secondary(engine()).load(Brain_IDS().Sec_RAD_ID, secondary_listener());
  secondary(engine()).load(Brain_IDS().Sec_IAD_ID, secondary_listener());
}

void AdsBrain::on_secondary_show_complete(const std::string& placement, stv::ShowCompletion state) {
  // The reloads name the release set's placements whatever set is active.
  if (placement == Brain_IDS().Sec_IAD_ID) {
    // The interstitial branch does not look at state, so a skipped advert is replaced just like a
    // completed one.
    secondary(engine()).load(Andriod_IDS.Sec_IAD_ID, secondary_listener());
    engine().log().plain("Ad_completed");
    // The secondary advert was shown because no primary one was ready, so this also tries to
    // refill the primary slot.
    _iAd_Load_Ad();
  } else if (placement == Brain_IDS().Sec_RAD_ID && state == stv::ShowCompletion::Completed) {
    engine().log().plain("Pelko Ads Rewarded Ad Completed");
    // Payment depends on the release set's id. With the test set active and a different id there,
    // the completion is logged and the reload made, but no reward is paid.
    if (placement == Andriod_IDS.Sec_RAD_ID) {
      pay_reward();
      engine().log().plain("Ad_completed");
    }
    secondary(engine()).load(Andriod_IDS.Sec_RAD_ID, secondary_listener());
  }
}
