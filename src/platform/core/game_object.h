#pragma once
// Game objects: a named node of the scene tree with a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Engine;
class Transform;

// Keeps something worked out from an object's world pose or layer (a renderer's world bounds) and
// wants to be told when it goes stale rather than compare versions every frame. It is told the first
// time the pose may have changed after the pose was last read, and whenever the layer is set, so it
// should read the pose when it acts on the news. A listener leaves its transform before the transform's
// object is gone (an object's components go before its transform).
class TransformListener {
public:
    virtual void transformChanged() = 0;
    void listenTo(Transform& transform);
    void stopListening(Transform& transform);

protected:
    ~TransformListener() = default;

private:
    friend class Transform;
    TransformListener* nextListener_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner);

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& localEulerDegrees);  // about the object's own axes

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    const Mat4& localToWorld() const;
    Mat4 localMatrix() const;

    // Changes whenever the world pose may have changed: a write to this transform or to one above
    // it, or a new parent. Values are unique across all transforms, so a stored one never matches
    // another object's. Physics and rendering compare it to notice moves.
    uint64_t version() const {
        // Read means seen: from here on the next write must give a new value.
        if (dirty_) refresh();
        return version_;
    }

private:
    friend class GameObject;
    friend class TransformListener;
    void tellListeners() {
        for (TransformListener* l = listeners_; l; l = l->nextListener_) l->transformChanged();
    }
    // Marks this transform and everything below it as needing a new world pose. A dirty transform's
    // descendants are always dirty too, which lets a second write stop at once.
    void invalidate();
    // Brings the cached world pose up to date, parents first.
    void refresh() const;

    GameObject* owner_;
    TransformListener* listeners_ = nullptr;
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    uint64_t version_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Mat4 worldInverse_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1};
};

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    void setParent(GameObject* parent, bool keepWorldPose = true);
    // A descendant by "a/b/c" relative path; none when absent.
    GameObject* findChild(std::string_view path) const;
    GameObject* root();
    // "Root/Child/Grandchild".
    std::string path() const;
    bool isTemplate() const { return template_; }

    template <class T>
    T* addComponent();
    Component* addComponent(const TypeDesc& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of exactly that registered type: cheaper than the cast of getComponent.
    Component* getComponent(const TypeDesc& type) const {
        for (auto& c : components_)
            if (c->type() == &type) return c.get();
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (T* t = g->getComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuild;
    Component* attach(std::unique_ptr<Component> component, const TypeDesc* type, uint32_t callbacks);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool template_ = false;
    bool persistent_ = false;
    bool wasActiveInHierarchy_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    Transform transform_{*this};
};

const TypeDesc* findTypeDesc(const std::type_info& type);

template <class T>
T* GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>, "addComponent takes a Component type");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    attach(std::move(component), findTypeDesc(typeid(T)), callbacksOverriddenBy<T>());
    return raw;
}

}  // namespace engine
