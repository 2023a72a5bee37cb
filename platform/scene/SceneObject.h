#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Transform.h"

namespace gw {

class Component;
class World;
class TypeInfo;

/// A scene object: name, tag, layer, its own active flag, a transform and components.
/// Objects are owned by their World; components by their object.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// 0 to 31; layer 2 is left out of every ray cast.
    int layer() const { return layer_; }
    void setLayer(int layer);
    uint64_t instanceId() const { return instanceId_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active when this object and all its parents are switched on (and it is not destroyed).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; runs creation/enabling (parent first) or disabling
    /// (children first) for every object whose active-in-hierarchy state changes.
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// Adds a component by registered type name; nullptr when the name is unknown.
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// First component of type T on this object, enabled or not.
    template <class T> T* GetComponent() const;
    /// First T on this object or a descendant (depth first, object before children).
    template <class T> T* GetComponentInChildren(bool includeInactive = false);
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    /// The same, appended to a list the caller keeps, so that its room is reused.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        CollectInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent();
    /// Calls found with each T of this object and its descendants (depth first, object before
    /// children) until found returns false: a walk that lists nothing, so takes no heap memory.
    /// found must not change the hierarchy.
    template <class T, class Found> void VisitInChildren(bool includeInactive, Found&& found);
    Component* GetComponent(std::string_view typeName) const;

    /// Calls the named method (no argument, or one) on every component of this object that
    /// has it; nothing happens when the object is not active. Returns the number of calls.
    int SendByName(std::string_view method, const std::any& arg = {});

private:
    friend class World;
    friend class Transform;
    void OnHierarchyActivationMaybeChanged(bool wasActive);
    void ApplyActivation(bool active);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive);
    /// The stack of every walk over children on this thread, its room made at its first use.
    static std::vector<Transform*>& WalkStack();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    bool reaped_ = false;  ///< deleted at the end of this destruction pass
    uint64_t instanceId_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace gw

#include "platform/scene/Component.h"

namespace gw {

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponent(std::unique_ptr<Component>(std::move(c)));
    return ref;
}

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T, class Found> void SceneObject::VisitInChildren(bool includeInactive, Found&& found) {
    // Iterative depth-first walk: hierarchies from level data may be deep. The walk calls
    // nothing that could walk again, so one stack per thread serves every walk of every
    // type, and its room (made when the thread first walks) is reused: looking a component
    // up in play takes no heap memory.
    std::vector<Transform*>& stack = WalkStack();
    stack.clear();
    stack.push_back(&transform_);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = t->sceneObject();
        if (!includeInactive && !o.activeInHierarchy()) continue;
        for (auto& c : o.components_) {
            auto* typed = dynamic_cast<T*>(c.get());
            if (!typed || c->destroyed()) continue;
            if (!found(typed)) {
                stack.clear();
                return;
            }
        }
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
}

template <class T> void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    VisitInChildren<T>(includeInactive, [&out](T* c) {
        out.push_back(c);
        return true;
    });
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) {
    T* first = nullptr;
    VisitInChildren<T>(includeInactive, [&first](T* c) {
        first = c;
        return false;
    });
    return first;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->sceneObject().GetComponent<T>()) return c;
    return nullptr;
}

} // namespace gw
