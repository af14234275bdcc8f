#pragma once
// The fuel of free driving: a 120-tick tank burnt one tick a second while the driving display shows,
// the stop on an empty tank and the fuel-end screen that refills the gauge, the extra tank a rewarded
// video gives, and the pause of it all while a mission runs. Its scene fields (gauges, panels,
// CountForFuel, ExtraFueling, Fill_fuel_start) stay on canvas_handler.
class canvas_handler;

class Fuel {
public:
    static constexpr int kTicksPerTank = 120;
    static constexpr float kGaugePerTick = 0.0084f;  // 120 ticks empty the gauge
    static constexpr float kRefillSeconds = 5;

    explicit Fuel(canvas_handler& hub) : hub_(hub) {}

    void StartFuel();
    void Timer_Start();
    void LaterOff();
    void refillStep();  // each frame while the fuel-end screen refills the gauge
    void fillfuelComplete();
    void OnClickFuelFill();
    void WatchVideoAdForFreeFuel();
    void RewardedFuel();
    void StopFuel();
    void RestoreFueling();

private:
    void startTicks();
    void stopTicks();

    canvas_handler& hub_;
};
