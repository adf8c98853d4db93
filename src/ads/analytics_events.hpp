// The wrapper over the analytics client: an event by name, and the level events built from a mode name
// and a level number.
#pragma once

#include <string>

#include "platform/engine/engine.hpp"

class AnalyticsEvents : public stv::Component {
 public:
  static void Log_Event(const std::string& log);
  // "LevelStarted_" + GameMode + "_Level_" + LevelNumber.
  static void MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber);
  // "LevelFail_" + GameMode + "_Level_" + LevelNumber.
  static void MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber);
  // "LevelComplete_" + GameMode + "_Level_" + LevelNumber.
  static void MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber);

  static void describe(stv::TypeBuilder<AnalyticsEvents>& t);
};
