/*
 * Sends events through the static calls and through the operation that scenes look up by name,
 * then compares the names the simulated client recorded, in order.
 */
#include "ads/analytics_events.hpp"

#include <gtest/gtest.h>

#include "ads/ads_types.hpp"
#include "platform/sim/analytics_client.hpp"
#include "support/simulated_engine.hpp"

namespace {

TEST(AnalyticsEvents, NamesAreSentExactlyAsBuilt) {
  test_support::SimulatedEngine engine;
  register_ads_types();
  AnalyticsEvents::Log_Event("Car3");
  AnalyticsEvents::MissionOrLevelStartedEventLog("Race", 2);
  AnalyticsEvents::MissionOrLevelFailEventLog("Mega Ramp", -1);
  AnalyticsEvents::MissionOrLevelCompletedEventLog("", 10);
  // Scenes bind the one-argument operation by name.
  auto& wrapper = engine.create_object("AnalyticsEvents").add_component<AnalyticsEvents>();
  // The operation is found by its string name and takes its argument wrapped in a Value.
  wrapper.type()->find_op("Log_Event")->call(wrapper, stv::Value(std::string("Dog_Collect_Ball")));
  std::vector<std::string> names;
  for (const auto& e : engine.service<stv::SimulatedAnalytics>().events()) names.push_back(e.name);
  // Spaces, negative levels and empty modes pass through unchanged: "Mega Ramp" with -1 ends in
  // "Mega Ramp_Level_-1", and an empty mode leaves two underscores in a row.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Car3", "LevelStarted_Race_Level_2", "LevelFail_Mega Ramp_Level_-1",
                                      "LevelComplete__Level_10", "Dog_Collect_Ball"}));
}

}  // namespace
