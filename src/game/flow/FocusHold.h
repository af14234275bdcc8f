#pragma once
// Losing focus anywhere but on the driving display (the menu and its screens, the garage, the options,
// the quit dialog): time stands still and the game is silent under a "PAUSED" card until the player
// presses Continue or the back key. Coming back into focus changes nothing by itself: a phone game
// that starts again on its own while the player is busy elsewhere is broken. The driving display has
// its pause card for this (Screens); an ad card holds itself.
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

struct GameplayScene;

class FocusHold {
public:
    explicit FocusHold(GameplayScene& scene) : scene_(scene) {}
    static void describe(engine::TypeInfo<FocusHold>& t);

    engine::Ref<engine::GameObject> _focusHold;  // "PAUSED" over any screen after losing focus

    void hold();
    bool held() const;
    // Resumes while held; false when the back key is someone else's.
    bool backKey();
    void ResumeAfterFocusLoss();

private:
    GameplayScene& scene_;
    // What the hold took away, given back as it was: the quit dialog's stopped time stays stopped.
    float timeScale_ = 1;
    float listener_ = 1;
};
