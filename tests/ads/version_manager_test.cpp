/*
 * Checks the comparison of the installed version with the live one from remote config, and the
 * dialogue that offers an update. The check waits for the network, fetches the config once, reads
 * the switch and the live version, and opens the dialogue only when both versions parse and the
 * live one is greater. Tests set the remote values and the network before build(), because the
 * check starts with the component.
 */
#include "ads/version_manager.hpp"

#include <gtest/gtest.h>

#include "ads/ads_types.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/remote_config.hpp"
#include "support/engine_fixture.hpp"

namespace {

class VersionCheck : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  stv::SimulatedRemoteConfig& remote = engine.service<stv::SimulatedRemoteConfig>();
  VersionManager* check = nullptr;
  stv::SceneObject* dialogue = nullptr;

  VersionCheck() : EngineFixture(0.1f) { register_ads_types(); }

  // The installed version is set before the component exists, and the keys, link and hidden
  // dialogue are in place before the build ends, so the check starts with all of them.
  void build(const std::string& installed) {
    engine.service<stv::Application>().set_version(installed);
    engine.begin_build();
    stv::SceneObject& o = engine.create_object("VersionManager");
    check = &o.add_component<VersionManager>();
    check->versionCheckConfigKey = "check";
    check->liveVersionKey = "live";
    check->gameLink = "https://example.com/game";
    dialogue = &engine.create_object("updateDialogueBox", &o);
    dialogue->set_active(false);
    check->updateDialogueBox = dialogue;
    engine.end_build();
  }
};

struct VersionCase {
  const char* check;  // null: key absent
  const char* live;
  const char* installed;
  bool dialogue;
};

class VersionCompare : public VersionCheck, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCompare, DialogueOnlyForANewerLiveVersion) {
  const VersionCase& c = GetParam();
  // A null leaves the key unset, which must count as the check being switched off.
  if (c.check) remote.set_value("check", c.check);
  remote.set_value("live", c.live);
  build(c.installed);
  run(1);
  EXPECT_EQ(dialogue->active_self(), c.dialogue) << c.live << " vs installed " << c.installed;
  // Set in each case, whether or not the dialogue opens.
  EXPECT_TRUE(VersionManager::statics().isConfigInitialized);
  EXPECT_EQ(check->currentVersionNumber, c.installed);
}

// Versions compare as decimal numbers: "1.10" is 1.1 and so lies below 1.9, while "2" lies above
// it. An installed version that is no plain decimal, such as "1.2.3" or "v1.5", never opens the
// dialogue, and neither does a live "9" when the switch is absent.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCompare,
    ::testing::Values(VersionCase{"true", "1.6", "1.5", true}, VersionCase{"true", "1.5", "1.5", false},
                      VersionCase{"false", "1.6", "1.5", false}, VersionCase{nullptr, "9", "1.5", false},
                      VersionCase{"true", "1.10", "1.9", false}, VersionCase{"true", "2", "1.9", true},
                      VersionCase{"true", "1.6", "1.2.3", false}, VersionCase{"true", "1.6", "", false},
                      VersionCase{"true", "1.6", "v1.5", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(VersionCheck, WaitsForTheNetworkLoggingEveryFiveSeconds) {
  remote.set_value("check", "true");
  remote.set_value("live", "2");
  engine.service<stv::SimulatedNetwork>().set_reachable(false);
  build("1.5");
  // Twelve seconds take in the looks at 0, 5 and 10 s but not the one at 15 s.
  run(12);
  EXPECT_EQ(engine.log().count("No internet connection, waiting..."), 3);  // at 0, 5 and 10 s
  EXPECT_EQ(engine.log().count("Internet connection available."), 0);
  EXPECT_FALSE(VersionManager::statics().isConfigInitialized);
  engine.service<stv::SimulatedNetwork>().set_reachable(true);
  // The network is noticed at the next look, at 15 s, and this run reaches 16 s. No further
  // waiting line is logged, and the check goes on to open the dialogue.
  run(4);
  EXPECT_EQ(engine.log().count("No internet connection, waiting..."), 3);
  EXPECT_EQ(engine.log().count("Internet connection available."), 1);
  EXPECT_TRUE(dialogue->active_self());
}

TEST_F(VersionCheck, FailedFetchEndsTheCheck) {
  remote.set_value("check", "true");
  remote.set_value("live", "2");
  remote.set_fetch_fails(true);
  build("1.5");
  run(2);
  // The fetch would succeed from here on, so the closed dialogue after 20 s shows that there is no
  // retry.
  remote.set_fetch_fails(false);
  run(20);
  EXPECT_FALSE(dialogue->active_self());
  EXPECT_FALSE(check->isVersionCheckEnable);
  // True after a failed fetch as well, so this flag alone does not prove that remote values
  // arrived.
  EXPECT_TRUE(VersionManager::statics().isConfigInitialized);
}

// No frame runs between the call and the check, so the address is opened within the call itself.
TEST_F(VersionCheck, UpdateButtonOpensTheStorePage) {
  build("1.5");
  check->applicationLink();
  const auto& urls = engine.service<stv::Application>().opened_urls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "https://example.com/game");
}

TEST(VersionNumber, ParsesDecimalsOnly) {
  EXPECT_EQ(parse_version_number("1.5"), 1.5);
  EXPECT_EQ(parse_version_number("1.10"), 1.1);
  EXPECT_EQ(parse_version_number("2"), 2.0);
  // The whole text has to be a plain decimal. Spaces at either end, a comma or a second dot are
  // refused, and so are "inf" and "nan", which strtod would accept.
  for (const char* bad : {"", "1.2.3", "1,5", " 1.5", "1.5 ", "1e3x", "inf", "nan", "abc"})
    EXPECT_FALSE(parse_version_number(bad)) << bad;
}

}  // namespace
