/*
 * Callbacks append "label:event" to one journal, which tests compare whole or search with count.
 * Entries are plain text made at the time of the call, so they can still be read after their probe
 * is destroyed. Nothing here empties the journal, so a test clears it itself, and registerProbes
 * must run before a scene file names these components.
 */
#pragma once
// A component that records every callback it receives, for checking the engine's ordering.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"

namespace probe {

inline std::vector<std::string>& journal() {
    // A static inside an inline function is one object for the whole program, so every test file
    // that includes this shares the same list.
    static std::vector<std::string> j;
    return j;
}

struct Probe : engine::Component {
    std::string label = "p";
    int calls = 0;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::GameObject>> list;

    // Scene files can set only the fields named here; a misspelt name is a load error.
    static void describe(engine::TypeInfo<Probe>& t) {
        t.field("label", &Probe::label);
        t.field("target", &Probe::target);
        t.field("peer", &Probe::peer);
        t.field("list", &Probe::list);
        t.op("Ping", &Probe::Ping);
        t.op("Named", &Probe::Named);
    }
    void note(const std::string& what) { journal().push_back(label + ":" + what); }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void update() override { note("update"); }
    void onDestroy() override { note("destroy"); }
    void Ping() {
        ++calls;
        // The frame number lets a test check when a delayed call ran, as in "keeper:ping@60".
        note("ping@" + std::to_string(engine::Time::frameCount()));
    }
    void Named(std::string s) { note("named:" + s); }
};

// Only fixed update: used to count steps.
struct Stepper : engine::Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

inline void registerProbes() {
    engine::TypeRegistry::global().component<Probe>("Probe");
    engine::TypeRegistry::global().component<Stepper>("Stepper");
}

inline int count(const std::string& entry) {
    int n = 0;
    // Matches whole entries only: "a:ping" does not count "a:ping@60".
    for (auto& e : journal()) n += e == entry;
    return n;
}

}  // namespace probe
