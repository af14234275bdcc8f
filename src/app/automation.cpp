/*
 * Runs text scripts against a live engine: it works the inputs, lets frames pass and checks the
 * state of the game. Lines go from runFile through runLines to runRange, which handles loops
 * itself and hands other commands to execute. Value paths are read by resolve, on which
 * comparisons, targets and the road tours rest. Input leaves through the hooks, while the bot
 * calls back into handsAxis to steer and botFrame to let time pass. Helpers report trouble as an
 * exception or as a text that is empty on success; runRange turns either into a printed line and
 * exit code 1.
 */
#include "app/automation.h"

#include <fmt/format.h>
#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <tuple>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"

using namespace engine;

namespace {

// Trouble with the script or with what it expects of the game. Its own type lets botFrame ignore a
// path that does not resolve without hiding other exceptions.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits at each dot and keeps empty parts: "a.b" gives a and b, "a." gives a and an empty text.
// Even an empty path gives one part, so callers may read parts[0] unchecked.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

double number(const std::string& word) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so "12m" reads 2 of 3 characters and is
    // refused. The empty word needs its own test, since there 0 used equals size 0.
    if (used != word.size() || word.empty()) throw ScriptError(fmt::format("'{}' is not a number", word));
    // stod also accepts "inf" and "nan", which would slip through later range checks or
    // comparisons.
    if (!std::isfinite(v)) throw ScriptError(fmt::format("'{}' is not a finite number", word));
    return v;
}

// A count of frames, an index or a scene number: whole, not negative, and small enough to count.
long wholeNumber(const std::string& word, double most = 1e8) {
    const double v = number(word);
    // The range is checked before the cast, because converting a double that does not fit in a
    // long is undefined. "1e3" passes as 1000; "2.5" and "-1" do not.
    if (v < 0 || v != std::floor(v) || v > most)
        throw ScriptError(fmt::format("'{}' is not a whole number from 0 to {:g}", word, most));
    return static_cast<long>(v);
}

FieldValue numberValue(double v) {
    FieldValue f;
    f.kind = FieldValue::Kind::Number;
    f.number = v;
    return f;
}

FieldValue boolValue(bool b) {
    FieldValue f;
    f.kind = FieldValue::Kind::Bool;
    f.boolean = b;
    return f;
}

bool compare(double a, const std::string& op, double b) {
    // The tolerance grows with the wanted value: 0.001 up to 1, 0.1 at 100. The strict < and > do
    // not use it, so 100.05 is both == 100 and > 100.
    const double tol = 1e-3 * std::max(1.0, std::fabs(b));
    if (op == "==") return std::fabs(a - b) <= tol;
    if (op == "!=") return std::fabs(a - b) > tol;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b + tol;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b - tol;
    throw ScriptError(fmt::format("unknown comparison '{}' (use == != < <= > >=)", op));
}

// A field of a component or record, by name.
bool fieldOf(void* self, const TypeDesc& type, const std::string& name, FieldValue& out) {
    const FieldDesc* f = type.field(name);
    if (!f) return false;
    // self is untyped, so it must point to an object of exactly the type described; when the field
    // is unknown, out is left as it was.
    out = f->read(self);
    return true;
}

}  // namespace

// Cuts a line at spaces and tabs outside quotes. The quotes are dropped and may open inside a
// word, so a"b c"d is the single word ab cd. The flag any notes that a word has begun, which lets
// "" count as an empty word.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (quoted) throw ScriptError("a quoted text is not closed");
    if (any) words.push_back(cur);
    return words;
}

// The two callbacks given to bot_ hold this, so the driver has to stay at its address for as long
// as the bot may call them. dt is the length of one frame in seconds and turns times into frame
// counts.
AutomationDriver::AutomationDriver(Engine& engine, AutomationHooks hooks, double dt,
                                   std::function<void()> runFrame)
    : engine_(engine),
      hooks_(std::move(hooks)),
      dt_(dt),
      runFrame_(std::move(runFrame)),
      bot_(
          engine, [this](const std::string& axis, float value) { return handsAxis(axis, value); },
          [this] { botFrame(); }, dt) {}

// Passes on changes alone: a button or key already in the wanted state causes no call. What a name
// means depends on hands_, a pad button for Pad and a key otherwise, so the entries in held_
// belong to the hands that made them.
std::string AutomationDriver::hold(const std::string& name, bool held) {
    bool& was = held_[name];
    if (was == held) return {};
    was = held;
    const char* how = held ? "down" : "up";
    return hands_ == Hands::Pad ? hooks_.padButton(name, how) : hooks_.key(name, how);
}

// Carries out one axis value from the bot with the hands chosen by the script: straight to the
// axis hook, as stick and button of a pad, or as key presses. Returns an empty text or the
// problem.
std::string AutomationDriver::handsAxis(const std::string& axis, float value) {
    if (hands_ == Hands::Axes) return hooks_.axis(axis, value);
    if (hands_ == Hands::Pad) {
        if (axis == axes::kFire1) return hold("A", value > 0.5f);
        // A turn half as large as a full stick makes in one frame becomes 0.5; a larger turn is
        // clamped to full stick, so it takes the bot several frames.
        const bool look = axis == axes::kMouseX || axis == axes::kMouseY;
        // A look axis is the view's turn this frame; the right stick turns it at a rate.
        const float v = look ? std::clamp(value / (InputSystem::kStickLookPerSecond * static_cast<float>(dt_)), -1.0f, 1.0f)
                             : value;
        const bool x = axis == axes::kHorizontal || axis == axes::kHorizontalForMan || axis == axes::kMouseX;
        // The name is put together from two choices: kMouseX gives RightX, kHorizontal LeftX and
        // kVertical LeftY.
        return hooks_.padAxis(std::string(look ? "Right" : "Left") + (x ? "X" : "Y"), v);
    }
    // Keys are all or nothing: a side is held from a third of the way and let go under a sixth.
    struct Pair {
        const char* axis;
        // Null when the axis has no negative side, as for kFire1; the loop below skips it.
        const char* negative;
        const char* positive;
    };
    // The truck's axes and those for the man share the same actions, so the bot presses the same
    // keys driving and walking.
    static const Pair kPairs[] = {
        {axes::kHorizontal, actions::kSteerLeft, actions::kSteerRight},
        {axes::kHorizontalForMan, actions::kSteerLeft, actions::kSteerRight},
        {axes::kVertical, actions::kBrake, actions::kAccelerate},
        {axes::kVerticalForMan, actions::kBrake, actions::kAccelerate},
        {axes::kFire1, nullptr, actions::kHandBrake},
        {axes::kMouseX, actions::kLookLeft, actions::kLookRight},
        {axes::kMouseY, actions::kLookDown, actions::kLookUp},
    };
    auto pair = std::find_if(std::begin(kPairs), std::end(kPairs), [&](const Pair& p) { return axis == p.axis; });
    if (pair == std::end(kPairs)) return fmt::format("no keys work the axis '{}'", axis);
    // Both sides are worked on each call, so one key is let go when the value swings to the other:
    // 0.5 gives the sides -0.5 and 0.5, which frees the negative key and holds the positive one.
    for (const char* action : {pair->negative, pair->positive}) {
        if (!action) continue;
        auto b = Input::binding(action);
        if (!b || b->keys.empty()) return fmt::format("the action {} has no key", action);
        const std::string name(keyName(b->keys.front()));
        const float side = action == pair->positive ? value : -value;
        // The gap between the two limits stops a key from flickering: at 0.25 a held key stays
        // down, as 0.25 is above 1/6, and a free one stays up, as it is below 1/3.
        std::string problem = hold(name, side > (held_[name] ? 1.0f / 6 : 1.0f / 3));
        if (!problem.empty()) return problem;
    }
    return {};
}

// Walks a dotted path from a component type to a value, one name at a time. Each step tries the
// current value's own fields first, then what its game object offers, so a component's field hides
// an object property of the same name. A name that leads nowhere throws; no partial result is
// returned.
FieldValue AutomationDriver::resolve(const std::string& path) const {
    auto parts = splitPath(path);
    // Without a stat hook, "stats" is looked up as a component type like any other first word.
    if (parts[0] == "stats" && hooks_.stat) {
        if (parts.size() != 2) throw ScriptError(fmt::format("'{}': a stats path is stats.NAME", path));
        double value = 0;
        if (std::string error = hooks_.stat(parts[1], value); !error.empty()) throw ScriptError(error);
        return numberValue(value);
    }
    // The single component of the named type in the scene.
    std::vector<Component*> found;
    for (auto& root : engine_.roots()) {
        std::vector<Component*> all;
        root->getComponentsInChildren<Component>(all, true);
        for (Component* c : all)
            if (c->typeName() == parts[0] && !c->destroyRequested()) found.push_back(c);
    }
    if (found.empty()) throw ScriptError(fmt::format("no live component of type '{}'", parts[0]));
    // Taking the first of several would let a check pass or fail by scene order, so an ambiguous
    // type is refused.
    if (found.size() > 1)
        throw ScriptError(
            fmt::format("{} components of type '{}': the path needs a single one", found.size(), parts[0]));
    FieldValue v;
    v.kind = FieldValue::Kind::Component;
    v.component = found[0];
    std::string walked = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        FieldValue next;
        bool ok = false;
        // The object behind the current value, if there is one; it opens the general names further
        // down to both objects and components.
        GameObject* go = v.kind == FieldValue::Kind::Object      ? v.object
                         : v.kind == FieldValue::Kind::Component ? &v.component->gameObject()
                                                                 : nullptr;
        if (v.kind == FieldValue::Kind::Component && v.component) {
            ok = fieldOf(v.component->type()->self(v.component), *v.component->type(), name, next);
        } else if (v.kind == FieldValue::Kind::Record) {
            ok = fieldOf(v.record, *v.recordType, name, next);
        } else if (v.kind == FieldValue::Kind::Vector && (name == "x" || name == "y" || name == "z")) {
            // x, y and z are consecutive characters, so name[0] - 'x' gives the index 0, 1 or 2.
            next = numberValue(v.vector[name[0] - 'x']);
            ok = true;
        } else if (v.kind == FieldValue::Kind::List && name == "count") {
            next = numberValue(static_cast<double>(v.list.size()));
            ok = true;
        } else if (v.kind == FieldValue::Kind::List && !name.empty() &&
                   std::isdigit(static_cast<unsigned char>(name[0]))) {
            // A leading digit commits the name to being an index: "3x" throws in wholeNumber
            // instead of being searched as a record name. An index past the end leaves ok false
            // and ends in the error below.
            const auto index = static_cast<size_t>(wholeNumber(name));
            if (index < v.list.size()) {
                next = v.list[index];
                ok = true;
            }
        } else if (v.kind == FieldValue::Kind::List) {
            // A record of the list by its "name" field: "Animator.parameters.Aim.value".
            for (const FieldValue& item : v.list) {
                FieldValue itemName;
                if (item.kind == FieldValue::Kind::Record &&
                    fieldOf(item.record, *item.recordType, "name", itemName) && itemName.text == name) {
                    next = item;
                    ok = true;
                    break;
                }
            }
        }
        if (!ok && go) {
            if (name == "active") {
                bool on = go->activeInHierarchy();
                // For a component, active also depends on its own enabled state; for an object it
                // is the state in the hierarchy. activeSelf asks the object's own flag in both
                // cases.
                if (v.kind == FieldValue::Kind::Component) on = v.component->isActiveAndEnabled();
                next = boolValue(on);
                ok = true;
            } else if (name == "activeSelf") {
                next = boolValue(go->activeSelf());
                ok = true;
            } else if (name == "position") {
                next.kind = FieldValue::Kind::Vector;
                next.vector = go->transform().position();
                ok = true;
            } else if (name == "euler") {
                next.kind = FieldValue::Kind::Vector;
                next.vector = go->transform().eulerAngles();
                ok = true;
            } else if (name == "name") {
                next.kind = FieldValue::Kind::String;
                next.text = go->name();
                ok = true;
            } else if (name == "children") {
                next.kind = FieldValue::Kind::List;
                // The result is a list, so the next step can take "children.count" or
                // "children.0". Its items are objects, not records, so they cannot be picked by
                // name.
                for (auto& child : go->children()) {
                    FieldValue item;
                    item.kind = FieldValue::Kind::Object;
                    item.object = child.get();
                    next.list.push_back(item);
                }
                ok = true;
            } else if (hooks_.property) {
                // The hook is asked after the built-in names and cannot replace them.
                ok = hooks_.property(*go, name, next);
            }
            // A component of the object by its type name: "fps_Object.Animator.parameters".
            for (size_t c = 0; !ok && c < go->components().size(); ++c) {
                Component* component = go->components()[c].get();
                // Here the first live component of the type wins, while the first word of a path
                // must match a single one in the scene.
                if (component->typeName() != name || component->destroyRequested()) continue;
                next.kind = FieldValue::Kind::Component;
                next.component = component;
                ok = true;
            }
        }
        if (!ok) {
            // A reference that is none in mid-path gets its own message, to tell an unset value
            // from a mistyped name.
            if (v.kind == FieldValue::Kind::None)
                throw ScriptError(fmt::format("'{}' is none, so it has no '{}'", walked, name));
            throw ScriptError(fmt::format("'{}' has no field or property '{}'", walked, name));
        }
        walked += "." + name;
        v = std::move(next);
    }
    return v;
}

// The kind of the value found decides how want is read: as a boolean, a number or a text. Wants
// that do not suit the kind throw instead of counting as false.
bool AutomationDriver::holds(const std::string& what, const std::string& op, const std::string& want) const {
    FieldValue v = resolve(what);
    if (v.kind == FieldValue::Kind::Bool) {
        bool b = want == "true" || want == "True" || want == "1";
        if (!b && want != "false" && want != "False" && want != "0")
            throw ScriptError(fmt::format("'{}' is a boolean; compare it with true or false", what));
        if (op != "==" && op != "!=") throw ScriptError("booleans compare with == or !=");
        // True when equality and the operator agree: a value true, compared != false, gives false
        // == false and so holds.
        return (v.boolean == b) == (op == "==");
    }
    if (v.kind == FieldValue::Kind::Number) return compare(v.number, op, number(want));
    // Objects, components and none are compared by the text toString gives them, the same text
    // that print shows.
    if (v.kind == FieldValue::Kind::String || v.kind == FieldValue::Kind::None ||
        v.kind == FieldValue::Kind::Object || v.kind == FieldValue::Kind::Component) {
        if (op != "==" && op != "!=") throw ScriptError("texts compare with == or !=");
        return (v.toString() == want) == (op == "==");
    }
    // Vectors, lists and records end here; the path has to go on to a part such as x or count.
    throw ScriptError(fmt::format("'{}' is {}, which cannot be compared", what, v.toString()));
}

GameObject* AutomationDriver::player(bool& onFoot) const {
    // Out of the truck, the player is the robot.
    GameObject* robot = resolve("canvas_handler.fps_Object").object;
    // The robot counts as the player only while active in the hierarchy. onFoot tells the caller
    // which one it got, and with it whether to walk or to drive.
    onFoot = robot && robot->activeInHierarchy();
    if (onFoot) return robot;
    GameObject* truck = resolve("canvas_handler.Player").object;
    if (!truck) throw ScriptError("there is no truck to drive yet");
    return truck;
}

// Tries three readings in order: the nearest object with a tag, an object found by name, then a
// value path ending in an object or component. A name therefore wins over a path of the same text.
GameObject* AutomationDriver::targetObject(const std::string& word) const {
    if (word.rfind("tag:", 0) == 0) {
        std::string tag = word.substr(4);
        bool onFoot = false;
        GameObject* who = player(onFoot);
        Vec3 from = who->transform().position();
        GameObject* best = nullptr;
        float bestDistance = 0;
        std::vector<GameObject*> stack;
        for (auto& r : engine_.roots()) stack.push_back(r.get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping the object here also skips its children, which are pushed further down;
            // nothing below an inactive object can be active in the hierarchy.
            if (!o->activeInHierarchy()) continue;
            float d = glm::length(o->transform().position() - from);
            // Strictly nearer, so of two objects at the same distance the one visited first stays.
            if (o->compareTag(tag) && (!best || d < bestDistance)) {
                best = o;
                bestDistance = d;
            }
            for (auto& c : o->children()) stack.push_back(c.get());
        }
        if (!best) throw ScriptError(fmt::format("no active object is tagged '{}'", tag));
        return best;
    }
    if (GameObject* o = engine_.find(word)) return o;
    FieldValue v = resolve(word);
    if (v.kind == FieldValue::Kind::Object && v.object) return v.object;
    if (v.kind == FieldValue::Kind::Component && v.component) return &v.component->gameObject();
    throw ScriptError(fmt::format("'{}' names no object", word));
}

namespace {

// What a tour found: one line for each trip that failed, and how long the trips took.
struct TourReport {
    std::vector<std::string> failed;
    double seconds = 0;
    int trips = 0;

    // An empty problem means the trip succeeded. The line is flushed at once, so a long tour shows
    // its progress.
    void add(const std::string& trip, const std::string& problem, double took) {
        ++trips;
        seconds += took;
        std::cout << fmt::format("{}: {} ({:.0f} s)", trip, problem.empty() ? "reached" : problem, took) << std::endl;
        if (!problem.empty()) failed.push_back(trip + ": " + problem);
    }
    // Returns an empty text when no trip failed, the form execute's check expects. That includes a
    // tour without trips, so a caller that needs at least one has to test for it.
    std::string verdict(const char* what) const {
        std::cout << fmt::format("{} trips, {:.0f} s of driving", trips, seconds) << std::endl;
        if (failed.empty()) return {};
        std::string out = fmt::format("{} of {} {} not reached:", failed.size(), trips, what);
        for (const std::string& f : failed) out += "\n    " + f;
        return out;
    }
};

}  // namespace

GameObject& AutomationDriver::spawnPoint() const {
    GameObject* spawn = resolve("canvas_handler.position_to_creat").object;
    if (!spawn) throw ScriptError("the scene has no spawn point");
    return *spawn;
}

// The road tours place and drive the truck, so they are refused while the robot is the player.
GameObject& AutomationDriver::truckToDrive() const {
    bool onFoot = false;
    GameObject* truck = player(onFoot);
    if (onFoot) throw ScriptError("the robot is out on foot: the truck drives the roads");
    return *truck;
}

std::string AutomationDriver::roadsFromSpawn(long part, long parts) {
    if (parts < 1 || part < 1 || part > parts) throw ScriptError("roads spawn PART PARTS: PART is 1 to PARTS");
    GameObject& truck = truckToDrive();
    GameObject& spawn = spawnPoint();
    const Vec3 from = spawn.transform().position();
    std::vector<PlayerBot::Road> roads = bot_.roads();
    // Neighbouring parts share their border, so each road falls in one part: 10 roads in 3 parts
    // are split as 0 to 3, 3 to 6 and 6 to 10, the last index excluded. With more parts than roads
    // some parts are empty.
    const size_t first = roads.size() * (part - 1) / parts, last = roads.size() * part / parts;
    TourReport report;
    for (size_t i = first; i < last; ++i) {
        const PlayerBot::Road& road = roads[i];
        // Its far end from the spawn point first, then the near one; each a few metres in from the edge.
        bool bFar = glm::length(road.b - from) > glm::length(road.a - from);
        // Each entry pairs the end to reach with the opposite one, which gives the direction for
        // moving the goal inwards.
        for (const auto& [end, other, which] : {std::tuple{bFar ? road.b : road.a, bFar ? road.a : road.b, "far"},
                                                std::tuple{bFar ? road.a : road.b, bFar ? road.b : road.a, "near"}}) {
            float length = glm::length(end - other);
            // Half the length caps the inset, so on a short road the goal is its middle and never
            // passes it. The 1e-3 avoids a division by zero when both ends coincide; the goal is
            // then the end itself.
            Vec3 goal = end + (other - end) * (std::min(kRoadEndInset, length / 2) / std::max(length, 1e-3f));
            // Each trip starts afresh from the spawn point, so a failed one does not spoil the
            // next.
            bot_.place(truck, from, spawn.transform().rotation());
            double start = Time::time();
            std::string problem =
                bot_.drive(truck, [goal] { return std::optional<Vec3>(goal); }, road.name, kRoadEndRadius);
            report.add(fmt::format("road {}, {} end ({:.0f}, {:.0f})", road.name, which, goal.x, goal.z), problem,
                       Time::time() - start);
        }
    }
    return report.verdict("road ends");
}

std::string AutomationDriver::roadsToSpawn() {
    GameObject& truck = truckToDrive();
    GameObject& spawn = spawnPoint();
    FieldValue points = resolve("canvas_handler.Respawn_Objects");
    TourReport report;
    for (const FieldValue& point : points.list) {
        // Empty entries are passed over without counting as trips, which is why the number of
        // trips is checked after the loop.
        if (point.kind != FieldValue::Kind::Object || !point.object) continue;
        // The position is the respawn point's, but the heading is the spawn point's.
        bot_.place(truck, point.object->transform().position(), spawn.transform().rotation());
        double start = Time::time();
        std::string problem = bot_.seek(truck, spawn, kRoadEndRadius);
        report.add(fmt::format("from {}", point.object->path()), problem, Time::time() - start);
    }
    if (report.trips == 0) throw ScriptError("the scene has no respawn points");
    return report.verdict("trips to the spawn point");
}

// The bot's way of letting time pass. The refuelling happens only here, so plain wait and frames
// commands leave an empty tank alone.
void AutomationDriver::botFrame() {
    runFrames(1);
    // A player whose tank runs dry fills it when the fuel-end screen offers the button, and drives on.
    if (++botFrames_ % kChoreFrames != 0) return;
    try {
        // A problem returned by the click is dropped: if the button is still active, the next
        // chore tries again.
        if (resolve("canvas_handler.FuelFillButton.active").boolean && hooks_.click) hooks_.click("op:OnClickFuelFill");
    } catch (const ScriptError&) {
        // A scene without the fuel-end screen: nothing to fill.
    }
}

void AutomationDriver::runFrames(long count) {
    // Stops early once the engine is asked to quit, so fewer than count frames may have passed on
    // return.
    for (long i = 0; i < count && !engine_.quitRequested(); ++i) runFrame_();
}

// Runs one command; w must hold at least the command word, which runRange ensures. The three small
// helpers below turn a wrong word count, an unset hook and a returned problem into exceptions, so
// the branches need no error paths of their own.
void AutomationDriver::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto need = [&](size_t n, const char* form) {
        if (w.size() != n) throw ScriptError(fmt::format("usage: {}", form));
    };
    auto hook = [&](const auto& fn, const char* what) -> const auto& {
        if (!fn) throw ScriptError(fmt::format("'{}' is not available in this build", what));
        return fn;
    };
    auto check = [](const std::string& problem) {
        if (!problem.empty()) throw ScriptError(problem);
    };
    if (cmd == "wait") {
        need(2, "wait SECONDS");
        const double seconds = number(w[1]);
        // Bounds the frame count before lround. With a dt of 0.02, wait 1.5 runs 75 frames, and
        // wait 0.005 rounds to none.
        if (seconds < 0 || seconds / dt_ > 1e8)
            throw ScriptError(fmt::format("'{}' is not a number of seconds from 0 to {:g}", w[1], 1e8 * dt_));
        // Counted in unscaled frames, so waiting also passes while the game is paused.
        runFrames(std::lround(seconds / dt_));
    } else if (cmd == "frames") {
        need(2, "frames N");
        runFrames(wholeNumber(w[1]));
    } else if (cmd == "click" || cmd == "press" || cmd == "release") {
        need(2, "click|press|release TARGET");
        if (w[1] == "op:") throw ScriptError("'op:' needs the name of an operation");
        const auto& fn = cmd == "click" ? hooks_.click : cmd == "press" ? hooks_.press : hooks_.release;
        check(hook(fn, cmd.c_str())(w[1]));
    } else if (cmd == "axis") {
        need(3, "axis NAME VALUE");
        check(hook(hooks_.axis, "axis")(w[1], static_cast<float>(number(w[2]))));
    } else if (cmd == "key") {
        if (w.size() != 2 && w.size() != 3) throw ScriptError("usage: key NAME [down|up]");
        check(hook(hooks_.key, "key")(w[1], w.size() == 3 ? w[2] : std::string()));
    } else if (cmd == "pad") {
        if (w.size() != 2 && w.size() != 3) throw ScriptError("usage: pad BUTTON [down|up] | pad AXIS VALUE");
        // The third word decides: down or up means a button, anything else is read as the value of
        // an axis.
        const bool axis = w.size() == 3 && w[2] != "down" && w[2] != "up";
        if (axis)
            check(hook(hooks_.padAxis, "pad")(w[1], static_cast<float>(number(w[2]))));
        else
            check(hook(hooks_.padButton, "pad")(w[1], w.size() == 3 ? w[2] : std::string()));
    } else if (cmd == "hands") {
        need(2, "hands axes|keys|pad");
        const Hands was = hands_;
        if (w[1] == "axes") hands_ = Hands::Axes;
        else if (w[1] == "keys") hands_ = Hands::Keys;
        else if (w[1] == "pad") hands_ = Hands::Pad;
        else throw ScriptError(fmt::format("the bot's hands are axes, keys or pad, not '{}'", w[1]));
        hook(hands_ == Hands::Pad ? hooks_.padAxis : hooks_.axis, "hands");
        if (hands_ != was) {
            // Whatever the old hands hold is let go the way it was pressed.
            const Hands now = hands_;
            // hold picks its hook by hands_, so the old hands are put back while letting go;
            // otherwise a held key would be released as a pad button.
            hands_ = was;
            // hold writes to entries that already exist, so the map does not grow while it is
            // walked.
            for (auto& [name, held] : held_)
                if (held) check(hold(name, false));
            hands_ = now;
            // The names belong to the old hands: "A" can be a pad button as well as a key.
            held_.clear();
        }
    } else if (cmd == "touch") {
        if (w.size() != 5 && w.size() != 6) throw ScriptError("usage: touch X0 Y0 X1 Y1 [FRAMES]");
        const int frames = w.size() == 6 ? static_cast<int>(wholeNumber(w[5], 1e6)) : 10;
        check(hook(hooks_.touch, "touch")(static_cast<float>(number(w[1])), static_cast<float>(number(w[2])),
                                          static_cast<float>(number(w[3])), static_cast<float>(number(w[4])),
                                          frames));
        runFrames(frames + 2);  // down, the moves, and up
    } else if (cmd == "screenshot") {
        need(2, "screenshot FILE");
        check(hook(hooks_.screenshot, "screenshot")(w[1]));
    } else if (cmd == "print") {
        if (w.size() < 2) throw ScriptError("usage: print VALUEPATH...");
        // Paths are resolved one after another, so those before a bad one are still printed.
        for (size_t i = 1; i < w.size(); ++i)
            std::cout << w[i] << " = " << resolve(w[i]).toString() << std::endl;
    } else if (cmd == "expect") {
        if (w.size() < 2) throw ScriptError("usage: expect ...");
        // The words log, scene, timescale, listener and pref are taken here first; any other word
        // is read as a value path.
        const std::string& what = w[1];
        if (what == "log") {
            need(3, "expect log \"text\"");
            if (!Log::contains(w[2])) throw ScriptError(fmt::format("no log line contains \"{}\"", w[2]));
        } else if (what == "scene") {
            need(3, "expect scene N");
            if (engine_.activeSceneIndex() != static_cast<int>(wholeNumber(w[2], 1000)))
                throw ScriptError(fmt::format("scene is {}, not {}", engine_.activeSceneIndex(), w[2]));
        } else if (what == "timescale") {
            need(4, "expect timescale OP N");
            if (!compare(Time::timeScale(), w[2], number(w[3])))
                throw ScriptError(fmt::format("time scale is {}", Time::timeScale()));
        } else if (what == "listener") {
            need(4, "expect listener OP N");
            if (!compare(AudioListener::volume(), w[2], number(w[3])))
                throw ScriptError(fmt::format("the listener volume is {}", AudioListener::volume()));
        } else if (what == "pref") {
            need(5, "expect pref KEY OP N");
            int v = Prefs::getInt(w[2], 0);
            // getInt gives 0 for a missing key, so without this test a pref never written would
            // pass as 0.
            if (!Prefs::hasKey(w[2])) throw ScriptError(fmt::format("pref \"{}\" was never written", w[2]));
            if (!compare(v, w[3], number(w[4]))) throw ScriptError(fmt::format("pref \"{}\" is {}", w[2], v));
        } else {
            need(4, "expect VALUEPATH OP VALUE");
            // The path is resolved again for the message; no frame runs in between.
            if (!holds(w[1], w[2], w[3]))
                throw ScriptError(fmt::format("expected {} {} {}, but it is {}", w[1], w[2], w[3],
                                              resolve(w[1]).toString()));
        }
    } else if (cmd == "seek") {
        if (w.size() != 2 && w.size() != 3) throw ScriptError("usage: seek TARGET [RADIUS]");
        // Asked for its check alone: the command is refused before the bot starts if there is no
        // axis hook.
        hook(hooks_.axis, "seek");
        bool onFoot = false;
        GameObject* who = player(onFoot);
        float radius = w.size() == 3 ? static_cast<float>(number(w[2])) : 3.0f;
        GameObject* target = targetObject(w[1]);
        check(onFoot ? bot_.walk(*who, *target, radius) : bot_.seek(*who, *target, radius));
    } else if (cmd == "aim") {
        need(2, "aim TARGET");
        hook(hooks_.axis, "aim");
        // The command turns an aim already taken up; it does not start aiming itself.
        if (!resolve("canvas_handler.Aimed").boolean) throw ScriptError("the robot is not aiming");
        check(bot_.aim(*targetObject(w[1])));
    } else if (cmd == "roads") {
        if (!((w.size() == 4 && w[1] == "spawn") || (w.size() == 2 && w[1] == "respawns")))
            throw ScriptError("usage: roads spawn PART PARTS | roads respawns");
        hook(hooks_.axis, "roads");
        // wholeNumber lets 0 through; roadsFromSpawn refuses it along with a PART above PARTS.
        check(w[1] == "spawn" ? roadsFromSpawn(wholeNumber(w[2], 1000), wholeNumber(w[3], 1000)) : roadsToSpawn());
    } else if (cmd == "while" || cmd == "end") {
        // runRange consumes a loop's own while and end, so an end that arrives here has no loop.
        throw ScriptError(fmt::format("'{}' out of place", cmd));
    } else {
        throw ScriptError(fmt::format("unknown command '{}'", cmd));
    }
}

namespace {

// Cuts the line at its first '#' unless a quote comes before it. Such a line is kept whole, so a
// '#' inside a quoted text survives and a comment cannot follow one.
std::string withoutComment(std::string line) {
    if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') > hash) line.resize(hash);
    return line;
}

// Lets the search for a loop's end read a line by the same rules as running it, without failing on
// it. Blank and comment lines give an empty text.
std::string firstWord(const std::string& line) {
    try {
        auto words = splitWords(withoutComment(line));
        return words.empty() ? std::string() : words[0];
    } catch (const std::exception&) {
        return {};  // a bad line reports itself when it runs
    }
}

}  // namespace

int AutomationDriver::runLines(const std::vector<std::string>& lines, const std::string& name) {
    return runRange(lines, 0, lines.size(), name);
}

// Runs the lines from begin up to but not including end, and returns 0 or 1. Loop bodies come back
// through here with indices into the whole script, so messages keep the right line numbers.
int AutomationDriver::runRange(const std::vector<std::string>& lines, size_t begin, size_t end,
                               const std::string& name) {
    auto fail = [&](size_t i, const std::string& what) {
        std::cerr << name << ":" << (i + 1) << ": " << what << "\n    " << lines[i] << std::endl;
        return 1;
    };
    for (size_t i = begin; i < end; ++i) {
        std::vector<std::string> words;
        try {
            words = splitWords(withoutComment(lines[i]));
            if (words.empty()) continue;
            if (words[0] == "while") {
                if (words.size() != 4) throw ScriptError("usage: while VALUEPATH OP VALUE ... end");
                size_t last = i + 1;
                while (last < end && firstWord(lines[last]) != "end") {
                    // Loops do not nest: the first end closes the loop, so an inner while is
                    // reported at its own line.
                    if (firstWord(lines[last]) == "while") return fail(last, "a loop inside a loop");
                    ++last;
                }
                if (last == end) throw ScriptError("the loop has no 'end'");
                for (int round = 0;; ++round) {
                    // Tested before each round, so the body may not run at all, and before the
                    // limit, so a loop that finishes in exactly kMaxRounds rounds still passes.
                    if (!holds(words[1], words[2], words[3])) break;
                    if (round == kMaxRounds)
                        throw ScriptError(fmt::format("the loop still runs after {} rounds", kMaxRounds));
                    // The inner call has already printed its failure; the code is handed on
                    // without a second message.
                    if (int rc = runRange(lines, i + 1, last, name); rc != 0) return rc;
                    if (engine_.quitRequested()) return 0;
                }
                // Moves to the end line; the for loop's step then goes past it.
                i = last;
                continue;
            }
            execute(words);
        } catch (const std::exception& e) {
            return fail(i, e.what());
        }
        // A quit ends the script early and counts as success.
        if (engine_.quitRequested()) break;
    }
    return 0;
}

int AutomationDriver::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot open the script" << std::endl;
        return 1;
    }
    std::vector<std::string> lines;
    // The whole script is read before it runs, since loops go back to earlier lines.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return runLines(lines, path);
}
