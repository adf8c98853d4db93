// Asks for the user's consent through the consent SDK when it starts, repeating the form while the
// user dismisses it and consent is still required.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/engine.hpp"
#include "platform/sdk/consent_sdk.hpp"

class GDPRConsentMessage : public stv::Component {
 public:
  std::shared_ptr<stv::ConsentForm> _consentForm;

  void start() override;
  void LoadForm();

  static void describe(stv::TypeBuilder<GDPRConsentMessage>& t);

 private:
  void on_consent_info_updated(const std::optional<stv::FormError>& error);
};
