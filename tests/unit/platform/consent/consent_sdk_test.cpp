/*
 * Walks a consent form through its whole course: update the status, load the form, show it, then
 * answer it by button or back key. Callbacks arrive in a later frame, so each step is followed by
 * frames(1) before its result is read. The outcome is checked in three places: the SDK's status,
 * the stored preference and the errors the form reports.
 */
#include <gtest/gtest.h>

#include "platform/consent/desktop_consent_sdk.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkFixture;

namespace {

// Forces the region through the debug settings, so the outcome does not depend on where the test
// runs.
ConsentRequestParameters inTheEea() {
    ConsentRequestParameters p;
    p.debug.geography = DebugGeography::EEA;
    return p;
}

struct DesktopConsent : SdkFixture {
    DesktopConsentSdk* sdk = nullptr;
    void SetUp() override {
        // This override hides the base version, so the base has to be called explicitly, and
        // first, before an SDK is added.
        SdkFixture::SetUp();
        sdk = addSdk(std::make_unique<DesktopConsentSdk>(engine));
    }
    // Refreshes, loads the form and shows it; the answer the form reports lands in `done`.
    std::optional<std::optional<FormError>> showForm(const ConsentRequestParameters& params) {
        // Two levels of optional: the outer one is empty until the callback has run, the inner one
        // is empty when it reported no error.
        std::optional<std::optional<FormError>> updated, done;
        sdk->update(params, [&](std::optional<FormError> e) { updated = e; });
        EXPECT_FALSE(updated) << "callbacks come in a later frame";
        frames(1);
        std::shared_ptr<ConsentForm> form;
        sdk->loadForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
        frames(1);
        EXPECT_TRUE(form);
        if (form)
            form->show([this, &done](std::optional<FormError> e) {
                done = e;
                results.push_back(e);
            });
        frames(1);
        return done;
    }
    std::vector<std::optional<FormError>> results;
};

TEST_F(DesktopConsent, TheFormAsksInTheEeaAndTheAnswerIsKept) {
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Unknown);
    // False means that no answer has been reported yet: the form is still open, waiting for the
    // click below.
    EXPECT_FALSE(showForm(inTheEea()));
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Required);
    ASSERT_TRUE(shown("ConsentForm/Backdrop/Panel/Consent"));
    ASSERT_TRUE(click("ConsentForm/Backdrop/Panel/Consent"));
    frames(2);
    EXPECT_FALSE(shown("ConsentForm"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]) << "an answered form reports no error";
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(Prefs::getInt(DesktopConsentSdk::kAnswerKey, 0), 1);

    // Asked again (the next run): obtained, and showing the form again returns at once.
    EXPECT_TRUE(showForm(inTheEea()));
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(shown("ConsentForm"));
}

TEST_F(DesktopConsent, TheBackKeyDeclinesAndNeverReachesTheGame) {
    showForm(inTheEea());
    ASSERT_TRUE(shown("ConsentForm"));
    back();
    frames(1);
    EXPECT_FALSE(shown("ConsentForm"));
    EXPECT_EQ(results.size(), 1u);
    // Declining is stored as 2 and consenting as 1, so 0, the default passed here, stands for no
    // stored answer.
    EXPECT_EQ(Prefs::getInt(DesktopConsentSdk::kAnswerKey, 0), 2);
    EXPECT_EQ(game->backPresses, 0);
}

TEST_F(DesktopConsent, OutsideTheEeaNothingIsRequired) {
    // Default parameters, with no debug region set.
    ConsentRequestParameters elsewhere;
    showForm(elsewhere);
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(shown("ConsentForm"));
    EXPECT_EQ(results.size(), 1u) << "showing a form that is not required returns at once";
}

}  // namespace
