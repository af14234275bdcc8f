/*
 * Turns collider settings into Bullet shapes and keeps the physics system told of changes.
 * Enabling registers a collider and disabling removes it; in between, the setters store a value
 * and report it through shapeChanged(). makeShape() builds a new shape, owned by its caller, from
 * the stored fields, with the scale worked into the dimensions or vertices.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

PhysicsSystem& systemOf(const Component& c) {
    return PhysicsSystem::of(c.gameObject().engine());
}

// A triangle mesh shape that owns its triangles; they are filled in before the tree is built over them.
struct MeshStore {
    MeshStore(const std::vector<Vec3>& list, const Vec3& scale) {
        // Vertices left over after the last full triangle are skipped: seven give two triangles.
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            triangles.addTriangle(toBt(list[i] * scale), toBt(list[i + 1] * scale),
                                  toBt(list[i + 2] * scale));
    }
    btTriangleMesh triangles{true, false};
};
// Base order matters: MeshStore comes first, so the triangles also outlive the tree, as Bullet
// keeps only a pointer to them.
struct OwnedMeshShape : MeshStore, btBvhTriangleMeshShape {
    OwnedMeshShape(const std::vector<Vec3>& list, const Vec3& scale)
        : MeshStore(list, scale), btBvhTriangleMeshShape(&triangles, true, true) {}
};

}  // namespace

Collider::Collider() : impl_(std::make_unique<ColliderImpl>()) {}
// Defined here because destroying impl_ needs the full ColliderImpl type, which the header only
// declares.
Collider::~Collider() = default;

void Collider::onEnable() {
    systemOf(*this).addCollider(*this);
}
void Collider::onDisable() {
    systemOf(*this).removeCollider(*this);
}

void Collider::shapeChanged() {
    // While inactive the collider is not registered, so a setter just stores its value.
    if (isActiveAndEnabled()) systemOf(*this).colliderChanged(*this);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    shapeChanged();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!isActiveAndEnabled()) return nullptr;
    systemOf(*this).sync();
    return impl_->body;
}

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    describeCollider(t);
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    // Bullet wants half extents. The absolute value handles mirrored objects: size (1, 2, 3) at
    // scale (2, 1, -1) gives (1, 1, 1.5). The floor below keeps a flat box from having zero
    // thickness.
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    half = glm::max(half, Vec3(0.001f));
    return std::make_unique<btBoxShape>(toBt(half));  // it shrinks its margin to fit small boxes itself
}

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    describeCollider(t);
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(radius_ * std::max({s.x, s.y, s.z}), 0.001f));
}

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    describeCollider(t);
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction_, 0, 2);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(radius_ * across, 0.001f);
    // Bullet's capsule length excludes the caps. At scale 1 the defaults, radius 0.5 and height 2,
    // leave 1; a height below twice the radius leaves 0, which is a sphere.
    const float cylinder = std::max(height_ * s[axis] - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void MeshCollider::describe(TypeInfo<MeshCollider>& t) {
    describeCollider(t);
    t.field("vertices", &MeshCollider::vertices_).field("convex", &MeshCollider::convex_);
}

void MeshCollider::setTriangles(std::vector<Vec3> triangleList) {
    vertices_ = std::move(triangleList);
    shapeChanged();
}

void MeshCollider::setConvex(bool on) {
    convex_ = on;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
    const size_t triangles = vertices_.size() / 3;
    if (triangles == 0) {
        Log::warning("MeshCollider on '" + gameObject().path() +
                     "' has no triangles; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounding box until every point is in; recalcLocalAabb() then
        // computes it once, and without that call it would be stale.
        for (const Vec3& v : vertices_) hull->addPoint(toBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    return std::make_unique<OwnedMeshShape>(vertices_, scale);
}

}  // namespace engine
