/*
 * Turns a held piece of a structure into a freely moving body, found by its child indices below a
 * root object. releaseAt looks up the piece with childAtPath and calls trigger on it.
 */
#include "game/missions/FallingObjects.h"

#include <charconv>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

void FallingObjects::describe(TypeInfo<FallingObjects>& t) {
    t.op("trigger", &FallingObjects::trigger);
}

void FallingObjects::trigger() {
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!body) return;
    body->setIsKinematic(false);
    // The random vector lies within a unit sphere, so the push is at most 0.1 long.
    body->setVelocity(Random::insideUnitSphere() * 0.1f);
    body->setAngularVelocity(Random::insideUnitSphere() * 0.1f);
    body->wakeUp();
}

GameObject* FallingObjects::childAtPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    // Takes one index per turn: "0/1" goes to child 0 of root, then to child 1 of that. An empty
    // path gives root itself.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        size_t index = 0;
        auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The whole step must be a number, so "1a" and the empty step in "0//1" are refused, as is
        // an index past the last child.
        if (error != std::errc() || end != step.data() + step.size() || index >= at->childCount())
            return nullptr;
        at = at->child(index);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

void FallingObjects::releaseAt(GameObject& root, std::string_view path) {
    if (GameObject* piece = childAtPath(root, path))
        if (auto* falling = piece->getComponent<FallingObjects>()) falling->trigger();
}
