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
    MeshRenderer() = default;
    ~MeshRenderer() override;
    static void describe(TypeInfo<MeshRenderer>& t);
    void onEnable() override;

    PrimitiveShape mesh =
        PrimitiveShape::Box;              // "Mesh": Box, Cylinder, Sphere, Cone, Plane, Capsule (mesh.h)
    Color color;                          // "Color": alpha below 1 draws blended
    Surface surface = Surface::Standard;  // "Surface": Standard, Building, Water, Unlit

    // Seen by at least one enabled camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    Aabb worldBounds() const;

private:
    friend class RenderSystem;
    // The renderers the renderer looks at each frame: those live now, and those that stopped being
    // live since the last frame (so that they are reported invisible). Inactive ones cost nothing a
    // frame; what culling reads of a live one sits here in one array, beside its engine and world
    // bounds, recomputed only when the mesh or the world pose changes.
    struct Watched {
        MeshRenderer* renderer;
        Engine* engine;
        const Transform* transform;
        uint64_t poseVersion = 0;
        PrimitiveShape mesh = PrimitiveShape::Box;
        Aabb bounds;
    };
    static std::vector<Watched>& watched();
    void unwatch();
    static constexpr size_t kUnwatched = ~size_t{0};
    // The world bounds of a watched renderer, brought up to date.
    static const Aabb& currentBounds(Watched& w) {
        const uint64_t version = w.transform->version();
        if (version != w.poseVersion || w.renderer->mesh != w.mesh) w.renderer->recache(w, version);
        return w.bounds;
    }
    void recache(Watched& w, uint64_t version);

    bool visible_ = false;
    size_t slot_ = kUnwatched;
    Mat4 cachedModel_{1};  // the world matrix the bounds were made from, for drawing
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
