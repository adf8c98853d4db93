/*
 * Sends event names to the analytics client. The three level methods join a prefix, the mode and
 * the number into one name and pass it to Log_Event, the one place here that reaches the client.
 */
#include "ads/analytics_events.hpp"

#include "platform/sdk/analytics_client.hpp"

void AnalyticsEvents::Log_Event(const std::string& log) {
  stv::Engine::current().service<stv::AnalyticsClient>().log_event(log);
}

// Mode "City" and level 3 give "LevelStarted_City_Level_3"; the mode goes in as it is given.
void AnalyticsEvents::MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber) {
  Log_Event("LevelStarted_" + GameMode + "_Level_" + std::to_string(LevelNumber));
}

void AnalyticsEvents::MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber) {
  Log_Event("LevelFail_" + GameMode + "_Level_" + std::to_string(LevelNumber));
}

void AnalyticsEvents::MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber) {
  Log_Event("LevelComplete_" + GameMode + "_Level_" + std::to_string(LevelNumber));
}

void AnalyticsEvents::describe(stv::TypeBuilder<AnalyticsEvents>& t) {
  t.op_with<std::string>("Log_Event", [](AnalyticsEvents&, const std::string& log) { Log_Event(log); });
}
