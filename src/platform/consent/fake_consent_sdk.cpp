/*
 * Plays back scripted results through the same callback queue and records the calls made. A shown
 * form draws nothing: show only keeps its callback, and that callback marks the form as showing
 * until answer queues it.
 */
#include "platform/consent/fake_consent_sdk.h"

namespace engine {

class FakeConsentSdk::Form final : public ConsentForm {
public:
    explicit Form(FakeConsentSdk& sdk) : sdk_(sdk) {}
    void show(ConsentDone onDismissed) override {
        // Counted before the scripted error is looked at, so failed shows count too.
        sdk_.formShows++;
        if (sdk_.showError) {
            sdk_.queue_.post([onDismissed, error = sdk_.showError] { onDismissed(error); });
            return;
        }
        sdk_.onDismissed_ = std::move(onDismissed);
    }

private:
    FakeConsentSdk& sdk_;
};

void FakeConsentSdk::answer(ConsentStatus after) {
    if (!onDismissed_) return;
    status_ = after;
    queue_.post([done = std::move(onDismissed_)] { done(std::nullopt); });
    onDismissed_ = nullptr;
}

void FakeConsentSdk::update(const ConsentRequestParameters& parameters, ConsentDone onUpdated) {
    updates.push_back(parameters);
    // A failed update leaves the status and availability of the one before.
    if (!updateError) {
        status_ = statusAfterUpdate;
        available_ = formAvailable;
    }
    queue_.post([onUpdated, error = updateError] { onUpdated(error); });
}

void FakeConsentSdk::loadForm(FormLoaded onLoaded) {
    formLoads++;
    std::shared_ptr<ConsentForm> form;
    // With a load error the callback gets a null form beside the error.
    if (!loadError) form = std::make_shared<Form>(*this);
    queue_.post([onLoaded, form, error = loadError] { onLoaded(form, error); });
}

}  // namespace engine
