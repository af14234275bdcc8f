#pragma once
// The player bot of the automation scripts: it plays as a player would, through the named axes only.
// `seek` drives the current truck along the roads (the objects tagged "Road") to a target and stops
// there; it fails when the truck has not got there within the time limit.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class PlayerBot {
public:
    static constexpr double kTimeLimit = 240;  // game seconds a seek may take

    using AxisHook = std::function<std::string(const std::string& axis, float value)>;
    PlayerBot(engine::Engine& engine, AxisHook axis, std::function<void()> runFrame, double dt)
        : engine_(engine), axis_(std::move(axis)), runFrame_(std::move(runFrame)), dt_(dt) {}

    // Drives `truck` to within `radius` metres of `target` (on the ground plane) and brings it to a
    // stop; returns what went wrong, or nothing.
    std::string seek(engine::GameObject& truck, engine::GameObject& target, float radius);

    // The road route from `from` to `to`: the points to drive through, ending at `to`.
    std::vector<engine::Vec3> route(const engine::Vec3& from, const engine::Vec3& to) const;

private:
    struct Road {
        engine::Vec3 a, b;  // centre line ends
    };
    std::vector<Road> roads() const;
    void steer(float horizontal, float vertical, float handbrake);

    engine::Engine& engine_;
    AxisHook axis_;
    std::function<void()> runFrame_;
    double dt_;
};
