// The secondary ad SDK: initialise with a game id, load and show placements, and tell a listener.
// Everything it reports arrives on the main thread at a frame boundary.
#pragma once

#include <functional>
#include <string>

namespace stv {

// The two kinds of placement of the secondary SDK, as its dashboard configures them.
enum class PlacementKind { Interstitial, Rewarded };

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
  virtual ~SecondaryAdSdk() = default;

  // A placement the game uses and its kind, as the dashboard of the game id holds it.
  virtual void configure_placement(const std::string& placement, PlacementKind kind) = 0;
  virtual void initialize(const std::string& game_id, bool test_mode, SecondaryListener listener) = 0;
  virtual void load(const std::string& placement, SecondaryListener listener) = 0;
  virtual void show(const std::string& placement, SecondaryListener listener) = 0;
};

}  // namespace stv
