/*
 * Drives the consent flow against a simulated SDK: an update request, then a form load if a form
 * is available, then a show if consent is required. A dismissal without an error goes back to the
 * load, while an error at any step ends the flow. The tests set the simulator's answers, add the
 * component, run frames and then read the simulator's counters and the engine log.
 */
#include "ads/gdpr_consent_message.hpp"

#include <gtest/gtest.h>

#include "ads/ads_types.hpp"
#include "platform/sim/consent_sdk.hpp"
#include "support/simulated_engine.hpp"

namespace {

using stv::ConsentStatus;

class Consent : public ::testing::Test {
 protected:
  test_support::SimulatedEngine engine;
  // Refers to a service inside engine, so it has to be declared after it.
  stv::SimulatedConsent& sdk = engine.service<stv::SimulatedConsent>();
  GDPRConsentMessage* consent = nullptr;

  Consent() { register_ads_types(); }
  // Adding the component sets the flow going, and ten frames of 0.1 s give it one second to
  // finish. Answers meant for the first request must be set on sdk before this call.
  void start() {
    consent = &engine.create_object("consent").add_component<GDPRConsentMessage>();
    for (int i = 0; i < 10; ++i) engine.frame(0.1f);
  }
  // Marks error lines with "E: " so that one comparison checks both the level and the text.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& l : engine.log().lines())
      out.push_back((l.level == stv::LogLevel::Error ? "E: " : "") + l.text);
    return out;
  }
};

TEST_F(Consent, RequestsWithEeaDebugSettings) {
  start();
  ASSERT_EQ(sdk.updates().size(), 1u);
  const auto& p = sdk.updates()[0];
  EXPECT_FALSE(p.tag_for_under_age_of_consent);
  EXPECT_EQ(p.debug_settings.debug_geography, stv::DebugGeography::EEA);
  EXPECT_EQ(p.debug_settings.test_device_hashed_ids, std::vector<std::string>{""});
}

TEST_F(Consent, FormLoadedWhenAvailableAndShownOnlyWhenRequired) {
  struct Case {
    bool available;
    ConsentStatus status;
    int loaded;
    int shown;
  };
  // With Required the first form is loaded and shown, and its dismissal loads a second one that is
  // not shown: two loads, one show. The other statuses stop after one load. Without an available
  // form nothing is loaded, even when consent is required.
  const Case cases[] = {{true, ConsentStatus::Required, 2, 1},
                        {true, ConsentStatus::NotRequired, 1, 0},
                        {true, ConsentStatus::Obtained, 1, 0},
                        {false, ConsentStatus::Required, 0, 0}};
  // Each case gets its own engine, so the counters and the log start from zero.
  for (const Case& c : cases) {
    test_support::SimulatedEngine e;
    auto& s = e.service<stv::SimulatedConsent>();
    s.set_form_available(c.available);
    s.set_status_on_update(c.status);
    auto& g = e.create_object("consent").add_component<GDPRConsentMessage>();
    for (int i = 0; i < 10; ++i) e.frame(0.1f);
    EXPECT_EQ(s.forms_loaded(), c.loaded) << static_cast<int>(c.status) << " available " << c.available;
    EXPECT_EQ(s.forms_shown(), c.shown);
    EXPECT_EQ(static_cast<bool>(g._consentForm), c.loaded > 0);
    EXPECT_TRUE(e.log().lines().empty());
  }
}

TEST_F(Consent, ShownAgainWhileDismissedWithoutConsent) {
  sdk.set_status_after_dismiss(ConsentStatus::Required);
  start();
  EXPECT_GE(sdk.forms_shown(), 3) << "every dismissal without an error loads and shows it again";
  // Once a dismissal yields Obtained the loop must end. The first second lets it settle, and the
  // count may not move during the next.
  sdk.set_status_after_dismiss(ConsentStatus::Obtained);
  for (int i = 0; i < 10; ++i) engine.frame(0.1f);
  const int settled = sdk.forms_shown();
  for (int i = 0; i < 10; ++i) engine.frame(0.1f);
  EXPECT_EQ(sdk.forms_shown(), settled);
}

// The status would still be Required after the dismissal, so the error alone keeps a second form
// from loading. It leaves nothing in the log.
TEST_F(Consent, DismissalWithAnErrorEndsTheFlow) {
  sdk.set_status_after_dismiss(ConsentStatus::Required);
  sdk.set_show_error(stv::FormError{5, "Form dismissed badly."});
  start();
  EXPECT_EQ(sdk.forms_loaded(), 1);
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(Consent, ErrorBranchesLogAndStop) {
  sdk.set_update_error(stv::FormError{2, "Network unavailable."});
  start();
  // A failed update is logged twice, first as an ordinary line and then as an error that repeats
  // the message and the code after the full text.
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"FormError 2: Network unavailable.",
                                      "E: FormError 2: Network unavailable. Network unavailable. 2"}));
  EXPECT_EQ(sdk.forms_loaded(), 0);

  // The fixture's simulator already fails at the update, so the load error needs a second engine
  // whose update succeeds.
  test_support::SimulatedEngine e;
  auto& s = e.service<stv::SimulatedConsent>();
  s.set_load_error(stv::FormError{3, "Form unavailable."});
  e.create_object("consent").add_component<GDPRConsentMessage>();
  for (int i = 0; i < 10; ++i) e.frame(0.1f);
  ASSERT_EQ(e.log().lines().size(), 1u);
  EXPECT_EQ(e.log().lines()[0].text, "FormError 3: Form unavailable.");
  EXPECT_EQ(e.log().lines()[0].level, stv::LogLevel::Error);
  EXPECT_EQ(s.forms_shown(), 0);
}

}  // namespace
