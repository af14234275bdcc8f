#pragma once
// The player's truck as the controller sees it: created from the stored truck number and handed to
// the cameras and the mini-map, held still or released, and the truck buttons of the driving display
// (fly, booster with its meter, brake effect, flip, lift the robot onto it).
class canvas_handler;

class PlayerTruck {
public:
    explicit PlayerTruck(canvas_handler& hub) : hub_(hub) {}

    void CreatePlayer();
    void StartCar();
    void StopCar();
    void Fly();
    void Booster(bool GetBoosted);
    void BrakeParticleEffect();
    void ResetCar();
    void ResetBoot();

    void boosterMeterStep();
    void setChaseCameraEnabled(bool on);
    void setChaseHeight(float metres);

private:
    canvas_handler& hub_;
};
