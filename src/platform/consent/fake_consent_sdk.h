#pragma once
// A scriptable consent service for tests: the status and form availability that a successful update
// reports, errors for each step, and a shown form that stays up until answer() is called.
#include <optional>
#include <vector>

#include "platform/consent/consent_sdk.h"

namespace engine {

class FakeConsentSdk final : public ConsentSdk {
public:
    // What the script sets.
    ConsentStatus statusAfterUpdate = ConsentStatus::Required;
    bool formAvailable = true;
    std::optional<FormError> updateError, loadError, showError;

    // What the test reads back.
    std::vector<ConsentRequestParameters> updates;
    int formLoads = 0;
    int formShows = 0;
    bool formShowing() const { return static_cast<bool>(onDismissed_); }

    // The player answers the shown form; the status becomes `after`.
    void answer(ConsentStatus after = ConsentStatus::Obtained);

    void update(const ConsentRequestParameters& parameters, ConsentDone onUpdated) override;
    ConsentStatus consentStatus() const override { return status_; }
    bool isConsentFormAvailable() const override { return available_; }
    void loadForm(FormLoaded onLoaded) override;

private:
    class Form;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool available_ = false;
    ConsentDone onDismissed_;
};

}  // namespace engine
