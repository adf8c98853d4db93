// The consent SDK: update the consent information, load the consent form, show it until dismissed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stv {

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
  virtual ~ConsentForm() = default;
  // The callback runs when the user dismisses the form, or at once with an error.
  virtual void show(FormCallback dismissed) = 0;
};

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;

  virtual void update(const ConsentRequestParameters& parameters, FormCallback done) = 0;
  virtual bool is_consent_form_available() const = 0;
  virtual ConsentStatus consent_status() const = 0;
  virtual void load_form(
      std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)> done) = 0;
};

}  // namespace stv
