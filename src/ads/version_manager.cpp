/*
 * Works as a chain in which each step is started by the one before: wait for the network, set the
 * defaults, fetch, activate, compare. Every asynchronous step goes through a weak callback or a
 * Ref, so the chain stops quietly if the component is gone, and it also stops if the fetch does
 * not succeed. Only the last step, showFetchData, fills the version fields and may open the
 * dialogue.
 */
#include "ads/version_manager.hpp"

#include <charconv>
#include <cmath>

#include "platform/engine/weak_callback.hpp"
#include "platform/sdk/remote_config.hpp"
#include "platform/services/application.hpp"
#include "platform/services/network.hpp"

std::optional<double> parse_version_number(std::string_view text) {
  double v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
  // The whole text has to be consumed: for "1.2.3" the parse stops after "1.2", end differs from
  // last and the result is none. The fixed format takes no exponent, so "1e3" is refused in the
  // same way. from_chars does read "inf" and "nan", which is why isfinite is tested too.
  if (text.empty() || ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

void VersionManager::start() {
  start_routine(CheckInternetConnection(stv::weak_callback(*this, &VersionManager::configInitialization)));
  engine().dont_destroy_on_load(object());
}

stv::Routine VersionManager::CheckInternetConnection(std::function<void()> onConnected) {
  // Tested before the first wait, so a device that is already online goes on at once; otherwise
  // the test repeats every kWaitSeconds.
  while (!engine().service<stv::Network>().reachable()) {
    engine().log().plain("No internet connection, waiting...");
    co_await stv::seconds(kWaitSeconds);
  }
  engine().log().plain("Internet connection available.");
  onConnected();
}

void VersionManager::configInitialization() {
  engine().service<stv::RemoteConfig>().set_defaults({}, [self = stv::Ref<VersionManager>(this)] {
    if (!self) return;
    // Set once the defaults are in place and before the fetch is requested, so true does not mean
    // that remote values have arrived.
    statics().isConfigInitialized = true;
    self->FetchDataAsync();
  });
}

void VersionManager::FetchDataAsync() {
  // A zero cache expiry: always a fresh fetch.
  engine().service<stv::RemoteConfig>().fetch(0, stv::weak_callback(*this, &VersionManager::FetchComplete));
}

void VersionManager::FetchComplete() {
  auto& remote = engine().service<stv::RemoteConfig>();
  // On any other status nothing is activated and the version fields keep their previous values.
  if (remote.last_fetch_status() != stv::FetchStatus::Success) return;
  remote.activate([self = stv::Ref<VersionManager>(this)](bool) {
    if (self) self->showFetchData();
  });
}

void VersionManager::showFetchData() {
  auto& remote = engine().service<stv::RemoteConfig>();
  // The three fields are filled before any test, so they show the fetched values even when the
  // check is switched off.
  isVersionCheckEnable = remote.get_bool(versionCheckConfigKey);
  liveVersionNumber = remote.get_double(liveVersionKey);
  currentVersionNumber = engine().service<stv::Application>().version();
  if (!isVersionCheckEnable) return;
  const std::optional<double> installed = parse_version_number(currentVersionNumber);
  if (!installed) return;
  // Compared as decimal numbers and strictly: live 1.5 against installed "1.25" opens the
  // dialogue, 1.5 against "1.5" does not.
  if (liveVersionNumber > *installed)
    if (stv::SceneObject* dialogue = updateDialogueBox.get()) dialogue->set_active(true);
}

void VersionManager::applicationLink() {
  engine().service<stv::Application>().open_url(gameLink);
}

void VersionManager::describe(stv::TypeBuilder<VersionManager>& t) {
  t.field("versionCheckConfigKey", &VersionManager::versionCheckConfigKey)
      .field("liveVersionKey", &VersionManager::liveVersionKey)
      .field("gameLink", &VersionManager::gameLink)
      .field("isVersionCheckEnable", &VersionManager::isVersionCheckEnable)
      .property<float>("liveVersionNumber",
                       [](const VersionManager& v) { return static_cast<float>(v.liveVersionNumber); })
      .field("currentVersionNumber", &VersionManager::currentVersionNumber)
      .property<bool>("isConfigInitialized",
                      [](const VersionManager&) { return statics().isConfigInitialized; })
      .op("configInitialization", &VersionManager::configInitialization)
      .op("FetchDataAsync", &VersionManager::FetchDataAsync)
      .op("FetchComplete", &VersionManager::FetchComplete)
      .op("showFetchData", &VersionManager::showFetchData)
      .op("applicationLink", &VersionManager::applicationLink);
}
