// The simulated secondary ad SDK: initialise with a game id, load and show placements, and tell a
// listener. Everything it reports arrives on the main thread at a frame boundary; AdsPolicy decides.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/ads_policy.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;

enum class SecondaryInitError { Unknown, InternalError, InvalidArgument };
enum class SecondaryLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError {
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  InternalError
};
enum class ShowCompletion { Skipped, Completed, Unknown };

// Upper-case names as the SDK prints them: "NO_FILL", "NOT_READY", "COMPLETED".
const char* error_name(SecondaryInitError e);
const char* error_name(SecondaryLoadError e);
const char* error_name(SecondaryShowError e);
const char* completion_name(ShowCompletion c);

// The callbacks of one caller; each call uses those of its kind, and empty ones are skipped.
struct SecondaryListener {
  std::function<void()> on_initialization_complete;
  std::function<void(SecondaryInitError, const std::string& message)> on_initialization_failed;
  std::function<void(const std::string& placement)> on_loaded;
  std::function<void(const std::string& placement, SecondaryLoadError, const std::string& message)>
      on_failed_to_load;
  std::function<void(const std::string& placement, SecondaryShowError, const std::string& message)>
      on_show_failure;
  std::function<void(const std::string& placement)> on_show_start;
  std::function<void(const std::string& placement)> on_show_click;
  std::function<void(const std::string& placement, ShowCompletion)> on_show_complete;
};

class SecondaryAdSdk {
 public:
  explicit SecondaryAdSdk(Engine& engine);

  // The dashboard of the game id: which placements exist and of which kind.
  void configure_placement(const std::string& placement, PlacementKind kind) { kinds_[placement] = kind; }
  std::optional<PlacementKind> placement_kind(const std::string& placement) const;

  void initialize(const std::string& game_id, bool test_mode, SecondaryListener listener);
  void load(const std::string& placement, SecondaryListener listener);
  void show(const std::string& placement, SecondaryListener listener);

  // ---- for checks
  bool initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }
  const std::string& game_id() const { return game_id_; }
  bool is_loaded(const std::string& placement) const;
  // Every placement load asked for, in order.
  const std::vector<std::string>& load_requests() const { return load_requests_; }

 private:
  Engine& engine_;
  CallbackQueue queue_;
  std::map<std::string, PlacementKind> kinds_;
  std::map<std::string, bool> loaded_;
  std::vector<std::string> load_requests_;
  std::string game_id_;
  bool test_mode_ = false;
  bool initialized_ = false;
};

}  // namespace stv
