/*
 * Holds the player's pending ad choice and keeps the card in step with it until it is confirmed.
 * Picking an option changes only the markers, the texts and npaTempValue; the confirm step is what
 * writes to StoredKeys. Opening or closing the options goes through one layout routine that works
 * from positions measured once, while the per-frame update reads the consent flow's static flag to
 * decide whether the card is visible.
 */
#include "game/ads/AdsPersonlize.h"

#include "game/ads/AdmobManager.h"
#include "game/ads/GDPRScript.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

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
    // Visibility has to be the opposite of asking(), so equal values mean the two are out of step;
    // setActive is called only then, not on every frame.
    if (card && card->activeSelf() == GDPRScript::asking()) card->setActive(!GDPRScript::asking());
}

void AdsPersonlize::awake() {
    if (StoredKeys::PolicyCheck.read() != 0) gameObject().setActive(false);
    fitToChoices();
}

void AdsPersonlize::fitToChoices() {
    GameObject* bar = settingBar.get();
    auto* card = Card ? Card->getComponent<RectTransform>() : nullptr;
    auto* first = bar && bar->childCount() > 0 ? bar->child(0)->getComponent<RectTransform>() : nullptr;
    auto* accept = AcceptText ? AcceptText->getComponent<RectTransform>() : nullptr;
    auto* decline = DeclineText ? DeclineText->getComponent<RectTransform>() : nullptr;
    if (!card || !first || !accept || !decline) return;
    // Measured on the first call that finds all the parts, before anything is moved. Later calls
    // compute from these values, so repeated opening and closing does not add up.
    if (!open_) open_ = Layout{first->anchoredPosition.y - accept->anchoredPosition.y, card->sizeDelta.y,
                               accept->anchoredPosition.y};
    const float saved = bar->activeSelf() ? 0 : open_->band;
    // With the first option at y -100, the lines at -300 and a card height of 900, band is 200:
    // closing gives a height of 700 and puts the lines at -100, and opening restores 900 and -300.
    card->sizeDelta.y = open_->cardHeight - saved;
    accept->anchoredPosition.y = decline->anchoredPosition.y = open_->linesY + saved;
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
    fitToChoices();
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
    // The choice is already stored by now, so without a manager just the banner request is
    // skipped.
    if (AdmobManager::instance) AdmobManager::instance->RequestBanner();
}
