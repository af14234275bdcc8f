#pragma once
// The gameplay scene's screens and the flow between them: main menu, loading and the play routine,
// driving display, pause, quit, home, the garage's way out, the back key and losing focus; with the
// coin display, the sound switch, music, the mini-map, the controls layout and the store links.
#include <string>
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

#include "platform/core/routine.h"

namespace engine {
class GameObject;
class RawImage;
}  // namespace engine
struct GameplayScene;
class Coins;
class PlayerTruck;
class Fuel;
class Garage;
class PlayerOptions;
class KeyBindings;
class Accessibility;
class FocusHold;
class MissionFlow;

class Screens {
public:
    // The concerns the screens lead into and out of.
    struct Concerns {
        Coins& coins;
        PlayerTruck& truck;
        Fuel& fuel;
        Garage& garage;
        PlayerOptions& options;
        KeyBindings& bindings;
        Accessibility& accessibility;
        FocusHold& focusHold;
        MissionFlow& missions;
    };
    Screens(GameplayScene& scene, Concerns with)
        : scene_(scene),
          coins_(with.coins),
          truck_(with.truck),
          fuel_(with.fuel),
          garage_(with.garage),
          options_(with.options),
          bindings_(with.bindings),
          accessibility_(with.accessibility),
          focusHold_(with.focusHold),
          missions_(with.missions) {}
    static void describe(engine::TypeInfo<Screens>& t);

    engine::Ref<engine::GameObject> MiniMap;
    engine::Ref<engine::RawImage> MiniMapDisplay;  // the map's picture, hidden while paused
    engine::Ref<engine::GameObject> Pause_Panel;
    engine::Ref<engine::GameObject> Quit_Panel;
    engine::Ref<engine::GameObject> LoadingPanel;
    engine::Ref<engine::GameObject> loading_advert_panel;
    std::string StoreHost = "https://play.google.com";
    std::string DeveloperName = "Zandolo";

    void start();
    void backKey();
    void onApplicationFocus(bool focused);

    void Pause_Resume();
    void Quit();
    void Quit_Yes();
    void Home();
    void Play();
    engine::Routine PlayStep();
    void CloseGarage();
    void ShowMiniMap();
    void HideMiniMap();
    void MusicPlay(const std::string& clip, float volume);
    void Beep_sound();
    void RateUs();
    void MoreGames();
    // The first play's tutorial, or straight to the first mission offer on later plays.
    void StartTutorial();
    // The pause, quit or garage screen is up: a mission offer waits.
    bool blocksOffers() const;

    // The address a store link opens; empty when the host is not an http or https address.
    std::string storeAddress(const std::string& path, const std::string& id) const;

private:
    void showMiniMap(bool on);

    GameplayScene& scene_;
    Coins& coins_;
    PlayerTruck& truck_;
    Fuel& fuel_;
    Garage& garage_;
    PlayerOptions& options_;
    KeyBindings& bindings_;
    Accessibility& accessibility_;
    FocusHold& focusHold_;
    MissionFlow& missions_;
};
