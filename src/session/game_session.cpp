/*
 * Builds, runs and replaces a simulated engine over one save folder. The constructor starts an
 * engine, frame() advances it, and restart() quits it, tears it down and starts another with the
 * same clock time, advert policy and consent policy. Device settings and remote configuration
 * changes are kept in this object as well as applied to the running engine, so start_engine() can
 * set up the next one alike. Teardown has a fixed order: the store is flushed and exchanged for a
 * copy in memory, then the engine goes, then the copy and the store.
 */
#include "session/game_session.hpp"

#include <stdexcept>

#include "core/accessibility.hpp"
#include "core/game_prefs.hpp"
#include "platform/engine/echo.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/prefs/save_dir.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/consent_sdk.hpp"
#include "platform/sim/device.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/remote_config.hpp"
#include "platform/sim/simulations.hpp"
#include "scenes/game_types.hpp"
#include "scenes/scene_list.hpp"
#include "session/interruption.hpp"

namespace session {

GameSession::GameSession(const GameContent& content, std::filesystem::path save_dir, DeviceSettings device,
                         SceneSetup scenes)
    : content_(content),
      save_dir_(std::move(save_dir)),
      device_(std::move(device)),
      scenes_(scenes ? std::move(scenes) : SceneSetup([this](stv::Engine& e, const GameContent& c) {
        // device_ is read each time an engine starts, not when the lambda is made.
        register_scenes(e, c, SceneOptions{.ad_manager = !device_.no_ads});
      })) {
  // Filled in before start_engine(), which passes the version on to the application service.
  if (device_.version.empty()) device_.version = content_.app.version;
  std::string problem;
  if (!stv::ensure_save_dir(save_dir_, problem)) throw std::runtime_error(problem);
  register_game_types();
  stv::AdsPolicy policy;
  // An empty setting keeps the policy's defaults; an unknown word throws before any engine exists.
  if (!device_.ads.empty() && !policy.apply_command_line(device_.ads))
    throw std::runtime_error("unknown advert policy " + stv::quoted(device_.ads) +
                             " (fill, nofill or offline)");
  start_engine(kStartTime, &policy);
  // Logged this late because the warning goes to the engine's log, which start_engine() has just
  // created.
  if (const std::string warning = stv::save_dir_warning(save_dir_); !warning.empty())
    engine_->log().error("prefs: " + warning);
}

GameSession::~GameSession() {
  stop_engine();
}

// A null `policy` leaves the advert service as the new engine made it.
void GameSession::start_engine(const stv::DateTime& clock, const stv::AdsPolicy* policy) {
  engine_ = std::make_unique<stv::Engine>();
  stv::Engine& e = *engine_;
  stv::use_simulations(e);
  // The sink looks up device_ and hooks_ at every line, so hooks set later are heard without
  // installing it again.
  auto sink = [this](const stv::LogLine& line) {
    if (device_.log_sink) device_.log_sink(line);
    if (hooks_.log_line) hooks_.log_line(line);
  };
  e.log().set_sink(sink);
  closing_log_.clear();
  // With the same sink, lines written while the engine is torn down still reach the listeners.
  closing_log_.set_sink(sink);
  // The store is in use before accessibility and the scenes are set up, so what they read comes
  // from the save folder.
  store_ = std::make_unique<stv::PrefStore>(save_dir_ / kStoreFile, e.log());
  use_prefs(*store_, e);
  apply_accessibility(e);
  e.random().seed(device_.seed);
  auto& app = e.service<stv::Application>();
  app.set_version(device_.version);
  app.set_platform(device_.platform);
  e.service<stv::SimulatedClock>().set(clock);
  e.service<stv::SimulatedNetwork>().set_reachable(device_.online);
  e.service<stv::SimulatedDevice>().set_system_memory_mb(device_.memory_mb);
  if (policy) e.service<stv::AdsPolicy>() = *policy;
  e.service<stv::SimulatedAnalytics>().set_folder(save_dir_);
  auto& remote = e.service<stv::SimulatedRemoteConfig>();
  remote.set_folder(save_dir_);
  // Replays the changes in the order they were made, so the last one for a key wins: set to 1,
  // unset, set to 2 ends as 2.
  for (const auto& [key, value] : remote_values_)
    if (value)
      remote.set_value(key, *value);
    else
      remote.unset_value(key);
  remote.set_fetch_fails(remote_fetch_fails_);
  // Scenes are registered after the services hold their settings. The observer follows, while no
  // scene is loaded yet.
  scenes_(e, content_);
  if (observer_) observer_(e);
}

namespace {

// Each entry goes through the setter of its own type, so the copy keeps integers, floats and
// strings apart.
void copy_entry(const stv::PrefEntry& e, stv::PrefStore& to) {
  switch (e.type) {
    case stv::PrefType::Int:
      to.set_int(e.key, e.int_value);
      break;
    case stv::PrefType::Float:
      to.set_float(e.key, e.float_value);
      break;
    case stv::PrefType::String:
      to.set_string(e.key, e.string_value);
      break;
  }
}

}  // namespace

void GameSession::stop_engine() {
  if (store_) {
    // What the game stored so far is the last word: the hooks that teardown runs (a reward panel paying
    // as it closes) play on a copy in memory, so nothing changes in the file after the quit's flush.
    store_->flush();
    teardown_copy_ = std::make_unique<stv::PrefStore>(closing_log_);
    for (const stv::PrefEntry& e : store_->entries()) copy_entry(e, *teardown_copy_);
    // From here on the game's writes land in the copy and no longer in the file.
    use_prefs(*teardown_copy_, *engine_);
    // The store outlives the engine's log, so it must stop reporting there before the engine goes.
    store_->set_log(closing_log_);
  }
  // The engine goes first because its objects may still write to the copy while they are
  // destroyed.
  engine_.reset();
  teardown_copy_.reset();
  store_.reset();
}

void GameSession::frame() {
  // Checked between frames, so a signal never cuts a frame in half.
  throw_if_interrupted();
  engine_->frame(frame_time());
  if (hooks_.after_frame) hooks_.after_frame();
}

void GameSession::boot() {
  engine_->scenes().load_scene("Splash");
}

void GameSession::load(std::string_view scene) {
  // Any root in the persistent scene counts as proof that Splash has already been loaded in this
  // engine.
  bool have_persistent = false;
  for (stv::SceneObject* root : engine_->roots())
    if (root->scene() == stv::kPersistentScene) have_persistent = true;
  // The Splash scene builds the objects that live for the whole game; its own objects are replaced at once,
  // before any of them starts.
  if (!have_persistent && scene != "Splash") engine_->scenes().load_scene("Splash");
  engine_->scenes().load_scene(scene);
}

void GameSession::quit() {
  // The quit events come before the flush, so what their handlers store is written too.
  engine_->service<stv::Application>().quit();
  store_->flush();
}

void GameSession::restart() {
  stv::Engine& e = *engine_;
  quit();
  if (hooks_.at_quit) hooks_.at_quit(*store_);
  // Clock and policies are copied out by value, since stop_engine() destroys the engine that `e`
  // refers to.
  const stv::DateTime clock = e.service<stv::Clock>().now();
  const stv::AdsPolicy policy = e.service<stv::AdsPolicy>();
  const stv::ConsentPolicy consent = e.service<stv::SimulatedConsent>().policy();
  stop_engine();
  start_engine(clock, &policy);
  // The fresh engine has its own consent service, so the policy is put back before boot() loads
  // the first scene.
  engine_->service<stv::SimulatedConsent>().policy() = consent;
  if (hooks_.at_relaunch) hooks_.at_relaunch(*store_);
  boot();
}

void GameSession::observe(std::function<void(stv::Engine&)> observer) {
  observer_ = std::move(observer);
  if (observer_) observer_(*engine_);
}

void GameSession::set_hooks(SessionHooks hooks) {
  hooks_ = std::move(hooks);
}

void GameSession::set_seed(uint32_t seed) {
  device_.seed = seed;
  // The running generator starts over from this seed, and so does the one of each later engine.
  engine_->random().seed(seed);
}

void GameSession::set_platform(stv::Platform platform) {
  device_.platform = platform;
  engine_->service<stv::Application>().set_platform(platform);
}

void GameSession::set_memory(int megabytes) {
  device_.memory_mb = megabytes;
  engine_->service<stv::SimulatedDevice>().set_system_memory_mb(megabytes);
}

void GameSession::set_version(std::string version) {
  device_.version = std::move(version);
  engine_->service<stv::Application>().set_version(device_.version);
}

void GameSession::set_online(bool online) {
  device_.online = online;
  engine_->service<stv::SimulatedNetwork>().set_reachable(online);
}

void GameSession::set_remote_value(std::string key, std::string value) {
  // The engine gets the strings first, because the next line moves them into the replay list.
  engine_->service<stv::SimulatedRemoteConfig>().set_value(key, value);
  remote_values_.emplace_back(std::move(key), std::move(value));
}

void GameSession::unset_remote_value(std::string key) {
  engine_->service<stv::SimulatedRemoteConfig>().unset_value(key);
  remote_values_.emplace_back(std::move(key), std::nullopt);
}

void GameSession::set_remote_fetch_fails(bool fails) {
  remote_fetch_fails_ = fails;
  engine_->service<stv::SimulatedRemoteConfig>().set_fetch_fails(fails);
}

}  // namespace session
