#pragma once
// Draws one primitive mesh with a colour at its object's transform. Models are trees of these.
// Visibility callbacks (onBecameVisible / onBecameInvisible on the object's components) follow it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/render/frame_data.h"
#include "platform/render/view_volume.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    static void describe(TypeInfo<MeshRenderer>& t);

    PrimitiveShape mesh =
        PrimitiveShape::Box;              // "Mesh": Box, Cylinder, Sphere, Cone, Plane, Capsule (mesh.h)
    Color color;                          // "Color": alpha below 1 draws blended
    Surface surface = Surface::Standard;  // "Surface": Standard, Building, Water, Unlit

    // Seen by at least one enabled camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    Aabb worldBounds() const;

private:
    friend class RenderSystem;
    template <class>
    friend struct Roster;
    // World bounds (and cachedModel() the world matrix), recomputed only when the mesh or the world
    // pose changes: the renderer asks for them for every renderer every frame.
    const Aabb& cachedBounds() {
        const uint64_t version = gameObject().transform().version();
        if (version != poseVersion_ || mesh != cachedMesh_) recacheBounds(version);
        return cachedBounds_;
    }
    const Mat4& cachedModel() const { return cachedModel_; }
    void recacheBounds(uint64_t version);

    bool visible_ = false;
    size_t slot_ = 0;
    uint64_t poseVersion_ = 0;
    PrimitiveShape cachedMesh_ = PrimitiveShape::Box;
    Mat4 cachedModel_{1};
    Aabb cachedBounds_;
};

template <>
struct FieldCodec<PrimitiveShape> : FieldCodecBase<PrimitiveShape> {
    static void load(PrimitiveShape& m, const Json& v, LoadContext& ctx);
    static FieldValue read(const PrimitiveShape& m);
};

template <>
struct FieldCodec<Surface> : FieldCodecBase<Surface> {
    static void load(Surface& m, const Json& v, LoadContext& ctx);
    static FieldValue read(const Surface& m);
};

}  // namespace engine
