// The simulated consent SDK: what the consent service and the user do is its policy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/consent_sdk.hpp"
#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;
class SimulatedConsent;

class SimulatedConsentForm : public ConsentForm {
 public:
  explicit SimulatedConsentForm(SimulatedConsent& sdk) : sdk_(sdk) {}
  void show(FormCallback dismissed) override;

 private:
  SimulatedConsent& sdk_;
};

// What the consent service and the user do.
struct ConsentPolicy {
  std::optional<FormError> update_error;
  std::optional<FormError> load_error;
  std::optional<FormError> show_error;
  bool form_available = true;
  // The status a successful update reports (a first run in the EEA needs consent).
  ConsentStatus status_on_update = ConsentStatus::Required;
  // The status after the user dismisses the form (consent given, by default).
  ConsentStatus status_after_dismiss = ConsentStatus::Obtained;
};

class SimulatedConsent : public ConsentSdk {
 public:
  explicit SimulatedConsent(Engine& engine) : queue_(engine) {}

  void update(const ConsentRequestParameters& parameters, FormCallback done) override;
  bool is_consent_form_available() const override { return policy_.form_available && updated_; }
  ConsentStatus consent_status() const override { return status_; }
  void load_form(
      std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)> done) override;

  // ---- policy
  ConsentPolicy& policy() { return policy_; }
  void set_update_error(std::optional<FormError> error) { policy_.update_error = std::move(error); }
  void set_form_available(bool available) { policy_.form_available = available; }
  void set_load_error(std::optional<FormError> error) { policy_.load_error = std::move(error); }
  void set_show_error(std::optional<FormError> error) { policy_.show_error = std::move(error); }
  void set_status_on_update(ConsentStatus status) { policy_.status_on_update = status; }
  void set_status_after_dismiss(ConsentStatus status) { policy_.status_after_dismiss = status; }

  // ---- for checks
  const std::vector<ConsentRequestParameters>& updates() const { return updates_; }
  int forms_loaded() const { return forms_loaded_; }
  int forms_shown() const { return forms_shown_; }

 private:
  friend class SimulatedConsentForm;
  void show_form(FormCallback dismissed);

  CallbackQueue queue_;
  ConsentPolicy policy_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;
  std::vector<ConsentRequestParameters> updates_;
  int forms_loaded_ = 0;
  int forms_shown_ = 0;
};

}  // namespace stv
