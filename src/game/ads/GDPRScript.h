#pragma once
// The consent SDK's flow, run each time its scene starts: refresh the consent information (EEA debug
// geography, one hashed test device) and, while the SDK says consent is required and a form is
// available, load the form and show it; after the player answers, a fresh form is loaded and shown
// again only while consent is still required. Every SDK error is logged at error level and ends the
// flow; the game and its ads go on either way.
//
// Designer field: TestDeviceHashedId, the hashed test-device identifier (8-4-4-4-12 hexadecimal).
#include <memory>
#include <optional>
#include <string>

#include "platform/consent/consent_sdk.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class GDPRScript : public engine::Component {
public:
    std::string TestDeviceHashedId = "00000000-0000-0000-0000-000000000000";
    std::shared_ptr<engine::ConsentForm> _consentForm;

    static void describe(engine::TypeInfo<GDPRScript>& t);
    void awake() override;
    void start() override;

    bool CanRequestAds() const;
    void OnConsentInfoUpdated(const std::optional<engine::FormError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                           const std::optional<engine::FormError>& error);
    void OnShowForm(const std::optional<engine::FormError>& error);
    void onDestroy() override;

    // The flow may still put its form on screen: from the start until it knows no form is needed,
    // and while a form shows. The game's own first-run question waits meanwhile, so the two never
    // show together.
    static bool asking() { return asking_; }

private:
    static inline bool asking_ = false;
};
