// The consent SDK: update the consent information, load the consent form, show it until dismissed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/callback_queue.hpp"

namespace stv {

class Engine;
class ConsentSdk;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debug_geography = DebugGeography::Disabled;
  std::vector<std::string> test_device_hashed_ids;
};

struct ConsentRequestParameters {
  bool tag_for_under_age_of_consent = false;
  ConsentDebugSettings debug_settings;
};

struct FormError {
  int code = 0;
  std::string message;
  // "FormError 2: Network unavailable."
  std::string to_string() const;
};

// "unknown", "not-required", "required", "obtained", as scripts name them.
const char* consent_status_name(ConsentStatus status);
std::optional<ConsentStatus> parse_consent_status(std::string_view name);

using FormCallback = std::function<void(std::optional<FormError> error)>;

class ConsentForm {
 public:
  explicit ConsentForm(ConsentSdk& sdk) : sdk_(sdk) {}
  // The callback runs when the user dismisses the form, or at once with an error.
  void show(FormCallback dismissed);

 private:
  ConsentSdk& sdk_;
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

class ConsentSdk {
 public:
  explicit ConsentSdk(Engine& engine) : queue_(engine) {}

  void update(const ConsentRequestParameters& parameters, FormCallback done);
  bool is_consent_form_available() const { return policy_.form_available && updated_; }
  ConsentStatus consent_status() const { return status_; }
  void load_form(std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)> done);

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
  friend class ConsentForm;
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
