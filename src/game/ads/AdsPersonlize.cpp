#include "game/ads/AdsPersonlize.h"

#include "game/ads/AdmobManager.h"
#include "game/ads/GDPRScript.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"

using namespace engine;

void AdsPersonlize::describe(TypeInfo<AdsPersonlize>& t) {
    t.field("Personlisedbar", &AdsPersonlize::Personlisedbar)
        .field("Unpersonlisedbar", &AdsPersonlize::Unpersonlisedbar)
        .field("AcceptText", &AdsPersonlize::AcceptText)
        .field("DeclineText", &AdsPersonlize::DeclineText)
        .field("settingBar", &AdsPersonlize::settingBar)
        .field("Card", &AdsPersonlize::Card)
        .field("StorePrivacyPolicyLink", &AdsPersonlize::StorePrivacyPolicyLink)
        .field("npaTempValue", &AdsPersonlize::npaTempValue);
    t.op("PersonalisedadsSet", &AdsPersonlize::PersonalisedadsSet)
        .op("UnPersonalisedadsSet", &AdsPersonlize::UnPersonalisedadsSet)
        .op("Manage", &AdsPersonlize::Manage)
        .op("OnClickPrivacyPolicy", &AdsPersonlize::OnClickPrivacyPolicy)
        .op("Continue", &AdsPersonlize::Continue);
}

// One question at a time: the consent form first, then this card.
void AdsPersonlize::update() {
    GameObject* card = Card.get();
    if (card && card->activeSelf() == GDPRScript::asking()) card->setActive(!GDPRScript::asking());
}

void AdsPersonlize::awake() {
    if (StoredKeys::PolicyCheck.read() != 0) gameObject().setActive(false);
}

void AdsPersonlize::choose(bool personalised) {
    Unpersonlisedbar->setActive(!personalised);
    Personlisedbar->setActive(personalised);
    AcceptText->setActive(personalised);
    DeclineText->setActive(!personalised);
    npaTempValue = personalised ? 0 : 1;
}

void AdsPersonlize::PersonalisedadsSet() {
    choose(true);
}

void AdsPersonlize::UnPersonalisedadsSet() {
    choose(false);
}

void AdsPersonlize::Manage() {
    settingBar->setActive(!settingBar->activeInHierarchy());
}

// The host opens http and https addresses only and logs anything else it refuses.
void AdsPersonlize::OnClickPrivacyPolicy() {
    Application::openURL(StorePrivacyPolicyLink);
}

void AdsPersonlize::Continue() {
    StoredKeys::npa.write(npaTempValue);
    gameObject().setActive(false);
    StoredKeys::PolicyCheck.write(1);
    StoredKeys::yesprivacy.write(1);
    if (AdmobManager::instance) AdmobManager::instance->RequestBanner();
}
