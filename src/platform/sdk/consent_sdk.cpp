#include "platform/sdk/consent_sdk.hpp"

namespace stv {

std::string FormError::to_string() const {
  return "FormError " + std::to_string(code) + ": " + message;
}

void ConsentForm::show(FormCallback dismissed) {
  sdk_.show_form(std::move(dismissed));
}

void ConsentSdk::update(const ConsentRequestParameters& parameters, FormCallback done) {
  updates_.push_back(parameters);
  queue_.post(0, [this, error = update_error_, done = std::move(done)] {
    if (!error) {
      updated_ = true;
      status_ = status_on_update_;
    }
    if (done) done(error);
  });
}

void ConsentSdk::load_form(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  std::optional<FormError> error = load_error_;
  if (!error && !is_consent_form_available()) error = FormError{1, "No consent form is available."};
  queue_.post(0, [this, error, done = std::move(done)] {
    if (!done) return;
    if (error) return done(nullptr, error);
    ++forms_loaded_;
    done(std::make_shared<ConsentForm>(*this), std::nullopt);
  });
}

void ConsentSdk::show_form(FormCallback dismissed) {
  const std::optional<FormError> error = show_error_;
  if (!error) ++forms_shown_;
  queue_.post(0, [this, error, dismissed = std::move(dismissed)] {
    if (!error) status_ = status_after_dismiss_;
    if (dismissed) dismissed(error);
  });
}

}  // namespace stv
