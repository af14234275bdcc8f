#pragma once
// The desktop's consent SDK: a consent form drawn in the game window, over everything else. The
// player's answer is kept in the settings store under "ConsentSdk.answer" (1 consent, 2 no consent);
// once answered, the status is obtained. Without an answer, consent is required when the request's
// debug geography is the EEA and not required otherwise. The back key answers "do not consent", so
// the form never traps the player. It needs no network: the form and the answer are the desktop's own.
#include <memory>

#include "platform/consent/consent_sdk.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class Engine;

// The form's buttons call these.
class ConsentFormCard : public Component {
public:
    std::function<void(bool consented)> onAnswer;

    static void describe(TypeInfo<ConsentFormCard>& t) {
        t.op("Consent", &ConsentFormCard::Consent).op("DoNotConsent", &ConsentFormCard::DoNotConsent);
    }
    void Consent() { answer(true); }
    void DoNotConsent() { answer(false); }

private:
    void answer(bool consented) {
        if (onAnswer) onAnswer(consented);
    }
};

class DesktopConsentSdk final : public ConsentSdk {
public:
    static constexpr const char* kAnswerKey = "ConsentSdk.answer";

    explicit DesktopConsentSdk(Engine& engine);
    ~DesktopConsentSdk() override;

    void update(const ConsentRequestParameters& parameters, ConsentDone onUpdated) override;
    ConsentStatus consentStatus() const override { return status_; }
    bool isConsentFormAvailable() const override { return updated_; }
    void loadForm(FormLoaded onLoaded) override;
    void beginFrame() override;

    bool formShowing() const { return static_cast<bool>(card_); }

private:
    class Form;
    void show(ConsentDone onDismissed);
    void answer(bool consented);

    Engine& engine_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    Ref<GameObject> card_;
    ConsentDone onDismissed_;
};

}  // namespace engine
