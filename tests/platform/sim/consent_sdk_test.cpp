/*
 * Walks the consent model through its sequence: an update makes the status and the form's
 * availability known, a load hands over a form, and showing it ends in a dismissal that records
 * the consent. The answers come by callback in a later frame, so the helpers run one frame before
 * they return. An update that fails, or a form that cannot be shown, leaves the status as it was.
 */
#include "platform/sim/consent_sdk.hpp"

#include "sdk_fixture.hpp"

namespace {

using stv::ConsentStatus;

class ConsentSdkTest : public SdkTest {
 protected:
  stv::SimulatedConsent& sdk = engine.service<stv::SimulatedConsent>();

  std::optional<stv::FormError> update() {
    // Starts as an error so that silence differs from success: an empty result can come only from
    // a callback that ran without one.
    std::optional<stv::FormError> got = stv::FormError{-1, "no answer"};
    sdk.update({}, [&](std::optional<stv::FormError> e) { got = e; });
    frames(1);
    return got;
  }
  std::shared_ptr<stv::ConsentForm> load(std::optional<stv::FormError>* error = nullptr) {
    std::shared_ptr<stv::ConsentForm> form;
    sdk.load_form([&](std::shared_ptr<stv::ConsentForm> f, std::optional<stv::FormError> e) {
      form = f;
      if (error) *error = e;
    });
    frames(1);
    return form;
  }
};

TEST_F(ConsentSdkTest, UpdateLoadShowDismiss) {
  EXPECT_EQ(sdk.consent_status(), ConsentStatus::Unknown);
  EXPECT_FALSE(sdk.is_consent_form_available());  // nothing known before an update
  EXPECT_FALSE(update());
  EXPECT_EQ(sdk.consent_status(), ConsentStatus::Required);
  EXPECT_TRUE(sdk.is_consent_form_available());
  auto form = load();
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->show([&](std::optional<stv::FormError> e) { dismissed = !e; });
  // The form counts as shown within the call, while its dismissal waits for the next frame.
  EXPECT_EQ(sdk.forms_shown(), 1);
  EXPECT_FALSE(dismissed);
  frames(1);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(sdk.consent_status(), ConsentStatus::Obtained);
}

TEST_F(ConsentSdkTest, Errors) {
  sdk.set_update_error(stv::FormError{2, "Network unavailable."});
  auto error = update();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->to_string(), "FormError 2: Network unavailable.");
  EXPECT_EQ(sdk.consent_status(), ConsentStatus::Unknown);

  sdk.set_update_error(std::nullopt);
  sdk.set_form_available(false);
  update();
  std::optional<stv::FormError> load_error;
  // With no form available the load gives a null form together with an error.
  EXPECT_FALSE(load(&load_error));
  EXPECT_TRUE(load_error);

  sdk.set_form_available(true);
  sdk.set_load_error(stv::FormError{3, "Form failed."});
  EXPECT_FALSE(load(&load_error));
  EXPECT_EQ(load_error->code, 3);

  sdk.set_load_error(std::nullopt);
  sdk.set_show_error(stv::FormError{4, "Cannot show."});
  auto form = load();
  std::optional<stv::FormError> show_error;
  form->show([&](std::optional<stv::FormError> e) { show_error = e; });
  frames(1);
  ASSERT_TRUE(show_error);
  // A form that failed to show is not counted.
  EXPECT_EQ(sdk.forms_shown(), 0);
  EXPECT_EQ(sdk.consent_status(), ConsentStatus::Required);
}

}  // namespace
