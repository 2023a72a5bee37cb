#pragma once
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Time.h"
#include "platform/scene/WorldSystem.h"

namespace gw {

struct MethodInfo;
class Preferences;
class Resources;
class SceneManager;
class Strings;

/// Where a World finds its content and keeps its data.
struct WorldConfig {
    std::filesystem::path contentDir;  ///< scenes/, templates/, resources/, build.json
    std::filesystem::path dataDir;     ///< persistent data: preferences, save files
    int screenWidth = 1920;            ///< pixels
    int screenHeight = 1080;           ///< pixels
    std::string language;              ///< of the player's texts; empty: the system locale's
};

/// One running game: its objects, clocks, input, systems, scenes and the frame loop.
///
/// Frame order: (input already fed); fixed physics steps from the accumulated scaled time (each runs the
/// per-physics-step callbacks, then the systems' physics step); per-frame callbacks; routines;
/// due delayed calls; systems' frame end; then destruction and scene loads requested during
/// the frame; last, the input state is aged for the next frame.
class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return *scenes_; }
    Preferences& prefs() { return *prefs_; }
    /// Configuration assets under content/resources/.
    const Resources& resources() const { return *resources_; }
    const Strings& strings() const { return *strings_; }
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    void SetScreenSize(int width, int height);

    // Objects.
    /// A new object at the scene root (or under parent), switched on unless active is false.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
    /// Destroys at the end of the frame, with the object's children.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// First active object with that name, or nullptr.
    SceneObject* Find(std::string_view name) const;
    /// First enabled component of type T on an active object.
    template <class T> T* FindComponent() const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    /// Kept when another scene is loaded (applies to the object's root).
    void KeepAcrossLoads(SceneObject& object);

    /// Where an object appears on screen (the centre of its collider seen through the camera
    /// that draws its layer); installed by the camera system, used by input scripts.
    std::function<std::optional<Vector2>(SceneObject&)> screenPointOf;
    /// Called for each watched transform (Transform::Watch) whose pose or layer is about to
    /// change; installed by the camera system, whose resting renderers depend on them.
    std::function<void(Transform&)> watchedTransformChanged;

    // The frame loop.
    /// Runs one frame of frameSeconds real time.
    void Step(float frameSeconds);
    void RunFrames(int frames, float frameSeconds);
    /// Physics steps run in the last Step() (for benchmarks).
    /// Tells every system that a scene has loaded (SceneManager, before its handlers).
    void SceneLoaded();
    int physicsStepsLastFrame() const { return stepsLastFrame_; }
    /// Called after every physicsStepTimerStride-th physics step with the CPU seconds it took
    /// (benchmarks); empty: off. Each reading of the thread's CPU clock is a system call, so
    /// a frame benchmark samples one step in several rather than add two calls to each.
    std::function<void(double cpuSeconds)> physicsStepTimer;
    int physicsStepTimerStride = 1;

    // Routines and delayed calls (Component's methods forward here).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopAllRoutines(Component& owner);
    int routineCount(const Component& owner) const;
    void CallLater(Component& target, std::string_view method, float delay, float repeat);
    void CancelCalls(Component& target, std::string_view method);
    bool IsCallPending(const Component& target, std::string_view method) const;

    // Systems.
    /// The system of type S, created on first use.
    template <class S> S& system();
    template <class S> S* findSystem() const;

    // Application.
    void RequestQuit() { quitRequested_ = true; }
    /// Opens a web page in the system browser; without one (headless, or the desktop
    /// refusing) logs one line. Returns whether a browser took it.
    bool OpenURL(const std::string& url);
    /// The system browser, installed by the desktop front end.
    std::function<bool(const std::string& url)> urlOpener;
    bool quitRequested() const { return quitRequested_; }
    /// The app goes to the background or quits: the suspend handlers run (a game component
    /// saves what it keeps in its own files), then pending preference writes are saved.
    void OnSuspend();
    int AddSuspendHandler(std::function<void()> handler);
    void RemoveSuspendHandler(int id);

    /// Destroys every object not kept across loads (used by scene loading), with disabling
    /// callbacks first.
    void UnloadSceneObjects();
    /// True while UnloadSceneObjects() runs the disabling callbacks: a component can tell
    /// the scene ending from an ordinary switch-off.
    bool unloadingScene() const { return unloading_; }

private:
    friend class SceneObject;
    friend class Component;
    struct RoutineEntry;
    struct Invocation;

    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void CreateComponent(Component& c);
    void OnComponentAdded(Component& c);
    void RunPendingStarts();
    static bool Dispatchable(const Component* c);
    void DispatchPhysicsStep();
    void DispatchFrame();
    void ResumeRoutines();
    void Schedule(const Invocation& call);
    void Insert(const Invocation& call);
    void RunDueInvocations();
    void PurgeDeadRoutines();
    void MarkDead(RoutineEntry& e);
    void CompactLiveList();
    void ProcessDestroyed();
    /// Empties every reference field (TypeInfo) of the live components that names what `dead`
    /// says is going: no component keeps a pointer to a freed object or component.
    void ForgetDeadReferences(const std::function<bool(const SceneObject*, const Component*)>& dead);
    /// Destroys the object's subtree; its memory is freed by FreeReaped().
    void DestroyNow(SceneObject& object);
    void FreeReaped();
    void DestroyComponentNow(Component& c);
    void ForgetComponent(Component& c);

    WorldConfig config_;
    Time time_;
    Input input_;
    RoutineClock clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Strings> strings_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    /// Enabled components of active objects, in enable order, that take the per-physics-step
    /// and the per-frame callback; removal leaves a hole, compacted at the end of the frame.
    struct DispatchList {
        std::vector<Component*> items;
        bool holes = false;
    };
    DispatchList stepList_;
    DispatchList frameList_;
    static void AddTo(DispatchList& list, Component& c, int32_t& slot);
    static void RemoveFrom(DispatchList& list, int32_t& slot);
    static void Compact(DispatchList& list, int32_t Component::*slot);
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
    /// Delayed calls, the next one to run at the back; lateInvocations_ holds the calls
    /// scheduled while due calls run, until the pass ends.
    std::vector<Invocation> invocations_;
    std::vector<Invocation> lateInvocations_;
    static constexpr size_t kReservedCalls = 256;
    static constexpr size_t kReservedRoutines = 128;
    static constexpr size_t kSpareRoutines = 32;
    /// Refills the spare routine entries and coroutine frames kept for play.
    void MakeSpareRoutines();
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    /// findSystem's answers by the type's slot (SystemSlot), null while not yet found: game
    /// code asks for a system many times a step, and each search casts every system.
    static constexpr size_t kSystemSlots = 64;
    mutable std::vector<void*> systemCache_ = std::vector<void*>(kSystemSlots, nullptr);
    bool systemsGoing_ = false;  ///< the systems are being destroyed: answers are not kept
    /// A number of its own for each system type asked for (program-wide, from one counter).
    static size_t NextSystemSlot();
    template <class S> static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    double accumulator_ = 0;
    uint64_t nextRoutineId_ = 1;
    uint64_t nextCallSeq_ = 1;
    int stepsLastFrame_ = 0;
    uint64_t timedStepCount_ = 0;  ///< physics steps run while a step timer was set
    bool routinePass_ = false;
    bool invokePass_ = false;
    bool deadRoutines_ = false;  ///< some entry waits to be swept
    bool reapedObjects_ = false;  ///< some object waits to be freed by FreeReaped
    bool quitRequested_ = false;
    std::map<int, std::function<void()>> suspendHandlers_;
    int nextSuspendHandler_ = 1;
    bool unloading_ = false;
};

template <class T> T* World::FindComponent() const {
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && (includeInactive || c->enabled()))
                out.push_back(t);
    }
    return out;
}

template <class S> S* World::findSystem() const {
    const size_t slot = SystemSlot<S>();
    if (slot < kSystemSlots && systemCache_[slot]) return static_cast<S*>(systemCache_[slot]);
    for (auto& s : systems_)
        if (auto* typed = dynamic_cast<S*>(s.get())) {
            // Systems stay until the world goes, so the answer holds for its lifetime.
            if (slot < kSystemSlots && !systemsGoing_) systemCache_[slot] = typed;
            return typed;
        }
    return nullptr;
}

template <class S> S& World::system() {
    if (S* s = findSystem<S>()) return *s;
    systems_.push_back(std::make_unique<S>(*this));
    return static_cast<S&>(*systems_.back());
}

} // namespace gw
