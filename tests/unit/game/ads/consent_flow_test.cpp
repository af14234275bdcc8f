/*
 * Runs the consent form flow and the ad choice screen against a fake consent SDK. Each test writes
 * one small scene to disk, and launching loads it and steps a few frames so both components can
 * act. The form tests then set the fake's answers or errors and read its load and show counts. The
 * screen test calls the button handlers directly and checks the stored keys, which must outlast a
 * scene reload.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/ads/AdsPersonlize.h"
#include "game/ads/GDPRScript.h"
#include "game/hub/StoredKeys.h"
#include "game/register_game.h"
#include "platform/consent/fake_consent_sdk.h"
#include "sdk_fixture.h"

using namespace engine;
using sdktest::SdkFixture;

namespace {

// Screen starts active while its off, decline and settings children start hidden, so a Screen
// found inactive after loading was switched off by code.
const char* kScene = R"({
  "name": "Consent",
  "objects": [
    {"name": "Flow", "components": [{"type": "GDPRScript"}]},
    {"name": "Screen", "components": [{"type": "AdsPersonlize", "fields": {
        "Personlisedbar": {"ref": "Screen/on"}, "Unpersonlisedbar": {"ref": "Screen/off"},
        "AcceptText": {"ref": "Screen/accept"}, "DeclineText": {"ref": "Screen/decline"},
        "settingBar": {"ref": "Screen/settings"}, "StorePrivacyPolicyLink": "https://example.com/privacy"}}],
     "children": [{"name": "on"}, {"name": "off", "active": false}, {"name": "accept"},
                  {"name": "decline", "active": false}, {"name": "settings", "active": false}]}
  ]
})";

struct ConsentFlow : SdkFixture {
    // Not owned here: the unique_ptr is handed to addSdk, and this pointer is kept to script the
    // fake and read its counts.
    FakeConsentSdk* sdk = nullptr;
    void SetUp() override {
        SdkFixture::SetUp();
        // SetUp runs before every test, but the static initialiser registers the types in the
        // global registry just once per process.
        static bool registered = (registerGameTypes(TypeRegistry::global()), true);
        (void)registered;
        sdk = addSdk(std::make_unique<FakeConsentSdk>());
        std::ofstream(dir / "consent.json") << kScene;
        engine.setSceneList({(dir / "consent.json").string()});
    }
    void launch() {
        engine.loadScene(0);
        frames(4);
    }
    // Passing true includes inactive objects, needed because the tests look the screen up after it
    // has hidden itself.
    AdsPersonlize* screen() { return engine.findObjectOfType<AdsPersonlize>(true); }
};

TEST_F(ConsentFlow, AnAnsweredFormIsLoadedAgainAndShownOnlyWhileConsentIsStillRequired) {
    launch();
    ASSERT_EQ(sdk->updates.size(), 1u);
    const ConsentRequestParameters& asked = sdk->updates[0];
    EXPECT_FALSE(asked.tagForUnderAgeOfConsent);
    EXPECT_EQ(asked.debug.geography, DebugGeography::EEA);
    ASSERT_EQ(asked.debug.testDeviceHashedIds.size(), 1u);
    EXPECT_EQ(asked.debug.testDeviceHashedIds[0].size(), 36u);
    EXPECT_TRUE(sdk->formShowing());

    sdk->answer(ConsentStatus::Required);  // the SDK still wants an answer: the form comes back
    frames(3);
    EXPECT_EQ(sdk->formShows, 2);
    sdk->answer(ConsentStatus::Obtained);
    frames(3);
    // One load at launch plus one after each of two answers makes 3; the last is not shown, so
    // shows stay at 2.
    EXPECT_EQ(sdk->formLoads, 3) << "a fresh form is loaded after each answer";
    EXPECT_EQ(sdk->formShows, 2);
    EXPECT_TRUE(engine.findObjectOfType<GDPRScript>()->CanRequestAds());
}

TEST_F(ConsentFlow, EveryConsentErrorIsLoggedAndEndsTheFlow) {
    struct Case {
        // A pointer to member lets each row choose which step of the fake fails.
        std::optional<FormError> FakeConsentSdk::*step;
        int loads, shows;
    };
    for (const Case& c : {Case{&FakeConsentSdk::updateError, 0, 0}, Case{&FakeConsentSdk::loadError, 1, 0},
                          Case{&FakeConsentSdk::showError, 1, 1}}) {
        sdk->updateError = sdk->loadError = sdk->showError = std::nullopt;
        // The same fake serves every launch in this test, so its counts would otherwise add up
        // across cases.
        sdk->formLoads = sdk->formShows = 0;
        (sdk->*c.step) = FormError{FormError::Internal, "the service said no"};
        // All three cases log the same text, so an old line could satisfy the check below.
        Log::clear();
        launch();
        EXPECT_EQ(sdk->formLoads, c.loads);
        EXPECT_EQ(sdk->formShows, c.shows);
        EXPECT_TRUE(Log::contains("consent: the service said no"));
    }
    sdk->updateError = sdk->loadError = sdk->showError = std::nullopt;
    sdk->formAvailable = false;
    sdk->formLoads = 0;
    launch();
    EXPECT_EQ(sdk->formLoads, 0) << "no form available: the flow stops quietly";
}

TEST_F(ConsentFlow, ContinueStoresTheChoiceOnceAndTheScreenStaysAwayAfterwards) {
    launch();
    AdsPersonlize& s = *screen();
    s.Manage();
    s.Manage();
    EXPECT_FALSE(s.settingBar->activeSelf()) << "Manage twice leaves the options as they were";
    s.Continue();
    EXPECT_EQ(StoredKeys::npa.read(), 0) << "untouched, the choice is personalised";
    EXPECT_EQ(StoredKeys::PolicyCheck.read(), 1);
    EXPECT_EQ(StoredKeys::yesprivacy.read(), 1);
    EXPECT_FALSE(s.gameObject().activeSelf());

    // Continue hid the screen, so it is reactivated by hand for a second choice; the later call
    // wins and npa becomes 1.
    s.gameObject().setActive(true);
    s.PersonalisedadsSet();
    s.UnPersonalisedadsSet();
    s.OnClickPrivacyPolicy();
    s.Continue();
    EXPECT_EQ(StoredKeys::npa.read(), 1);
    EXPECT_EQ(host.opened, std::vector<std::string>{"https://example.com/privacy"});

    launch();  // the scene again, as on the next run
    EXPECT_FALSE(screen()->gameObject().activeSelf());
}

}  // namespace
