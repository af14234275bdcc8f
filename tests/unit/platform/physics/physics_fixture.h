/*
 * Gives each physics test an engine with its systems installed, helpers that build boxes, bodies
 * and recorders in it, and a way to advance it by whole steps. Recorders made by record() append
 * to the one log of the world, so the order of entries across objects is the order in which the
 * callbacks arrived.
 */
#pragma once
// A headless world stepped by hand: one frame of 0.02 s is exactly one physics step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace physics_test {

// Records the physics callbacks it receives as "kind:other".
struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& kind, engine::GameObject& other)> onEvent;
    std::vector<engine::Collision> collisions;

    // The entry is written before onEvent runs, so a hook that destroys or switches off objects
    // cannot lose the event that set it off. When Mover enters Zone, the recorder on Zone writes
    // "Zone<enter:Mover".
    void note(const std::string& kind, engine::Collider& other) {
        if (log) log->push_back(gameObject().name() + "<" + kind + ":" + other.gameObject().name());
        if (onEvent) onEvent(kind, other.gameObject());
    }
    void onTriggerEnter(engine::Collider& o) override { note("enter", o); }
    void onTriggerStay(engine::Collider& o) override { note("stay", o); }
    void onTriggerExit(engine::Collider& o) override { note("exit", o); }
    void onCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        note("collide", *c.collider);
    }
};

struct World : ::testing::Test {
    engine::Engine engine;
    // The initialiser uses engine, so this member has to stay declared after it.
    engine::RenderSystem* renderer = installEngineSystems(engine);
    std::vector<std::string> log;

    void SetUp() override { engine::Log::setEcho(false); }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(engine::Time::kFixedStep);
    }

    engine::GameObject* box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                            bool trigger = false, engine::GameObject* parent = nullptr) {
        auto* go = engine.createObject(name, parent);
        // This is a world position, also for a box under a parent.
        go->transform().setPosition(at);
        auto* c = go->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return go;
    }
    engine::Rigidbody* body(engine::GameObject* go, float mass = 1) {
        auto* rb = go->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    // The slab is one unit thick and centred at y = -0.5, so its top is at y = 0 and a unit box
    // rests on it with its centre at 0.5.
    engine::GameObject* ground() { return box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    Recorder* record(engine::GameObject* go) {
        auto* r = go->addComponent<Recorder>();
        r->log = &log;
        return r;
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log) n += e == entry;
        return n;
    }
};

}  // namespace physics_test
