#pragma once
// The fuel clock of free driving: a full tank on each start and one tick burnt each second while the
// driving display shows. Its scene fields (gauges, panels, CountForFuel) stay on canvas_handler.
class canvas_handler;

class Fuel {
public:
    explicit Fuel(canvas_handler& hub) : hub_(hub) {}

    void StartFuel();
    void Timer_Start();

private:
    canvas_handler& hub_;
};
