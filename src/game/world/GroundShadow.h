#pragma once
// A truck's shadow quad laid on the ground under its parent, turned with the parent's heading only,
// and not drawn once the ground is out of reach: a shadow that rode along as a child would hang in
// the air under a flying truck.
//   reach         metres below the parent within which the ground still takes the shadow
//   groundLayers  bit mask of the layers the ground may be on (the trucks' own layer left out); -1 all
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class GroundShadow : public engine::Component {
public:
    static void describe(engine::TypeInfo<GroundShadow>& t);
    float reach = 4;
    int groundLayers = -1;
    void awake() override;
    void lateUpdate() override;

private:
    engine::Vec3 rest_{0};  // where the scene put the quad under its parent
};
