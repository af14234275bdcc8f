#pragma once
// A loose piece of a burning structure (a wall, a floor, a roof, a chimney...), held in place by its
// kinematic body until its fire goes out; trigger lets it go with a small random push and spin.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class FallingObjects : public engine::Component {
public:
    static void describe(engine::TypeInfo<FallingObjects>& t);

    void trigger();

    // Releases the piece at the child-index path (for example "0/1") below root; a path that names
    // no piece, or a piece without this component, releases nothing.
    static void releaseAt(engine::GameObject& root, std::string_view path);
    static engine::GameObject* childAtPath(engine::GameObject& root, std::string_view path);
};
