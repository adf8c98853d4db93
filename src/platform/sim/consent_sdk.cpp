#include "platform/sim/consent_sdk.hpp"

#include <utility>

namespace stv {

void SimulatedConsentForm::show(FormCallback dismissed) {
  sdk_.show_form(std::move(dismissed));
}

void SimulatedConsent::update(const ConsentRequestParameters& parameters, FormCallback done) {
  updates_.push_back(parameters);
  queue_.post(0, [this, error = policy_.update_error, done = std::move(done)] {
    if (!error) {
      updated_ = true;
      status_ = policy_.status_on_update;
    }
    if (done) done(error);
  });
}

void SimulatedConsent::load_form(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  std::optional<FormError> error = policy_.load_error;
  if (!error && !is_consent_form_available()) error = FormError{1, "No consent form is available."};
  queue_.post(0, [this, error, done = std::move(done)] {
    if (!done) return;
    if (error) return done(nullptr, error);
    ++forms_loaded_;
    done(std::make_shared<SimulatedConsentForm>(*this), std::nullopt);
  });
}

void SimulatedConsent::show_form(FormCallback dismissed) {
  const std::optional<FormError> error = policy_.show_error;
  if (!error) ++forms_shown_;
  queue_.post(0, [this, error, dismissed = std::move(dismissed)] {
    if (!error) status_ = policy_.status_after_dismiss;
    if (dismissed) dismissed(error);
  });
}

}  // namespace stv
