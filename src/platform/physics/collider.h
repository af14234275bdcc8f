#pragma once
// Collision shapes. A collider belongs to the nearest body on its object or above it; without one it
// is static. A trigger reports overlaps (enter, stay, exit) instead of colliding.
//
// Callbacks go, after each physics step, to every component of both objects, and to those of the
// object that owns the body when the collider sits on a child; disabled components get them too, as
// they would in any component engine. Disabling a collider or its object while it overlaps sends no
// exit.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct ColliderImpl;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    ColliderImpl* impl() const { return impl_.get(); }
    // Internal: the Bullet shape at the object's scale (physics folder only).
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
    // Internal: whether the shape can be part of a moving body.
    virtual bool canMove() const { return true; }

protected:
    template <class T>
    static void describeCollider(TypeInfo<T>& t) {
        t.field("isTrigger", &T::isTrigger_).field("center", &T::center_);
    }
    void shapeChanged();

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    Vec3 center_{0};
    std::unique_ptr<ColliderImpl> impl_;
};

class BoxCollider : public Collider {
public:
    static void describe(TypeInfo<BoxCollider>& t);
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    Vec3 size_{1};
};

class SphereCollider : public Collider {
public:
    static void describe(TypeInfo<SphereCollider>& t);
    float radius() const { return radius_; }
    void setRadius(float r);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

// height is the overall length, end caps included; direction 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    static void describe(TypeInfo<CapsuleCollider>& t);
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setRadius(float r);
    void setHeight(float h);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// Triangles in object space, three vertices a triangle. Static only unless convex, which wraps the
// points in their hull so a body can carry it.
class MeshCollider : public Collider {
public:
    static void describe(TypeInfo<MeshCollider>& t);
    void setTriangles(std::vector<Vec3> triangleList);
    const std::vector<Vec3>& triangles() const { return vertices_; }
    bool convex() const { return convex_; }
    void setConvex(bool on);
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    bool canMove() const override { return convex_; }

private:
    std::vector<Vec3> vertices_;
    bool convex_ = false;
};

}  // namespace engine
