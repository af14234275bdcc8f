#pragma once
// The player bot of the automation scripts: it plays as a player would, through the named axes only.
// `seek` (or `drive`, to a point) takes the current truck over the road graph (the objects tagged
// "Road") to a target and stops there, turning round by backing and swinging where it must; `walk`
// takes the robot on foot straight to a target with its stick; `aim` turns the view of the aiming
// robot until the crosshair is on a target. Each fails when it has not got there in time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

class PlayerBot {
public:
    static constexpr double kTimeLimit = 240;  // game seconds a seek may take
    static constexpr double kAimTimeLimit = 10;
    static constexpr float kJoinGap = 24;   // metres a road's end may stop short of another road
    static constexpr float kAimRange = 60;  // the jet's reach: beyond it, nothing is in the way

    using AxisHook = std::function<std::string(const std::string& axis, float value)>;
    PlayerBot(engine::Engine& engine, AxisHook axis, std::function<void()> runFrame, double dt)
        : engine_(engine), axis_(std::move(axis)), runFrame_(std::move(runFrame)), dt_(dt) {}

    // Drives `truck` to within `radius` metres of `target` (on the ground plane) and brings it to a
    // stop; returns what went wrong, or nothing.
    std::string seek(engine::GameObject& truck, engine::GameObject& target, float radius);
    // The same to wherever `where` says (nothing once the target has gone), named `name` in errors.
    std::string drive(engine::GameObject& truck, const std::function<std::optional<engine::Vec3>()>& where,
                      const std::string& name, float radius);

    // Walks the robot `man` to within `radius` metres of `target` with the robot's stick, relative to
    // the view as the robot reads it.
    std::string walk(engine::GameObject& man, engine::GameObject& target, float radius);

    // Turns the view with the look axes until the crosshair (the main camera's centre) is on `target`.
    std::string aim(engine::GameObject& target);

    // The road route from `from` to `to`: the points to drive through, ending at `to`.
    std::vector<engine::Vec3> route(const engine::Vec3& from, const engine::Vec3& to) const;

    // The roads, in the scene's order: each active object tagged "Road" as a centre line.
    struct Road {
        std::string name;   // the object's path
        engine::Vec3 a, b;  // centre line ends, on the ground plane
    };
    std::vector<Road> roads() const;

    // Puts the truck, at rest, at `position` facing as `rotation` (a new start for a trip).
    void place(engine::GameObject& truck, const engine::Vec3& position, const engine::Quat& rotation);

private:
    void steer(float horizontal, float vertical, float handbrake);
    void stick(float horizontal, float vertical);
    void look(float x, float y);
    // What stands between the view and `target` on the crosshair's line, if anything.
    std::string inTheWay(const engine::Transform& eye, engine::GameObject& target) const;

    engine::Engine& engine_;
    AxisHook axis_;
    std::function<void()> runFrame_;
    double dt_;
};
