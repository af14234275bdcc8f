#pragma once
// The consent SDK as the game uses it: refresh the consent information, read the status and
// whether a form is available, load a form and show it.
//
//   ConsentSdk& sdk = *Engine::current().services().get<ConsentSdk>();
//   sdk.update(params, [](std::optional<FormError> error) { ... });
//   if (sdk.isConsentFormAvailable()) sdk.loadForm([](std::shared_ptr<ConsentForm> form, ...) { ... });
//
// Every callback is queued and runs on the main thread at the start of a later frame, never inside
// the call that caused it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/callback_queue.h"
#include "platform/core/engine_system.h"

namespace engine {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debug;
};

struct FormError {
    enum Code { Internal = 1, Network = 2, NotAvailable = 3, AlreadyShowing = 4 };
    int code = Internal;
    std::string message;
};

using ConsentDone = std::function<void(std::optional<FormError> error)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form (at once done, without an error, when consent is not required); done runs
    // when the player has answered.
    virtual void show(ConsentDone onDismissed) = 0;
};

class ConsentSdk : public EngineSystem {
public:
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

    virtual void update(const ConsentRequestParameters& parameters, ConsentDone onUpdated) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual void loadForm(FormLoaded onLoaded) = 0;

    void beginFrame() override { queue_.run(); }

protected:
    CallbackQueue queue_;
};

}  // namespace engine
