#pragma once
// The gameplay scene's screens and the flow between them: main menu, loading and the play routine,
// driving display, pause, quit, home, the garage's way out, the back key and losing focus; with the
// coin display, the sound switch, music, the mini-map, the controls layout and the store links.
#include <string>

#include "platform/core/routine.h"

class canvas_handler;

class Screens {
public:
    explicit Screens(canvas_handler& hub) : hub_(hub) {}

    void start();
    void backKey();
    void onApplicationFocus(bool focused);

    void UpdateCash(int amount);
    void Sound();
    void SetSound();
    void Pause_Resume();
    void Quit();
    void Quit_Yes();
    void Home();
    void Play();
    engine::Routine PlayStep();
    void CloseGarage();
    void ShowMiniMap();
    void HideMiniMap();
    void ControlsSetting(bool Left);
    void MusicPlay(const std::string& clip, float volume);
    void Beep_sound();
    void Black_screen_off();
    void RateUs();
    void MoreGames();

    void clickSound();
    // The address a store link opens; empty when the host is not an http or https address.
    std::string storeAddress(const std::string& path, const std::string& id) const;

private:
    void showMiniMap(bool on);

    canvas_handler& hub_;
};
