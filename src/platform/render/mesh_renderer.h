#pragma once
// Draws one primitive mesh with a colour at its object's transform. Models are trees of these.
// Visibility callbacks (onBecameVisible / onBecameInvisible on the object's components) follow it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/render/frame_data.h"
#include "platform/render/view_volume.h"

namespace engine {

class MeshRenderer : public Component, TransformListener {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;
    static void describe(TypeInfo<MeshRenderer>& t);
    void onEnable() override;
    void onDisable() override;

    // "Mesh": Box, Cylinder, Sphere, Cone, Plane, Capsule (mesh.h)
    PrimitiveShape mesh() const { return mesh_; }
    void setMesh(PrimitiveShape shape);
    Color color;                          // "Color": alpha below 1 draws blended
    Surface surface = Surface::Standard;  // "Surface": Standard, Building, Water, Unlit

    // Seen by at least one enabled camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    Aabb worldBounds() const;

private:
    friend class RenderSystem;
    // The renderers the renderer looks at each frame: those live now, and those that stopped being
    // live since the last frame (so that they are reported invisible). Inactive ones cost nothing a
    // frame. Everything culling reads of a renderer sits in its entry, so that a frame reads one
    // array and touches a renderer only when it is seen or changes; the world bounds and layer are
    // brought up to date only for the renderers on the stale list (moved, reshaped, a new layer).
    struct Watched {
        Aabb bounds;
        Engine* engine;
        MeshRenderer* renderer;
        uint8_t layer = 0;
        bool live = true;
        bool visible = false;
        bool stale = true;  // on the stale list
    };
    static std::vector<Watched>& watched();
    // Slots of watched renderers whose bounds or layer may be out of date; a slot may be listed twice
    // or no longer be stale (only the entry's flag counts).
    static std::vector<size_t>& stale();
    void markStale();
    void transformChanged() override { markStale(); }
    void unwatch();
    static constexpr size_t kUnwatched = ~size_t{0};
    // Brings a stale entry up to date.
    void recache(Watched& w);

    PrimitiveShape mesh_ = PrimitiveShape::Box;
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
