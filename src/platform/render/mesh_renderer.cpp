#include "platform/render/mesh_renderer.h"

#include <array>
#include <cstdint>

#include "platform/core/game_object.h"

namespace engine {

namespace {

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

void MeshRenderer::onEnable() {
    if (slot_ != kUnwatched) return;
    slot_ = watched().size();
    watched().push_back({this, &gameObject().engine(), &transform(), 0, PrimitiveShape::Box, Aabb{}});
}

void MeshRenderer::unwatch() {
    auto& all = watched();
    all[slot_] = all.back();
    all[slot_].renderer->slot_ = slot_;
    all.pop_back();
    slot_ = kUnwatched;
}

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("Mesh", &MeshRenderer::mesh);
    t.field("Color", &MeshRenderer::color);
    t.field("Surface", &MeshRenderer::surface);
}

Aabb MeshRenderer::worldBounds() const {
    return transformBounds(primitiveBounds(mesh), transform().localToWorld());
}

void MeshRenderer::recache(Watched& w, uint64_t version) {
    w.poseVersion = version;
    w.mesh = mesh;
    cachedModel_ = transform().localToWorld();
    w.bounds = transformBounds(primitiveBounds(mesh), cachedModel_);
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
