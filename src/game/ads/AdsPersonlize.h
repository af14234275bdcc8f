#pragma once
// The first-run screen: personalised or non-personalised ads, the privacy policy, and a confirm that
// stores the choice as "npa" (read by the ad manager from the next run on), marks the screen done
// and asks the ad manager for the first banner. Once confirmed, the screen never shows again.
//
// Designer fields:
//   Personlisedbar, Unpersonlisedbar   markers of the chosen option
//   AcceptText, DeclineText            what each choice means, one shown at a time
//   settingBar                         the options area that Manage opens and closes; closed, it takes
//                                      no room: the lines under it move up and the card is shorter
//   Card                               the question's card, hidden while the consent form asks
//   StorePrivacyPolicyLink             the privacy policy's address (http or https)
//   npaTempValue                       the pending choice: 0 personalised (the default), 1 not
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class AdsPersonlize : public engine::Component {
public:
    engine::Ref<engine::GameObject> Personlisedbar;
    engine::Ref<engine::GameObject> Unpersonlisedbar;
    engine::Ref<engine::GameObject> AcceptText;
    engine::Ref<engine::GameObject> DeclineText;
    engine::Ref<engine::GameObject> settingBar;
    engine::Ref<engine::GameObject> Card;  // the question itself, held back while a consent form shows
    std::string StorePrivacyPolicyLink;
    int npaTempValue = 0;

    static void describe(engine::TypeInfo<AdsPersonlize>& t);
    void awake() override;
    void update() override;

    void PersonalisedadsSet();
    void UnPersonalisedadsSet();
    void Manage();
    void OnClickPrivacyPolicy();
    void Continue();

private:
    void choose(bool personalised);
    void fitToChoices();

    struct Layout {
        float band;        // from the first option's top to the line under the options
        float cardHeight;  // with the options open
        float linesY;      // the lines' place under the open options
    };
    std::optional<Layout> open_;  // as laid out in the scene, with the options open
};
