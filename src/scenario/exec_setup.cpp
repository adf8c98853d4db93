// The setup commands: the device, the stored keys and the outside world the game sees.
#include "core/game_prefs.hpp"
#include "core/payout_journal.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/consent_sdk.hpp"
#include "scenario/executor.hpp"
#include "scenario/script_failure.hpp"

namespace scenario {

void Executor::exec(const Seed& c) {
  session_.set_seed(c.seed);
}
void Executor::exec(const Fps& c) {
  session_.set_fps(c.fps);
}
void Executor::exec(const PlatformIs& c) {
  session_.set_platform(c.platform);
}
void Executor::exec(const Memory& c) {
  session_.set_memory(c.megabytes);
}
void Executor::exec(const Version& c) {
  session_.set_version(c.version);
}

namespace {

// A balance set or deleted by a script is journaled as the script's, so the invariant watch can tell it
// from a payout that skipped the journal.
void journal_script_set(const stv::PrefStore& store, const std::string& key, int after) {
  // Other keys leave no row in the journal.
  if (!is_journaled(key)) return;
  const std::optional<stv::PrefType> type = store.type_of(key);
  // An absent key, or one that holds another type, counts as 0. With 500 stored, setting 200
  // journals 500 to 200, and deleting journals 500 to 0.
  const int before = type == stv::PrefType::Int ? store.get_int(key) : 0;
  journal_change(key, before, after, {"script.pref", PayCause::Script});
}

}  // namespace

void Executor::exec(const PrefSet& c) {
  stv::PrefStore& store = prefs();
  if (auto* i = std::get_if<int>(&c.value)) {
    // Must come before the write: the old balance is read from the store, and afterwards it would
    // equal the new one.
    journal_script_set(store, c.key, *i);
    store.set_int(c.key, *i);
  } else if (auto* f = std::get_if<float>(&c.value)) {
    store.set_float(c.key, *f);
  } else {
    store.set_string(c.key, std::get<std::string>(c.value));
  }
}

void Executor::exec(const PrefDelete& c) {
  // A deletion is journaled as a change to 0, again while the old value can still be read.
  journal_script_set(prefs(), c.key, 0);
  prefs().delete_key(c.key);
}

void Executor::exec(const RemoteSet& c) {
  session_.set_remote_value(c.key, c.value);
}
void Executor::exec(const RemoteUnset& c) {
  session_.unset_remote_value(c.key);
}
void Executor::exec(const RemoteFetch& c) {
  session_.set_remote_fetch_fails(c.fails);
}

void Executor::exec(const ConsentSet& c) {
  using What = ConsentSet::What;
  stv::ConsentPolicy& policy = engine().service<stv::SimulatedConsent>().policy();
  std::optional<stv::FormError> error;
  // With no code the error stays empty, and storing it below clears an error that an earlier line
  // set.
  if (c.code) error = stv::FormError{*c.code, c.message};
  // Each line changes one setting of the policy and leaves the others as earlier lines set them,
  // so a script builds up a situation from several lines.
  switch (c.what) {
    case What::UpdateError:
      policy.update_error = error;
      break;
    case What::LoadError:
      policy.load_error = error;
      break;
    case What::ShowError:
      policy.show_error = error;
      break;
    case What::FormAvailable:
      policy.form_available = c.available;
      break;
    case What::StatusOnUpdate:
      policy.status_on_update = *stv::parse_consent_status(c.status);
      break;
    case What::StatusAfterDismiss:
      policy.status_after_dismiss = *stv::parse_consent_status(c.status);
      break;
  }
}

// Both shape the game before it starts; the runner applies them before the first line runs.
void Executor::exec(const ContentEdit&) {}
// The empty bodies are needed because the visit in Executor::run must find an exec overload for
// every command type.
void Executor::exec(const NoAds&) {}

void Executor::exec(const AdsFill& c) {
  auto& policy = engine().service<stv::AdsPolicy>();
  const stv::AdFill fill = c.fill ? stv::AdFill::Fill : stv::AdFill::NoFill;
  // The primary side is set by ad format and the secondary by placement kind, so the same format
  // word is translated differently in each branch. The word "all" picks the overload that takes no
  // format or kind.
  if (c.primary) {
    if (c.format == "all")
      policy.set_primary_fill(fill);
    else
      policy.set_primary_fill(*stv::parse_ad_format(c.format), fill);
  } else if (c.format == "all") {
    policy.set_secondary_fill(fill);
  } else {
    // There are only two kinds here: any word other than "interstitial" selects Rewarded.
    policy.set_secondary_fill(
        c.format == "interstitial" ? stv::PlacementKind::Interstitial : stv::PlacementKind::Rewarded, fill);
  }
}

void Executor::exec(const AdsPolicyIs& c) {
  engine().service<stv::AdsPolicy>().apply_command_line(c.policy);
}

void Executor::exec(const AdsViewer& c) {
  engine().service<stv::AdsPolicy>().set_viewer(*stv::parse_viewer_action(c.action));
}

void Executor::exec(const AdsClose& c) {
  engine().service<stv::AdsPolicy>().set_viewer_closes(c.by_viewer);
}

void Executor::exec(const AdsDelay& c) {
  // One line sets one of the two delays; setting both takes two lines.
  auto& policy = engine().service<stv::AdsPolicy>();
  if (c.init)
    policy.set_init_delay(c.seconds);
  else
    policy.set_load_delay(c.seconds);
}

void Executor::exec(const NetworkIs& c) {
  // Kept by the session, like the seed and the frame rate, while the clock and the advert policy
  // are services of the engine.
  session_.set_online(c.online);
}
void Executor::exec(const ClockSet& c) {
  engine().service<stv::SimulatedClock>().set(c.at);
}
void Executor::exec(const ClockAdvance& c) {
  // Moves the simulated clock without running a frame, so the count that frame-bound lines wait
  // for does not change.
  engine().service<stv::SimulatedClock>().advance(c.seconds);
}

}  // namespace scenario
