/*
 * Runs the consent flow as a chain of SDK callbacks: start asks for an update, its result leads to
 * loading a form, a loaded form is shown if consent is required, and closing it loads again. The
 * static asking_ flag follows the chain so that another screen can wait for it, and it must be
 * false once the chain ends.
 */
#include "game/ads/GDPRScript.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

ConsentSdk* sdk() {
    return Engine::current().services().get<ConsentSdk>();
}

bool failed(const std::optional<FormError>& error) {
    if (error) Log::error(fmt::format("consent: {} (code {})", error->message, error->code));
    return error.has_value();
}

}  // namespace

void GDPRScript::describe(TypeInfo<GDPRScript>& t) {
    t.field("TestDeviceHashedId", &GDPRScript::TestDeviceHashedId);
    t.op("LoadConsentForm", &GDPRScript::LoadConsentForm);
}

// Before any update of the scene, so the game's own question never shows for a frame under the form.
void GDPRScript::awake() {
    asking_ = true;
}

void GDPRScript::start() {
    if (!sdk()) {
        asking_ = false;
        return;
    }
    ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.debug.geography = DebugGeography::EEA;
    params.debug.testDeviceHashedIds = {TestDeviceHashedId};
    Ref<GDPRScript> self(this);
    // The answer may arrive after this component is gone; the Ref then tests false and the
    // callback does nothing.
    sdk()->update(params, [self](const std::optional<FormError>& error) {
        if (self) self->OnConsentInfoUpdated(error);
    });
}

// Without an SDK the status counts as Unknown, which gives false.
bool GDPRScript::CanRequestAds() const {
    ConsentStatus status = sdk() ? sdk()->consentStatus() : ConsentStatus::Unknown;
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    asking_ = !failed(error) && sdk()->isConsentFormAvailable();
    if (asking_) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    if (!sdk()) return;
    Ref<GDPRScript> self(this);
    sdk()->loadForm([self](std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error) {
        if (self) self->OnLoadConsentForm(std::move(form), error);
    });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                   const std::optional<FormError>& error) {
    // Cleared first so that the error and not-required returns leave it false; it is raised again
    // just before the form is shown.
    asking_ = false;
    if (failed(error)) return;
    // Kept in a member so that the form is still owned here after this callback returns.
    _consentForm = std::move(consentForm);
    if (sdk()->consentStatus() != ConsentStatus::Required) return;
    asking_ = true;
    Ref<GDPRScript> self(this);
    _consentForm->show([self](const std::optional<FormError>& shown) {
        if (self) self->OnShowForm(shown);
    });
}

void GDPRScript::OnShowForm(const std::optional<FormError>& error) {
    // Answered: the form is gone; a fresh one comes up only if consent is still required.
    asking_ = false;
    if (failed(error)) return;
    LoadConsentForm();
}

void GDPRScript::onDestroy() {
    // The flag is static and outlives the component, so a scene left with a form pending would
    // otherwise keep the AdsPersonlize card hidden.
    asking_ = false;
}
