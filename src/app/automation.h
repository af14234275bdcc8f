#pragma once
// Automation scripts: a player's actions and checks, one command a line (see docs/automation.md).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/player_bot.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

struct AutomationHooks {
    // Each returns an empty string on success, or what went wrong.
    std::function<std::string(const std::string&target)> click, press, release;
    std::function<std::string(const std::string& axis, float value)> axis;
    // how: "" for a tap, "down" to hold the key, "up" to let it go.
    std::function<std::string(const std::string& key, const std::string& how)> key;
    // A gamepad's axis (-1..1, y up; triggers 0..1) or button ("A", "Start"...), as a controller
    // would report it.
    std::function<std::string(const std::string& axis, float value)> padAxis;
    std::function<std::string(const std::string& button, const std::string& how)> padButton;
    // A one-finger drag between two points in screen fractions (0..1), played over that many frames.
    std::function<std::string(float x0, float y0, float x1, float y1, int frames)> touch;
    std::function<std::string(const std::string& file)> screenshot;
    std::function<bool(engine::GameObject&, const std::string& property, engine::FieldValue& out)> property;
    // The run's performance figure of that name ("stats.NAME"), or what went wrong.
    std::function<std::string(const std::string& name, double& out)> stat;
};

class AutomationDriver {
public:
    AutomationDriver(engine::Engine& engine, AutomationHooks hooks, double dt,
                     std::function<void()> runFrame);
    // Runs the whole script; returns the process exit code (0 when every line passed).
    int runFile(const std::string& path);
    int runLines(const std::vector<std::string>& lines, const std::string& name);

    // Resolves "Type.field.field" (or "Type.field.active", ".position.x", ...); throws on failure.
    engine::FieldValue resolve(const std::string& path) const;

    // A bot's target: an object path, a value path that names an object, or "tag:NAME" for the
    // nearest active object with that tag; throws when there is none.
    engine::GameObject* targetObject(const std::string& word) const;

private:
    static constexpr int kMaxRounds = 1000;  // a loop that runs longer has lost its way

    int runRange(const std::vector<std::string>& lines, size_t begin, size_t end, const std::string& name);
    bool holds(const std::string& what, const std::string& op, const std::string& want) const;
    // The player the bot moves: the robot while it is out on foot, else the truck.
    engine::GameObject* player(bool& onFoot) const;
    void execute(const std::vector<std::string>& words);
    // How the bot's hands reach the game: overrides of the named axes, the keys bound to the driving,
    // walking and look actions, or a gamepad's sticks and A button. Returns what went wrong.
    enum class Hands { Axes, Keys, Pad };
    std::string handsAxis(const std::string& axis, float value);
    std::string hold(const std::string& name, bool held);
    void runFrames(long count);
    // A frame of the bot's driving, with the chores a player does on the way (filling the tank).
    void botFrame();
    // The road tours: from the spawn point to the far end of each road of one share of them, and from
    // each respawn point back to the spawn point. Each lists every trip; returns the ones that failed.
    std::string roadsFromSpawn(long part, long parts);
    std::string roadsToSpawn();
    engine::GameObject& spawnPoint() const;
    engine::GameObject& truckToDrive() const;

    static constexpr int kChoreFrames = 30;
    static constexpr float kRoadEndInset = 4;   // metres short of a road's end that a tour stops
    static constexpr float kRoadEndRadius = 5;  // and how near it counts as there

    engine::Engine& engine_;
    AutomationHooks hooks_;
    double dt_;
    std::function<void()> runFrame_;
    Hands hands_ = Hands::Axes;
    std::map<std::string, bool> held_;  // keys and buttons the bot's hands hold
    PlayerBot bot_;
    long botFrames_ = 0;
};

// Splits a line into words; double quotes keep spaces inside one word.
std::vector<std::string> splitWords(const std::string& line);
