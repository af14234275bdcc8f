#pragma once
// The garage: browsing the trucks with their figures, the lock worked out from coins and watched
// videos, selecting a truck, its wing set, and the video that counts towards unlocking. Opened from
// the main menu or from driving; Back leaves towards where it was opened from (towards driving
// through the play routine's CloseGarage).
class canvas_handler;
class WingsData;

class Garage {
public:
    explicit Garage(canvas_handler& hub) : hub_(hub) {}

    void MainMenuToGarage();
    void OnClickGarage();
    void OnClickGaragetwo();
    void GarageToMainMenu();
    void OpenGarage(int No);
    void Next();
    void Previous();
    void SelectPlayer();
    void WingsNext();
    void WingsPrev();
    void WatchVideoAdForFreeCar();
    void RewardForCar();

    int truckCount() const;

private:
    void showModel(int truck, bool on);
    void browse(int step);
    WingsData* shownWings() const;

    canvas_handler& hub_;
};
