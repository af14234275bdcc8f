/*
 * Builds the consent form and carries the player's answer from the buttons to the caller. update()
 * settles the status, loadForm() hands out a Form once an update has been made, and that Form's
 * show() puts up the card. A button or the Escape key then leads to answer(), which removes the
 * card, stores the choice and queues the dismissal callback. card_ is the shared sign that a form
 * is up, and callbacks wait in queue_ until beginFrame() runs it.
 */
#include "platform/consent/desktop_consent_sdk.h"

#include "platform/core/engine.h"
#include "platform/core/settings_store.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_build.h"

namespace engine {

namespace {
// Over the ad cards and every game panel.
constexpr int kConsentCanvasOrder = 1100;
const Color kBackdrop{0.03f, 0.05f, 0.10f, 0.8f};
// Opaque, so the screens under the form do not show through its text.
const Color kCard = Color::hex("#14213D");
const Color kBody{1, 1, 1, 0.85f};

constexpr const char* kFormText =
    "Emberlift is free thanks to ads. With your consent, our advertising partners may use data from this "
    "device, such as its advertising identifier, to choose ads that suit you and to measure them. "
    "Without it you still get ads, only less personal ones.";
}  // namespace

// Keeps only a reference to the SDK, so it must not be shown once the SDK is gone. Several loaded
// forms all lead to the same show() and share its one card.
class DesktopConsentSdk::Form final : public ConsentForm {
public:
    explicit Form(DesktopConsentSdk& sdk) : sdk_(sdk) {}
    void show(ConsentDone onDismissed) override { sdk_.show(std::move(onDismissed)); }

private:
    DesktopConsentSdk& sdk_;
};

DesktopConsentSdk::DesktopConsentSdk(Engine& engine) : engine_(engine) {
    // The buttons made in show() find this type and its operations by name, so the registered name
    // must match the string given there.
    TypeRegistry::global().component<ConsentFormCard>("ConsentFormCard");
}

DesktopConsentSdk::~DesktopConsentSdk() = default;

void DesktopConsentSdk::update(const ConsentRequestParameters& parameters, ConsentDone onUpdated) {
    // A stored answer outranks the request: a refusal, kept as 2, also gives Obtained, even with
    // the geography set to EEA. Only 0, the default for a missing key, lets the geography decide.
    if (Prefs::getInt(kAnswerKey, 0) != 0)
        status_ = ConsentStatus::Obtained;
    else
        status_ = parameters.debug.geography == DebugGeography::EEA ? ConsentStatus::Required
                                                                    : ConsentStatus::NotRequired;
    updated_ = true;
    queue_.post([onUpdated] { onUpdated(std::nullopt); });
}

void DesktopConsentSdk::loadForm(FormLoaded onLoaded) {
    if (!updated_) {
        queue_.post([onLoaded] {
            onLoaded(nullptr, FormError{FormError::NotAvailable, "Update the consent information first."});
        });
        return;
    }
    std::shared_ptr<ConsentForm> form = std::make_shared<Form>(*this);
    queue_.post([onLoaded, form] { onLoaded(form, std::nullopt); });
}

void DesktopConsentSdk::show(ConsentDone onDismissed) {
    // Tested before anything is stored, so a second call cannot overwrite the callback that the
    // first form still owes.
    if (card_) {
        queue_.post([onDismissed] {
            onDismissed(FormError{FormError::AlreadyShowing, "A consent form is showing."});
        });
        return;
    }
    if (status_ != ConsentStatus::Required) {
        queue_.post([onDismissed] { onDismissed(std::nullopt); });
        return;
    }
    onDismissed_ = std::move(onDismissed);

    GameObject* root = engine_.createObject("ConsentForm");
    root->addComponent<Canvas>()->sortOrder = kConsentCanvasOrder;
    // The form has to outlive a scene change, or onDismissed_ would be left waiting for an answer.
    engine_.dontDestroyOnLoad(root);
    card_ = root;
    GameObject* backdrop = uiNode(*root, "Backdrop", UiPlace::stretch());
    uiPanel(*backdrop, kBackdrop, 0, true);
    auto* card = backdrop->addComponent<ConsentFormCard>();
    card->onAnswer = [this](bool consented) { answer(consented); };

    GameObject* panel = uiNode(*backdrop, "Panel", UiPlace::at({0.5f, 0.5f}, {0, 0}, {760, 470}));
    uiPanel(*panel, kCard, 28);
    uiIcon(*panel, "lock", UiPlace::at({0.5f, 1}, {0, -34}, {64, 64}), ui_style::kPrimary);
    uiLabel(*panel, "Title", UiPlace{{0, 1}, {1, 1}, {0.5f, 1}, {0, -104}, {-60, 60}}, "Your privacy",
            ui_style::kTitleSize * 0.8f, true);
    uiLabel(*panel, "Body", UiPlace{{0, 1}, {1, 1}, {0.5f, 1}, {0, -174}, {-90, 150}}, kFormText, 24, false,
            kBody);
    Button* consent = uiButton(*panel, "Consent", UiPlace::at({0.5f, 0}, {-170, 40}, {300, 72}), "Consent",
                               ui_style::kPrimary, *backdrop, "ConsentFormCard", "Consent");
    // Answered from the keyboard or a gamepad as well.
    root->addComponent<FocusGroup>()->first = &consent->gameObject();
    uiButton(*panel, "DoNotConsent", UiPlace::at({0.5f, 0}, {170, 40}, {300, 72}), "Do not consent",
             ui_style::kSecondary, *backdrop, "ConsentFormCard", "DoNotConsent");
}

void DesktopConsentSdk::answer(bool consented) {
    // The card is cleared below, so a second answer to the same form ends here and cannot change
    // the stored choice.
    if (!card_) return;
    engine_.destroy(card_.get());
    card_ = nullptr;
    Prefs::setInt(kAnswerKey, consented ? 1 : 2);
    status_ = ConsentStatus::Obtained;
    // A moved-from std::function may still hold something, hence the explicit reset afterwards. An
    // empty callback queues nothing.
    if (auto done = std::move(onDismissed_)) queue_.post([done] { done(std::nullopt); });
    onDismissed_ = nullptr;
}

void DesktopConsentSdk::beginFrame() {
    // The back key declines, so the form never traps the player; the game does not see that press.
    auto* input = engine_.system<InputSystem>();
    if (card_ && input && input->keyDown(Key::Escape)) {
        input->consumeKeyDown(Key::Escape);
        answer(false);
    }
    // Runs after the key check, so a dismissal queued by Escape is delivered in this same frame.
    ConsentSdk::beginFrame();
}

}  // namespace engine
