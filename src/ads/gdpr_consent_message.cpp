/*
 * Runs the consent SDK's steps one after another, each started by the answer to the one before:
 * update the consent information, load the form if one is available, show it if the status is
 * Required. A dismissal without an error leads back to LoadForm, so the cycle ends once the status
 * is no longer Required or a step reports an error. The callbacks hold a Ref and do nothing once
 * the component is gone.
 */
#include "ads/gdpr_consent_message.hpp"

void GDPRConsentMessage::start() {
  stv::ConsentRequestParameters parameters;
  parameters.tag_for_under_age_of_consent = false;
  parameters.debug_settings.debug_geography = stv::DebugGeography::EEA;
  parameters.debug_settings.test_device_hashed_ids = {""};
  engine().service<stv::ConsentSdk>().update(
      parameters, [self = stv::Ref<GDPRConsentMessage>(this)](std::optional<stv::FormError> error) {
        if (GDPRConsentMessage* g = self.get()) g->on_consent_info_updated(error);
      });
}

void GDPRConsentMessage::on_consent_info_updated(const std::optional<stv::FormError>& error) {
  if (error) {
    engine().log().plain(error->to_string());
    engine().log().error(error->to_string() + " " + error->message + " " + std::to_string(error->code));
    return;
  }
  if (engine().service<stv::ConsentSdk>().is_consent_form_available()) LoadForm();
}

void GDPRConsentMessage::LoadForm() {
  engine().service<stv::ConsentSdk>().load_form(
      [self = stv::Ref<GDPRConsentMessage>(this)](std::shared_ptr<stv::ConsentForm> form,
                                                  std::optional<stv::FormError> error) {
        GDPRConsentMessage* g = self.get();
        if (!g) return;
        if (error) {
          g->engine().log().error(error->to_string());
          return;
        }
        // Stored before the status test, so the member holds the latest loaded form even when it
        // is not shown, and keeps it alive after this callback returns.
        g->_consentForm = form;
        if (g->engine().service<stv::ConsentSdk>().consent_status() != stv::ConsentStatus::Required) return;
        form->show([self](std::optional<stv::FormError> dismissal_error) {
          // Dismissed without an error: load the form again, which shows it again while still required.
          if (GDPRConsentMessage* again = self.get(); again && !dismissal_error) again->LoadForm();
        });
      });
}

void GDPRConsentMessage::describe(stv::TypeBuilder<GDPRConsentMessage>& t) {
  t.op("LoadForm", &GDPRConsentMessage::LoadForm);
}
