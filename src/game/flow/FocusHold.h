#pragma once
// Losing focus anywhere but on the driving display (the menu and its screens, the garage, the options,
// the quit dialog): time stands still and the game is silent under a "PAUSED" card until the player
// presses Continue or the back key. Coming back into focus changes nothing by itself: a phone game
// that starts again on its own while the player is busy elsewhere is broken. The driving display has
// its pause card for this (Screens); an ad card holds itself.
class canvas_handler;

class FocusHold {
public:
    explicit FocusHold(canvas_handler& hub) : hub_(hub) {}

    void hold();
    bool held() const;
    // Resumes while held; false when the back key is someone else's.
    bool backKey();
    void ResumeAfterFocusLoss();

private:
    canvas_handler& hub_;
    // What the hold took away, given back as it was: the quit dialog's stopped time stays stopped.
    float timeScale_ = 1;
    float listener_ = 1;
};
