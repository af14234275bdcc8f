/*
 * Keeps one process-wide array of entries that culling reads instead of the components themselves.
 * Enabling adds or revives an entry; disabling only marks it not live, and RenderSystem::render or
 * the destructor takes it out later. Moves and mesh changes put the slot on a shared stale list,
 * from which recache brings bounds, layer and model matrix up to date. The codecs at the end turn
 * mesh and surface names into enum values and back.
 */
#include "platform/render/mesh_renderer.h"

#include <array>
#include <cstdint>

#include "platform/core/game_object.h"

namespace engine {

namespace {

// Indexed by the value of Surface, so the order must follow the enum's; load casts the index it
// finds back to a Surface.
constexpr std::array<std::string_view, surfaceCount> surfaceNames = {"Standard", "Building", "Water",
                                                                     "Unlit"};

}  // namespace

MeshRenderer::~MeshRenderer() {
    if (slot_ != kUnwatched) unwatch();
}

std::vector<MeshRenderer::Watched>& MeshRenderer::watched() {
    // Never destroyed: components of an engine that outlives static destruction still leave it.
    static auto* all = new std::vector<Watched>;
    return *all;
}

std::vector<size_t>& MeshRenderer::stale() {
    static auto* all = new std::vector<size_t>;
    return *all;
}

void MeshRenderer::onEnable() {
    if (slot_ != kUnwatched) {
        // Enabled again before a frame dropped the entry: the old slot is reused, so there is no
        // second entry or listener.
        watched()[slot_].live = true;
        return;
    }
    slot_ = watched().size();
    watched().push_back({Aabb{}, &gameObject().engine(), this, 0, true, visible_, true});
    stale().push_back(slot_);
    listenTo(transform());
}

void MeshRenderer::onDisable() {
    if (slot_ == kUnwatched) return;
    watched()[slot_].live = false;
    markStale();  // so the renderer's run of slots is looked at again and the entry leaves
}

void MeshRenderer::markStale() {
    if (slot_ == kUnwatched) return;
    Watched& w = watched()[slot_];
    if (w.stale) return;
    w.stale = true;
    stale().push_back(slot_);
}

void MeshRenderer::setMesh(PrimitiveShape shape) {
    mesh_ = shape;
    markStale();
}

void MeshRenderer::unwatch() {
    stopListening(transform());
    auto& all = watched();
    // With 5 entries and slot_ 2, entry 4 is copied to place 2 and its renderer's slot_ becomes 2.
    // For the last entry this copies it onto itself and the pop removes it.
    all[slot_] = all.back();
    all[slot_].renderer->slot_ = slot_;
    all.pop_back();
    // The entry that moved in is stale in its new slot: whatever kept track of its old one must hear.
    if (slot_ < all.size()) {
        all[slot_].stale = true;
        stale().push_back(slot_);
    }
    slot_ = kUnwatched;
}

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("Mesh", &MeshRenderer::mesh_);
    t.field("Color", &MeshRenderer::color);
    t.field("Surface", &MeshRenderer::surface);
}

Aabb MeshRenderer::worldBounds() const {
    return transformBounds(primitiveBounds(mesh_), transform().localToWorld());
}

void MeshRenderer::recache(Watched& w) {
    w.stale = false;
    // The mask keeps the layer in 0..31, so that 1u << layer is a valid shift when group masks are
    // built.
    w.layer = uint8_t(gameObject().layer() & 31);
    cachedModel_ = transform().localToWorld();
    w.bounds = transformBounds(primitiveBounds(mesh_), cachedModel_);
}

void FieldCodec<PrimitiveShape>::load(PrimitiveShape& m, const Json& v, LoadContext& ctx) {
    auto shape = v.is_string() ? primitiveFromName(v.get<std::string>()) : std::nullopt;
    if (!shape) ctx.fail("expects a mesh name: Box, Cylinder, Sphere, Cone, Plane or Capsule");
    m = *shape;
}

FieldValue FieldCodec<PrimitiveShape>::read(const PrimitiveShape& m) {
    return FieldCodec<std::string>::read(std::string(primitiveName(m)));
}

void FieldCodec<Surface>::load(Surface& m, const Json& v, LoadContext& ctx) {
    if (v.is_string())
        for (int i = 0; i < surfaceCount; ++i)
            if (surfaceNames[i] == v.get<std::string>()) {
                m = Surface(i);
                return;
            }
    ctx.fail("expects a surface name: Standard, Building, Water or Unlit");
}

FieldValue FieldCodec<Surface>::read(const Surface& m) {
    return FieldCodec<std::string>::read(std::string(surfaceNames[int(m)]));
}

}  // namespace engine
