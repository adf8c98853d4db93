// Tells the player when a newer version is published: waits for the network, fetches and activates the
// remote configuration, and shows the update dialogue when the live version number is greater.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

class VersionManager : public stv::Component {
 public:
  static constexpr double kWaitSeconds = 5;

  // `isConfigInitialized`, static, kept per game state.
  struct Statics {
    bool isConfigInitialized = false;
  };
  static Statics& statics() { return stv::per_game_state<Statics>(); }

  std::string versionCheckConfigKey;
  std::string liveVersionKey;
  std::string gameLink;
  stv::Ref<stv::SceneObject> updateDialogueBox;
  bool isVersionCheckEnable = false;
  double liveVersionNumber = 0;
  std::string currentVersionNumber;

  void start() override;
  stv::Routine CheckInternetConnection(std::function<void()> onConnected);
  void configInitialization();
  void FetchDataAsync();
  void FetchComplete();
  void showFetchData();
  void applicationLink();

  static void describe(stv::TypeBuilder<VersionManager>& t);
};

// A version string read as a decimal number ("1.5", "2"); none for anything else, "1.2.3" included.
std::optional<double> parse_version_number(std::string_view text);
