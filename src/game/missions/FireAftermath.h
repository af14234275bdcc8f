#pragma once
// What a fire leaves when the water puts it out: a few seconds of steam with a hiss where it
// burnt, the building's parts around it charred, and a few chunks of debris let loose to tumble
// down and settle.
//
// Scene fields (on the fire object):
//   steam    the steam puff, activated when the fire goes out (a sibling of the fire: the fire
//            object itself is switched off)
//   charred  the renderers around the fire that darken towards soot
//   debris   hidden, held bodies shown and let loose when the fire goes out
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class FireAftermath : public engine::Component {
public:
    static void describe(engine::TypeInfo<FireAftermath>& t);

    engine::Ref<engine::GameObject> steam;
    std::vector<engine::Ref<engine::MeshRenderer>> charred;
    std::vector<engine::Ref<engine::Rigidbody>> debris;

    void onDisable() override;
};
