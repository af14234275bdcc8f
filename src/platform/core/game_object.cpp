// Transform first, then GameObject.
#include "platform/core/game_object.h"

#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/reflection.h"

namespace engine {

namespace {
// Keeps a scene tree's poses and links up to date, doing the world-space work only when it is
// asked for. A local write marks the transform and its subtree dirty, gives each a new version and
// tells listeners; the next world read refreshes from the topmost dirty ancestor down. World
// setters convert into the parent's space and go through the local ones. The tree owns its objects
// through child lists, and changes to activity, parent or components are reported to the engine
// except for templates. All transforms draw versions from this one counter, which hands out 1
// first.
uint64_t lastTransformVersion = 0;
}

Transform::Transform(GameObject& owner) : owner_(&owner), version_(++lastTransformVersion) {}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Pushes onto the front of an intrusive list. The single nextListener_ link means a listener can
// be in one transform's list at a time, so it must leave before it listens again.
void TransformListener::listenTo(Transform& transform) {
    nextListener_ = transform.listeners_;
    transform.listeners_ = this;
}

void TransformListener::stopListening(Transform& transform) {
    // Walks the links rather than the nodes, so the head is unlinked like any other entry. A
    // listener not in the list changes nothing.
    for (TransformListener** at = &transform.listeners_; *at; at = &(*at)->nextListener_)
        if (*at == this) {
            *at = nextListener_;
            nextListener_ = nullptr;
            return;
        }
}

void Transform::invalidate() {
    // Already dirty means the subtree is too and nobody has read the pose since, so no new version
    // or notice is due.
    if (dirty_) return;
    dirty_ = true;
    version_ = ++lastTransformVersion;
    tellListeners();
    for (auto& child : owner_->children_) child->transform_.invalidate();
}

void Transform::refresh() const {
    if (!dirty_) return;
    const Transform* p = parent();
    if (p) {
        // The parent's cached values are used directly below, so they must be current first.
        p->refresh();
        world_ = p->world_ * localMatrix();
        worldPosition_ = Vec3(world_[3]);
        worldRotation_ = p->worldRotation_ * localRotation_;
        // Multiplied per axis, ignoring rotation: 3 under a parent of 2 gives 6.
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = localMatrix();
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    // The inverse is only marked stale here; inverseTransformPoint works it out when first needed.
    inverseDirty_ = true;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    invalidate();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    invalidate();
}

Mat4 Transform::localMatrix() const {
    // Translate * rotate * scale written out: the rotation's columns scaled, the position last.
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1);
    return m;
}

const Mat4& Transform::localToWorld() const {
    refresh();
    return world_;
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

void Transform::setPosition(const Vec3& p) {
    Transform* par = parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    Transform* par = parent();
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // Too short a direction gives no heading, so the rotation stays as it was.
    if (glm::length(dir) < kEpsilonNormal) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(const Vec3& localEulerDegrees) {
    setLocalRotation(localRotation_ * eulerToQuat(localEulerDegrees));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    refresh();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return Vec3(worldInverse_ * Vec4(world, 1));
}

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
// Members are destroyed in reverse order of declaration, so without the explicit clear transform_
// would go before components_.
GameObject::~GameObject() {
    // Components first, while the transform they may listen to is still whole.
    components_.clear();
}

void GameObject::setLayer(int layer) {
    layer_ = layer;
    // Told directly, since a layer change leaves the pose and its version alone.
    transform_.tellListeners();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!template_) engine_->objectActivationChanged(*this);
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Each part takes the first child of that name, with no backtracking to a later namesake. An empty
// path gives this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    assert(parent != this && "an object cannot be its own parent");
    if (parent == parent_) return;
    // Read while still linked to the old parent. This also leaves the transform clean, so the
    // invalidate below is not cut short.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();
    std::unique_ptr<GameObject> self;
    auto& rootList = template_ ? engine_->templates_ : engine_->roots_;
    auto& from = parent_ ? parent_->children_ : rootList;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise destroy this object.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    assert(self && "object not found under its parent");
    parent_ = parent;
    (parent ? parent->children_ : rootList).push_back(std::move(self));
    transform_.invalidate();
    // Moving back to the root later does not restore the mark.
    if (parent) persistent_ = false;
    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
        // World scale 6 under a parent of 2 becomes local 3; an axis where the parent's scale is 0
        // gets 0 instead of a division by zero.
        transform_.setLocalScale(
            Vec3(ps.x ? scale.x / ps.x : 0, ps.y ? scale.y / ps.y : 0, ps.z ? scale.z / ps.z : 0));
    }
    // Activity depends on the ancestors, so a new parent can change it without setActive.
    if (!template_) engine_->objectActivationChanged(*this);
}

Component* GameObject::addComponent(const TypeDesc& type) {
    return attach(type.create(), &type, type.callbacks);
}

Component* GameObject::attach(std::unique_ptr<Component> component, const TypeDesc* type,
                              uint32_t callbacks) {
    Component* raw = component.get();
    raw->object_ = this;
    raw->type_ = type;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    // Comes last, so the engine sees the component already owned, with its object, type and
    // callbacks set.
    if (!template_) engine_->componentAttached(*raw);
    return raw;
}

const TypeDesc* findTypeDesc(const std::type_info& type) {
    return TypeRegistry::global().find(type);
}

}  // namespace engine
