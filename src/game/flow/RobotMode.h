#pragma once
// The robot on foot as the controller sees it: the robot button's sequence (transition screen at once,
// the swap at 1.1 s, the screen gone at 2 s), the aim toggle, the fire control and the water jet's
// emission, and the desktop fire key.
class canvas_handler;

class RobotMode {
public:
    static constexpr float kSwapDelay = 1.1f;
    static constexpr float kScreenSeconds = 2;

    explicit RobotMode(canvas_handler& hub) : hub_(hub) {}

    void ExitVehicle();
    void CallRobot();
    void OffScreen();
    void AimStraight();
    void Shoot(bool status);
    void fire_watre();

    // K fires, while the robot is out.
    void fireKey();

    // At a mission's end: a robot on foot gets back in.
    void backIntoTruck();

private:
    canvas_handler& hub_;
};
