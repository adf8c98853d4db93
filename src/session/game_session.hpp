// One game state: a fresh engine with its services, the game's types and scenes, over one save folder.
// A restart quits it (quit events, store flush) and starts a new engine on the same folder; what the
// device and the outside world are (frame rate, platform, memory, network, clock, advert and remote
// configuration policies) carries over, in-memory game state does not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/services/application.hpp"
#include "platform/services/date_time.hpp"
#include "platform/sim/ads_policy.hpp"
#include "scenes/content.hpp"

namespace session {

// What watches a game state from outside (the invariant watch): told after every frame, of every log
// line, and around a restart with the store as the quit left it and as the relaunch finds it.
struct SessionHooks {
  std::function<void()> after_frame;
  std::function<void(const stv::LogLine&)> log_line;
  std::function<void(const stv::PrefStore&)> at_quit;
  std::function<void(const stv::PrefStore&)> at_relaunch;
};

struct DeviceSettings {
  uint32_t seed = 1;
  int fps = 60;
  stv::Platform platform = stv::Platform::Android;
  int memory_mb = 4096;
  std::string version;  // empty: the version of content/app.json
  bool online = true;
  std::string ads;      // a command-line advert policy (fill, nofill, offline); empty: adverts filled
  bool no_ads = false;  // the game's scenes without the ad manager and its facade
  std::function<void(const stv::LogLine&)> log_sink;
};

class GameSession {
 public:
  // Registers the scenes of a fresh engine; the game's own by default.
  using SceneSetup = std::function<void(stv::Engine&, const GameContent&)>;
  static constexpr const char* kStoreFile = "prefs.db";
  static constexpr stv::DateTime kStartTime{2026, 1, 1, 12, 0, 0};

  // Throws std::runtime_error naming the folder when it cannot be used.
  GameSession(const GameContent& content, std::filesystem::path save_dir, DeviceSettings device,
              SceneSetup scenes = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  stv::Engine& engine() { return *engine_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }
  const DeviceSettings& device() const { return device_; }
  float frame_time() const { return 1.0f / static_cast<float>(device_.fps); }

  // One frame of 1/fps seconds of real time.
  void frame();
  // The Splash scene, as a player launching the game.
  void boot();
  // A scene directly; the objects that live for the whole game are built first when they are missing.
  void load(std::string_view scene);
  // Quit events and a flush, then a fresh engine on the same save folder, booted.
  void restart();
  // Quit events (delivered once) and a flush, as a player closing the game.
  void quit();
  // Called with the engine now and with every engine a restart starts, before anything runs in it.
  void observe(std::function<void(stv::Engine&)> observer);
  // One watch at a time; an empty set of hooks removes it.
  void set_hooks(SessionHooks hooks);
  const stv::PrefStore& store() const { return *store_; }

  // Settings of the device and the outside world; they apply at once and survive a restart.
  void set_seed(uint32_t seed);
  void set_fps(int fps) { device_.fps = fps; }
  void set_platform(stv::Platform platform);
  void set_memory(int megabytes);
  void set_version(std::string version);
  void set_online(bool online);
  void set_remote_value(std::string key, std::string value);
  void unset_remote_value(std::string key);
  void set_remote_fetch_fails(bool fails);

 private:
  void start_engine(const stv::DateTime& clock, const stv::AdsPolicy* policy);
  void stop_engine();

  const GameContent& content_;
  std::filesystem::path save_dir_;
  DeviceSettings device_;
  SceneSetup scenes_;
  std::vector<std::pair<std::string, std::optional<std::string>>> remote_values_;  // none: unset
  bool remote_fetch_fails_ = false;
  std::function<void(stv::Engine&)> observer_;
  SessionHooks hooks_;
  // The store outlives the engine that commits to it, and reports its last flush here once the
  // engine and its log are gone.
  stv::Log closing_log_;
  std::unique_ptr<stv::PrefStore> store_;
  std::unique_ptr<stv::PrefStore> teardown_copy_;  // what the game writes to while its engine goes
  std::unique_ptr<stv::Engine> engine_;
};

}  // namespace session
