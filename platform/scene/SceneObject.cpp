#include "platform/scene/SceneObject.h"

#include "platform/io/Log.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
} // namespace

std::vector<Transform*>& SceneObject::WalkStack() {
    // Room for the pending siblings of a wide hierarchy, made before the first frame (the
    // loader looks components up), so that no walk in play grows it.
    thread_local std::vector<Transform*> stack = [] {
        std::vector<Transform*> room;
        room.reserve(1024);
        return room;
    }();
    return stack;
}

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), instanceId_(NextInstanceId()), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    // Which cameras see the object's renderers depends on its layer as on its pose.
    if (clamped != layer_ && transform_.watched()) transform_.TellWatchers();
    layer_ = clamped;
}

void SceneObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    OnHierarchyActivationMaybeChanged(was);
}

void SceneObject::OnHierarchyActivationMaybeChanged(bool wasActive) {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && !destroyed_ && (!p || p->sceneObject().activeInHierarchy_);
    if (now != wasActive) ApplyActivation(now);
}

void SceneObject::ApplyActivation(bool active) {
    if (active) world_->ActivateTree(*this);
    else world_->DeactivateTree(*this);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || !type->isComponent()) return nullptr;
    return AddComponent(type->Create());
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    c->transform_ = &transform_;
    c->world_ = world_;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(*c);
    return c;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->destroyed()) continue;
        for (const TypeInfo* t = &c->typeInfo(); t; t = t->base())
            if (t->name() == typeName) return c.get();
    }
    return nullptr;
}

int SceneObject::SendByName(std::string_view method, const std::any& arg) {
    if (!activeInHierarchy_) return 0;
    // Receivers may add or remove components: call through a snapshot, on the stack for the
    // few components an object has (a message in play takes no heap memory), and listed on
    // the heap only past that.
    constexpr size_t kOnStack = 16;
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    size_t count = 0;
    for (auto& c : components_) {
        if (c->destroyed() || !c->typeInfo().FindMethod(method)) continue;
        if (count < kOnStack) onStack[count] = c.get();
        else {
            if (onHeap.empty()) onHeap.assign(onStack, onStack + kOnStack);
            onHeap.push_back(c.get());
        }
        ++count;
    }
    Component* const* receivers = onHeap.empty() ? onStack : onHeap.data();
    int calls = 0;
    for (size_t i = 0; i < count; ++i)
        if (!receivers[i]->destroyed() && receivers[i]->CallMethod(method, arg)) ++calls;
    if (count == 0)
        Log::Warning("message " + std::string(method) + " to " + name_ + " has no receiver");
    return calls;
}

} // namespace gw
