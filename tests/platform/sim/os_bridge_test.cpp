/*
 * Exercises the operating system model and the in-app review model, both reached as engine
 * services. Work posted to the UI thread and the review answers wait for the next frame, while
 * looking up a system service or starting an activity answers within the call. A platform object
 * tests as true when it refers to something; empty ones are passed in to see them refused.
 */
#include "platform/sim/os_bridge.hpp"

#include "platform/sim/in_app_review.hpp"
#include "sdk_fixture.hpp"

namespace {

using OsBridgeTest = SdkTest;

TEST_F(OsBridgeTest, IntentsStartOnTheUiThreadAndAreRecorded) {
  auto& bridge = engine.service<stv::SimulatedOsBridge>();
  const stv::PlatformObject activity = bridge.current_activity();
  ASSERT_TRUE(activity);
  const stv::PlatformObject context = bridge.application_context(activity);
  EXPECT_EQ(bridge.system_service(context, "wifi").class_name, "android.net.wifi.WifiManager");
  EXPECT_FALSE(bridge.system_service(context, "teleporter"));
  EXPECT_FALSE(bridge.system_service(stv::PlatformObject{}, "wifi"));
  bool ran = false;
  bridge.run_on_ui_thread(activity, [&] {
    ran = true;
    bridge.start_activity(activity, {"android.settings.WIFI_SETTINGS"});
  });
  EXPECT_FALSE(ran);
  frames(1);
  EXPECT_TRUE(ran);
  ASSERT_EQ(bridge.started_intents().size(), 1u);
  EXPECT_EQ(bridge.started_intents()[0].action, "android.settings.WIFI_SETTINGS");
  // An empty activity is refused and leaves no record, so the list keeps its one intent.
  EXPECT_FALSE(bridge.start_activity(stv::PlatformObject{}, {"x"}));
  EXPECT_EQ(bridge.started_intents().size(), 1u);
}

TEST_F(OsBridgeTest, InAppReviewRequestThenLaunch) {
  auto& review = engine.service<stv::SimulatedReview>();
  std::optional<stv::ReviewInfo> info;
  // Neither 0 nor -2, the codes expected below, so a missing answer would show.
  int code = -1;
  review.request_review_flow([&](int c, std::optional<stv::ReviewInfo> i) {
    code = c;
    info = i;
  });
  frames(1);
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(info);
  bool launched = false;
  review.launch_review_flow(*info, [&] { launched = true; });
  frames(1);
  EXPECT_TRUE(launched);
  EXPECT_EQ(review.launches(), 1);

  review.set_request_error(-2);
  review.request_review_flow([&](int c, std::optional<stv::ReviewInfo> i) {
    code = c;
    info = i;
  });
  frames(1);
  EXPECT_EQ(code, -2);
  // info still held the first request's value, so finding it empty shows that the failing answer
  // overwrote it.
  EXPECT_FALSE(info);
}

}  // namespace
