#include "platform/scene/World.h"
#include "platform/scene/Strings.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <cmath>
#include <ctime>

#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct World::RoutineEntry {
    Component* owner = nullptr;
    RoutineId id = 0;
    Routine routine;
    bool dead = false;
    bool running = false;
};

struct World::Invocation {
    Component* target;
    const MethodInfo* method;  ///< resolved when scheduled; type tables never change after start-up
    double due;
    float repeat;
    uint64_t seq;

    /// The list keeps the next call to run at its back.
    bool RunsAfter(const Invocation& other) const {
        return due != other.due ? due > other.due : seq > other.seq;
    }
};

World::World(WorldConfig config)
    : config_(std::move(config)),
      scenes_(std::make_unique<SceneManager>(*this)),
      prefs_(std::make_unique<Preferences>(config_.dataDir.empty() ? std::filesystem::path()
                                                                   : config_.dataDir / "prefs.json")),
      resources_(std::make_unique<Resources>(config_.contentDir / "resources")),
      strings_(std::make_unique<Strings>()) {
    // Room for the delayed calls of a level's tasks and menus: calls made in play take none.
    invocations_.reserve(kReservedCalls);
    lateInvocations_.reserve(kReservedCalls);
    // And for the routines play starts: their entries and their coroutine frames.
    routines_.reserve(kReservedRoutines);
    spareRoutines_.reserve(2 * kReservedRoutines);
    MakeSpareRoutines();
    if (!config_.dataDir.empty()) prefs_->Load();
    strings_->Load(*resources_, config_.language.empty() ? Strings::SystemLanguage() : config_.language);
}

void World::MakeSpareRoutines() {
    while (spareRoutines_.size() < kSpareRoutines && spareRoutines_.size() < spareRoutines_.capacity())
        spareRoutines_.push_back(std::make_unique<RoutineEntry>());
    Routine::ReserveFrames();
}

void World::SceneLoaded() {
    // The scene's own routines used up some of what was made for play: made again.
    MakeSpareRoutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoaded();
}

World::~World() {
    // Nothing may call back into a half-destroyed world: objects go first, with their
    // routines and delayed calls, then the systems.
    routines_.clear();
    invocations_.clear();
    stepList_.items.clear();
    frameList_.items.clear();
    startQueue_.clear();
    for (auto& o : objects_) o->destroyed_ = true;
    objects_.clear();
    systemsGoing_ = true;
    std::fill(systemCache_.begin(), systemCache_.end(), nullptr);
    systems_.clear();
}

size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::SetScreenSize(int width, int height) {
    config_.screenWidth = std::max(1, width);
    config_.screenHeight = std::max(1, height);
}

// ---- objects -------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent, bool active) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.activeSelf_ = active;
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    }
    o.OnHierarchyActivationMaybeChanged(false);
    return o;
}

void World::Destroy(SceneObject& object) {
    if (object.destroyed_) return;
    destroyQueue_.push_back(&object);
    // Mark the whole subtree so that lookups skip it from now on.
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->owner_->destroyed_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    componentDestroyQueue_.push_back(&component);
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

void World::KeepAcrossLoads(SceneObject& object) { object.transform_.root()->owner_->keepAcrossLoads_ = true; }

// ---- lifecycle -----------------------------------------------------------------------

void World::OnComponentAdded(Component& c) {
    if (c.owner_->activeInHierarchy()) {
        CreateComponent(c);
        if (c.enabledSelf_ && c.owner_->activeInHierarchy()) EnableComponent(c);
    }
}

void World::CreateComponent(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    c.OnCreate();
}

void World::EnableComponent(Component& c) {
    if (c.live_ || c.destroyed_) return;
    c.live_ = true;
    if (!c.noStep_) AddTo(stepList_, c, c.stepSlot_);
    if (!c.noFrame_) AddTo(frameList_, c, c.frameSlot_);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    RemoveFrom(stepList_, c.stepSlot_);
    RemoveFrom(frameList_, c.frameSlot_);
    c.OnDisable();
}

void World::ActivateTree(SceneObject& root) {
    // Set the flags of the whole subtree first, so that callbacks see a consistent state,
    // then run creation and enabling parent before children. The walk's lists live on the
    // stack for ordinary subtrees, so switching lights and pop-ups allocates nothing.
    std::array<std::byte, 2048> scratch;
    std::pmr::monotonic_buffer_resource memory(scratch.data(), scratch.size());
    std::pmr::vector<SceneObject*> order(&memory);
    std::pmr::vector<Transform*> stack({&root.transform_}, &memory);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = *t->owner_;
        if (!o.activeSelf_ || o.destroyed_) continue;
        o.activeInHierarchy_ = true;
        order.push_back(&o);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (SceneObject* o : order) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;  // a callback switched it off again
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            CreateComponent(c);
            if (c.enabledSelf_ && o->activeInHierarchy_) EnableComponent(c);
        }
    }
}

void World::DeactivateTree(SceneObject& root) {
    std::array<std::byte, 2048> scratch;
    std::pmr::monotonic_buffer_resource memory(scratch.data(), scratch.size());
    std::pmr::vector<SceneObject*> order(&memory);  // pre-order; walked backwards for children first
    std::pmr::vector<Transform*> stack({&root.transform_}, &memory);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        SceneObject& o = *t->owner_;
        if (!o.activeInHierarchy_) continue;
        o.activeInHierarchy_ = false;
        order.push_back(&o);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        if (o->activeInHierarchy_) continue;  // switched on again by a callback
        for (size_t i = o->components_.size(); i-- > 0;) {
            Component& c = *o->components_[i];
            StopAllRoutines(c);
            DisableComponent(c);
        }
    }
}

bool World::Dispatchable(const Component* c) {
    // Destroyed objects get no more frame callbacks, only their disabling and destruction.
    return c && c->started_ && !c->destroyed_ && !c->owner_->destroyed_;
}

void World::RunPendingStarts() {
    // Starts may enable more components; those join the queue and start in this pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->live_ && !c->started_ && !c->destroyed_ && !c->owner_->destroyed_) {
            c->started_ = true;
            c->OnStart();
        }
    }
    startQueue_.clear();
}

void World::AddTo(DispatchList& list, Component& c, int32_t& slot) {
    slot = static_cast<int32_t>(list.items.size());
    list.items.push_back(&c);
}

void World::RemoveFrom(DispatchList& list, int32_t& slot) {
    if (slot < 0) return;
    list.items[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    list.holes = true;
}

void World::DispatchPhysicsStep() {
    // Only the entries present when the pass began; callbacks may add or remove any.
    size_t n = stepList_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = stepList_.items[i];
        if (!Dispatchable(c)) continue;
        c->OnPhysicsStep();
        if (c->noStep_) RemoveFrom(stepList_, c->stepSlot_);
    }
}

void World::DispatchFrame() {
    size_t n = frameList_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = frameList_.items[i];
        if (!Dispatchable(c)) continue;
        c->OnUpdate();
        if (c->noFrame_) RemoveFrom(frameList_, c->frameSlot_);
    }
}

void World::Compact(DispatchList& list, int32_t Component::*slot) {
    if (!list.holes) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->*slot = static_cast<int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

void World::CompactLiveList() {
    Compact(stepList_, &Component::stepSlot_);
    Compact(frameList_, &Component::frameSlot_);
}

// ---- frame loop ----------------------------------------------------------------------

void World::Step(float frameSeconds) {
    time_.frameCount++;
    time_.unscaledDeltaTime = frameSeconds;
    time_.unscaledTime += frameSeconds;
    float scaled = std::min(frameSeconds, time_.maximumDeltaTime) * time_.timeScale;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameStart();
    RunPendingStarts();
    accumulator_ += scaled;
    stepsLastFrame_ = 0;
    // A tiny tolerance keeps 1/60 s frames from drifting a step late against 0.02 s steps.
    const double step = time_.fixedDeltaTime;
    while (step > 0 && accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.inPhysicsStep = true;
        const bool timed = physicsStepTimer && timedStepCount_++ % std::max(physicsStepTimerStride, 1) == 0;
        double started = timed ? ThreadCpuSeconds() : 0;
        RunPendingStarts();
        DispatchPhysicsStep();
        for (auto& s : systems_) s->PhysicsStep(time_.fixedDeltaTime);
        time_.inPhysicsStep = false;
        if (timed) physicsStepTimer(ThreadCpuSeconds() - started);
        ++stepsLastFrame_;
    }

    time_.deltaTime = scaled;
    time_.time += scaled;
    clock_ = RoutineClock{time_.time, time_.unscaledTime, time_.frameCount};
    RunPendingStarts();
    DispatchFrame();
    ResumeRoutines();
    RunDueInvocations();
    for (auto& s : systems_) s->FrameEnd();
    ProcessDestroyed();
    scenes_->ApplyPendingLoad();
    CompactLiveList();
    input_.EndFrame();
}

bool World::OpenURL(const std::string& url) {
    if (urlOpener && urlOpener(url)) return true;
    Log::Info("no system browser to open " + url);
    return false;
}

void World::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

void World::OnSuspend() {
    for (auto& [id, handler] : suspendHandlers_) handler();
    if (!config_.dataDir.empty()) prefs_->SaveIfDirty();
}

int World::AddSuspendHandler(std::function<void()> handler) {
    const int id = nextSuspendHandler_++;
    suspendHandlers_[id] = std::move(handler);
    return id;
}

void World::RemoveSuspendHandler(int id) { suspendHandlers_.erase(id); }

// ---- routines ------------------------------------------------------------------------

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!owner.owner_->activeInHierarchy() || owner.destroyed_) {
        Log::Warning("routine not started: " + owner.owner_->name() + " is not active");
        return 0;
    }
    RoutineId id = nextRoutineId_++;
    // Entries are heap-allocated so that references stay valid while routines start routines;
    // swept entries are kept for reuse, so steady play allocates none.
    std::unique_ptr<RoutineEntry> entry;
    if (spareRoutines_.empty()) {
        entry = std::make_unique<RoutineEntry>();
        // Room for every entry ever made, so that sweeping them back in never grows the list.
        const size_t entries = routines_.size() + 1;
        if (spareRoutines_.capacity() < entries) spareRoutines_.reserve(std::max(entries, 2 * spareRoutines_.capacity()));
    } else {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    }
    *entry = RoutineEntry{&owner, id, std::move(routine)};
    routines_.push_back(std::move(entry));
    RoutineEntry& e = *routines_.back();
    ++owner.liveRoutines_;
    clock_ = RoutineClock{time_.time, time_.unscaledTime, time_.frameCount};
    e.running = true;
    e.routine.Begin(clock_);
    e.running = false;
    if (e.routine.done()) MarkDead(e);
    // Finished entries are swept after the routine pass, so starting stays O(1).
    return id;
}

void World::MarkDead(RoutineEntry& e) {
    if (e.dead) return;
    e.dead = true;
    --e.owner->liveRoutines_;
    deadRoutines_ = true;
}

void World::StopRoutine(Component& owner, RoutineId id) {
    if (owner.liveRoutines_ == 0) return;
    for (auto& e : routines_)
        if (e->owner == &owner && e->id == id) MarkDead(*e);
}

void World::StopAllRoutines(Component& owner) {
    // Most components run no routine: switching them off must not scan every routine.
    if (owner.liveRoutines_ == 0) return;
    for (auto& e : routines_)
        if (e->owner == &owner) MarkDead(*e);
}

int World::routineCount(const Component& owner) const { return owner.liveRoutines_; }

void World::ResumeRoutines() {
    routinePass_ = true;
    // Routines started during the pass wait for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead) continue;
        e.running = true;
        bool finished = e.routine.Tick(clock_);
        e.running = false;
        if (finished) MarkDead(e);
    }
    routinePass_ = false;
    PurgeDeadRoutines();
}

void World::PurgeDeadRoutines() {
    if (!deadRoutines_ || routinePass_) return;
    // A routine that stops itself is still on the stack: its frame is freed once it yields.
    size_t kept = 0;
    for (auto& e : routines_) {
        if (e->dead && !e->running) {
            e->routine = Routine();  // frees the coroutine frame now
            spareRoutines_.push_back(std::move(e));
        } else {
            routines_[kept++] = std::move(e);
        }
    }
    routines_.resize(kept);
    deadRoutines_ = std::any_of(routines_.begin(), routines_.end(), [](auto& e) { return e->dead; });
}

// ---- delayed calls -------------------------------------------------------------------

void World::CallLater(Component& target, std::string_view method, float delay, float repeat) {
    const MethodInfo* m = target.typeInfo().FindMethod(method);
    if (!m || m->takesArgument) {
        Log::Error("delayed call: " + target.typeInfo().name() + " has no method " + std::string(method) +
                   " without arguments");
        return;
    }
    Schedule(Invocation{&target, m, time_.time + std::max(0.0f, delay), repeat, nextCallSeq_++});
}

void World::Schedule(const Invocation& call) {
    ++call.target->pendingCalls_;
    // A call scheduled while due calls run waits for the next frame, even when it is due now
    // (which keeps a zero-delay repeat from looping within one frame); it joins the list
    // when the pass ends.
    if (invokePass_) lateInvocations_.push_back(call);
    else Insert(call);
}

void World::Insert(const Invocation& call) {
    // Sorted from the last call due to the next one: the next call leaves from the back, and
    // a new call finds its place by binary search.
    auto place = std::lower_bound(invocations_.begin(), invocations_.end(), call,
                                  [](const Invocation& a, const Invocation& b) { return a.RunsAfter(b); });
    invocations_.insert(place, call);
}

namespace {
bool Matches(const auto& call, const Component& target, std::string_view method) {
    return call.target == &target && (method.empty() || call.method->name == method);
}
} // namespace

void World::CancelCalls(Component& target, std::string_view method) {
    // Most components have no call pending: destroying them must not scan every call.
    if (target.pendingCalls_ == 0) return;
    auto matches = [&](const Invocation& call) { return Matches(call, target, method); };
    const size_t cancelled = std::erase_if(invocations_, matches) + std::erase_if(lateInvocations_, matches);
    target.pendingCalls_ -= static_cast<int32_t>(cancelled);
}

bool World::IsCallPending(const Component& target, std::string_view method) const {
    if (target.pendingCalls_ == 0) return false;
    auto matches = [&](const Invocation& call) { return Matches(call, target, method); };
    return std::any_of(invocations_.begin(), invocations_.end(), matches) ||
           std::any_of(lateInvocations_.begin(), lateInvocations_.end(), matches);
}

void World::RunDueInvocations() {
    // Due calls run in order of due time, then of scheduling; each may schedule or cancel
    // others, so the next one is taken from the back of the list afresh every time.
    invokePass_ = true;
    while (!invocations_.empty() && invocations_.back().due <= time_.time) {
        const Invocation call = invocations_.back();
        invocations_.pop_back();
        --call.target->pendingCalls_;
        if (call.repeat > 0) {
            // Rescheduled before it runs, so that the call may cancel its own repetition.
            Schedule(Invocation{call.target, call.method, call.due + call.repeat, call.repeat, nextCallSeq_++});
        }
        call.method->call(*call.target, std::any());
    }
    invokePass_ = false;
    for (const Invocation& call : lateInvocations_) Insert(call);
    lateInvocations_.clear();
}

// ---- destruction ---------------------------------------------------------------------

void World::ForgetComponent(Component& c) {
    StopAllRoutines(c);
    for (auto& s : systems_) s->OnComponentDestroyed(c);
}

void World::DestroyComponentNow(Component& c) {
    c.destroyed_ = true;
    DisableComponent(c);
    if (c.created_) c.OnDestroy();
    ForgetComponent(c);
    // Freed below, so nothing may wait for it (the objects' sweep does this in one go).
    CancelCalls(c, {});
    if (c.startQueued_) std::erase(startQueue_, &c);
    PurgeDeadRoutines();
    ForgetDeadReferences([&c](const SceneObject*, const Component* ref) { return ref == &c; });
    SceneObject& o = *c.owner_;
    std::erase_if(o.components_, [&](auto& p) { return p.get() == &c; });
}

void World::ForgetDeadReferences(const std::function<bool(const SceneObject*, const Component*)>& dead) {
    for (auto& o : objects_) {
        if (o->reaped_) continue;
        for (auto& c : o->components_)
            for (const TypeInfo* t = &c->typeInfo(); t; t = t->base())
                for (const FieldInfo& f : t->fields())
                    if (f.forget) f.forget(c.get(), dead);
    }
}

void World::DestroyNow(SceneObject& object) {
    // A callback of an earlier destruction in this pass may have moved the object under a
    // destroyed one.
    if (object.reaped_) return;
    // Switch the subtree off (disabling children first), then destroy bottom-up.
    object.activeSelf_ = false;
    if (object.activeInHierarchy_) DeactivateTree(object);
    std::vector<SceneObject*> order;
    std::vector<Transform*> stack{&object.transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t->owner_);
        for (Transform* ch : t->children_) stack.push_back(ch);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        o->destroyed_ = true;
        o->reaped_ = true;
        reapedObjects_ = true;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            if (c->created_) c->OnDestroy();
            ForgetComponent(*c);
        }
    }
    PurgeDeadRoutines();
    object.transform_.DetachFromParent();
}

void World::FreeReaped() {
    // Destructions queued by the callbacks of a scene unload, starts and delayed calls still
    // pending may name objects freed here; no due call runs between the destruction and
    // this sweep. Without a destruction since the last sweep there is nothing to look for.
    if (!reapedObjects_) return;
    reapedObjects_ = false;
    // Whatever still refers to the objects about to be freed (an object kept across loads
    // naming one of the old scene, a component naming a destroyed object) forgets them: the
    // reaped objects are still allocated while this reads their flag.
    ForgetDeadReferences([](const SceneObject* o, const Component*) { return o->reaped_; });
    std::erase_if(destroyQueue_, [](SceneObject* o) { return o->reaped_; });
    std::erase_if(componentDestroyQueue_, [](Component* c) { return c->owner_->reaped_; });
    std::erase_if(startQueue_, [](Component* c) { return c->owner_->reaped_; });
    auto reapedCall = [](const Invocation& call) { return call.target->owner_->reaped_; };
    std::erase_if(invocations_, reapedCall);
    std::erase_if(lateInvocations_, reapedCall);
    std::erase_if(objects_, [](auto& p) { return p->reaped_; });
}

void World::ProcessDestroyed() {
    // Destruction callbacks may destroy more, so both queues are read to their ends as they
    // grow, components first. Destroyed objects are freed only once both are drained: a
    // queued entry under an object destroyed earlier in the pass still points at live
    // memory, and is skipped.
    size_t nextComponent = 0;
    size_t nextObject = 0;
    for (;;) {
        if (nextComponent < componentDestroyQueue_.size()) {
            Component* c = componentDestroyQueue_[nextComponent++];
            if (!c->owner_->reaped_) DestroyComponentNow(*c);
        } else if (nextObject < destroyQueue_.size()) {
            DestroyNow(*destroyQueue_[nextObject++]);
        } else {
            break;
        }
    }
    componentDestroyQueue_.clear();
    destroyQueue_.clear();
    FreeReaped();
}

void World::UnloadSceneObjects() {
    // Every object not kept across loads belongs to the scene and goes with it, also one
    // that a callback of the unload takes out of its tree (a camera let go of the vehicle it
    // rode) or creates: the roots are gathered again after each round of callbacks until
    // none is left, so nothing of the old scene lives on into the next one.
    auto sceneRoots = [this] {
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_ && !o->keepAcrossLoads_ && !o->reaped_) roots.push_back(o.get());
        return roots;
    };
    unloading_ = true;
    constexpr int kRounds = 16;  ///< callbacks that keep creating objects would never end
    for (int round = 0; round < kRounds; ++round) {
        std::vector<SceneObject*> roots = sceneRoots();
        if (roots.empty()) break;
        // Every root is switched off before any is deleted: a disabling callback may still
        // reach objects under other roots, which must not be freed yet. A root still switched
        // on after a pass is new (taken out of its tree, or created, by a callback).
        for (bool switchedAny = true; switchedAny; roots = sceneRoots()) {
            switchedAny = false;
            for (SceneObject* r : roots) {
                if (!r->activeSelf_) continue;
                switchedAny = true;
                r->activeSelf_ = false;
                if (r->activeInHierarchy_) DeactivateTree(*r);
            }
        }
        for (SceneObject* r : roots) DestroyNow(*r);
        FreeReaped();
    }
    if (!sceneRoots().empty())
        Log::Error("scene unload: callbacks kept creating objects; " + std::to_string(sceneRoots().size()) +
                   " are left in the next scene");
    unloading_ = false;
    CompactLiveList();
}

} // namespace gw
