// The lifecycle order components rely on, checked on small worlds stepped frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
// Shared by the recorders of every world, so the order of its entries is the order in which
// callbacks ran across all objects. Take() hands the entries over and empties the list, so an
// expectation on Take() covers only what happened since the one before.
std::vector<std::string> g_events;
}

/// Records every callback as "<object>.<callback>".
class Recorder : public Component {
    GW_COMPONENT(Recorder)
public:
    // Raised by Ticker() and Add(), which leave no entry in the log; tests read it directly.
    int counter = 0;
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnStart() override { Log("start"); }
    void OnPhysicsStep() override { Log("step"); }
    void OnUpdate() override { Log("update"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
    void Ping() { Log("ping"); }
    void Add(int n) { counter += n; }
    // Counts before it waits, so the counter rises once when the routine is started and once more
    // at each resume. The loop has no end of its own: the routine lasts until something outside
    // stops it.
    Routine Ticker() {
        for (;;) {
            ++counter;
            co_await NextFrame{};
        }
    }
    Routine WaitThenMark(float seconds) {
        co_await WaitSeconds{seconds};
        Log("waited");
    }

private:
    // Uses only the object's name, so two recorders on one object write identical entries.
    void Log(const char* what) { g_events.push_back(sceneObject().name() + "." + what); }
};

// CallLater, CallRepeating, CancelCalls and SendByName take these names as strings. Changing one
// here breaks the tests at run time, not at compile time.
GW_REGISTER(Recorder) {
    type.Field("counter", &Recorder::counter);
    type.Method("Ping", &Recorder::Ping);
    type.Method("Add", &Recorder::Add);
}

/// Holds references of every kind a scene file can set.
class Holder : public Component {
    GW_COMPONENT(Holder)
public:
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    Recorder* component = nullptr;
    // The test expects a gone object to leave a null in its slot, so the list keeps its length and
    // the order of the others.
    std::vector<SceneObject*> objects;
};

GW_REGISTER(Holder) {
    type.Field("object", &Holder::object)
        .Field("transform", &Holder::transform)
        .Field("component", &Holder::component)
        .Field("objects", &Holder::objects);
}

/// At a scene unload, takes its object out of its tree (as a camera lets go of the vehicle
/// it rode) or creates a new object.
class Leaver : public Component {
    GW_COMPONENT(Leaver)
public:
    bool creates = false;
    void OnDisable() override {
        // OnDisable also runs when an object is merely switched off or destroyed; the check limits
        // the meddling to a scene unload.
        if (!world().unloadingScene()) return;
        if (creates) world().CreateObject("CreatedAtUnload");
        else transform().SetParent(nullptr);
    }
};

GW_REGISTER(Leaver) {}

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The log is a global and outlives each test's world, so entries left by an earlier test would
    // otherwise show up in the first Take().
    void SetUp() override { g_events.clear(); }
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
    World world;
    // Shorter than the 0.02 s physics step, so a single frame of dt may run no physics step at
    // all. Tests that expect a "step" entry from one frame pass 0.02f instead.
    const float dt = 1.0f / 60.0f;
};

using Events = std::vector<std::string>;

TEST_F(Lifecycle, CreatedAtFirstActivationParentBeforeChildren) {
    // Created switched off, so components can be added to the whole tree before any callback runs.
    SceneObject& parent = world.CreateObject("P", nullptr, false);
    SceneObject& child = world.CreateObject("C", &parent.transform());
    // The child gets its recorder first, so the parent-first order expected below must come from
    // the hierarchy and not from the order of adding.
    child.AddComponent<Recorder>();
    parent.AddComponent<Recorder>();
    EXPECT_TRUE(Take().empty()) << "nothing runs while the parent is off";
    parent.SetActive(true);
    // Each object finishes both create and enable before its child's turn comes; the two callbacks
    // are not run as separate passes over the tree.
    EXPECT_EQ(Take(), (Events{"P.create", "P.enable", "C.create", "C.enable"}));
    // Switching off disables children first; switching on again does not create again.
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Events{"C.disable", "P.disable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Events{"P.enable", "C.enable"}));
}

TEST_F(Lifecycle, FirstStartedOnceBeforeTheFirstFrameCallback) {
    SceneObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>();
    // Drops the create and enable entries: on an object that is already active they run without
    // waiting for a frame, while start waits for the first one.
    Take();
    world.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(Take(), (Events{"A.start", "A.step", "A.update"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Events{"A.step", "A.update"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabledNorStarted) {
    SceneObject& o = world.CreateObject("A", nullptr, false);
    auto& r = o.AddComponent<Recorder>();
    // Switched off before the object is first activated, so activation has to tell the component's
    // own switch from the object's.
    r.setEnabled(false);
    o.SetActive(true);
    world.Step(dt);
    EXPECT_EQ(Take(), (Events{"A.create"}));
    r.setEnabled(true);
    r.setEnabled(true);  // enabling twice does nothing more
    // The earlier frame left about 0.0167 s in the accumulator. With 0.02 s more it holds 0.0367
    // s, enough for one physics step but not for two.
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Events{"A.enable", "A.start", "A.step", "A.update"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulatorAndTheCap) {
    SceneObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>();
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);
        // The count covers one frame only, so it is summed. The first frame brings 0.0167 s and
        // runs no step; the second makes it 0.0333 s, runs one step and carries 0.0133 s over.
        steps += world.physicsStepsLastFrame();
    }
    EXPECT_EQ(steps, 50) << "one second of 1/60 s frames is 50 steps of 0.02 s";
    world.Step(5.0f);  // a very slow frame is capped to a third of a second
    // A third of a second holds 16 whole steps of 0.02 s (16.67). Without the cap, 5 s would ask
    // for 250.
    EXPECT_EQ(world.physicsStepsLastFrame(), 16);
    EXPECT_NEAR(world.time().deltaTime, 1.0f / 3.0f, 1e-6f);
}

TEST_F(Lifecycle, TimeScaleZeroFreezesStepsRoutinesAndDelayedCalls) {
    SceneObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // One frame at normal speed comes before the freeze; together with the 120 frozen ones it
    // makes the 121 frames of unscaled time checked below.
    world.Step(dt);
    r.StartRoutine(r.WaitThenMark(0.5f));
    r.CallLater("Ping", 0.5f);
    Take();
    world.time().timeScale = 0;
    for (int i = 0; i < 120; ++i) world.Step(dt);
    // Only steps, the routine and the delayed call are counted, so the test makes no claim about
    // updates at time scale zero.
    Events frozen = Take();
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A.step"), 0);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A.waited"), 0);
    EXPECT_EQ(std::count(frozen.begin(), frozen.end(), "A.ping"), 0);
    EXPECT_NEAR(world.time().unscaledTime, 121 * dt, 1e-4) << "unscaled time keeps running";
    world.time().timeScale = 1;
    // 31 frames are 0.517 s. Thirty would be 0.5 s, right at the due time, where rounding could
    // decide the result.
    for (int i = 0; i < 31; ++i) world.Step(dt);
    Events resumed = Take();
    EXPECT_EQ(std::count(resumed.begin(), resumed.end(), "A.waited"), 1);
    EXPECT_EQ(std::count(resumed.begin(), resumed.end(), "A.ping"), 1);
}

TEST_F(Lifecycle, SwitchingOffStopsRoutinesButDelayedCallsKeepTheirSchedule) {
    SceneObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    r.StartRoutine(r.Ticker());
    EXPECT_EQ(r.counter, 1) << "a routine runs at once up to its first wait";
    r.CallLater("Ping", 0.1f);
    world.Step(dt);
    // One count from starting the routine and one from its resume in the first frame.
    EXPECT_EQ(r.counter, 2);
    o.SetActive(false);
    // Checked without a frame in between: the routine is gone as soon as the object is switched
    // off.
    EXPECT_EQ(world.routineCount(r), 0);
    Take();
    // The call was due 0.1 s after it was scheduled. One frame had passed before the switch-off
    // and these ten bring the total to 0.183 s, so it falls due while the object is off.
    for (int i = 0; i < 10; ++i) world.Step(dt);
    EXPECT_EQ(r.counter, 2);
    EXPECT_EQ(Take(), (Events{"A.ping"})) << "the delayed call still fires on the switched-off object";
    o.SetActive(true);
    world.Step(dt);
    EXPECT_EQ(r.counter, 2) << "stopped routines do not come back";
}

TEST_F(Lifecycle, DestroyingCancelsDelayedCallsAtTheEndOfTheFrame) {
    SceneObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    r.CallLater("Ping", 0.05f);
    world.Destroy(o);
    // The object can't be found any more once Destroy() returns, even before the next frame.
    EXPECT_EQ(world.Find("A"), nullptr);
    world.Step(dt);
    // No start or update entry: the object was destroyed before its first frame.
    EXPECT_EQ(Take(), (Events{"A.create", "A.enable", "A.disable", "A.destroy"}));
    // Ten frames are 0.167 s, well past the 0.05 s at which the call would have fired.
    world.RunFrames(10, dt);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(world.objects().empty());
}

TEST_F(Lifecycle, CancelCallsAndRepeatingCalls) {
    SceneObject& o = world.CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // The first delay and the interval are separate arguments. The repeat and the single call
    // share one name, and cancelling or asking by that name covers both kinds.
    r.CallRepeating("Ping", 0.1f, 0.1f);
    r.CallLater("Ping", 0.25f);
    EXPECT_TRUE(r.IsCallPending("Ping"));
    Take();
    world.RunFrames(33, dt);  // 0.55 s: repeats at 0.1 .. 0.5 plus the single call
    // Five repeats and the single call at 0.25 s. Ending at 0.55 s lies midway between the fifth
    // repeat and a sixth at 0.6 s, so rounding can't change the count.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "A.ping"), 6);
    r.CancelCalls("Ping");
    // Without a name the question is about calls of any name on this component.
    EXPECT_FALSE(r.IsCallPending());
    Take();
    // Half a second more, in which five further repeats would have fired.
    world.RunFrames(30, dt);
    EXPECT_TRUE(std::none_of(g_events.begin(), g_events.end(), [](auto& e) { return e == "A.ping"; }));
}

TEST_F(Lifecycle, DueCallsRunByDueTimeThenSchedulingOrder) {
    Recorder* r[4];
    for (int i = 0; i < 4; ++i) r[i] = &world.CreateObject(std::string(1, char('A' + i))).AddComponent<Recorder>();
    // C and B are due at the same time and C is scheduled first, so C must run before B although
    // B's object is older. The other two are scheduled out of due order as well.
    r[2]->CallLater("Ping", 0.03f);
    r[0]->CallLater("Ping", 0.01f);
    r[1]->CallLater("Ping", 0.03f);
    r[3]->CallLater("Ping", 0.0f);
    // One frame passes all four due times, so the order must come from sorting within the frame
    // and not from the frames themselves.
    world.Step(0.05f);
    Events pings = Take();
    std::erase_if(pings, [](const std::string& e) { return !e.ends_with(".ping"); });
    EXPECT_EQ(pings, (Events{"D.ping", "A.ping", "C.ping", "B.ping"}));
}

/// Schedules itself again from its own delayed call, and repeats faster than frames come.
class Rescheduler : public Component {
    GW_COMPONENT(Rescheduler)
public:
    int agains = 0;
    int ticks = 0;
    void Again() {
        ++agains;
        // Already due when it is scheduled. If the running pass picked it up, the pass would never
        // end.
        CallLater("Again", 0);
    }
    void Tick() { ++ticks; }
};

GW_REGISTER(Rescheduler) {
    type.Method("Again", &Rescheduler::Again);
    type.Method("Tick", &Rescheduler::Tick);
}

TEST_F(Lifecycle, CallsScheduledWhileDueCallsRunWaitForTheNextFrame) {
    auto& r = world.CreateObject("A").AddComponent<Rescheduler>();
    r.CallLater("Again", 0);
    // About 16 intervals fit in one frame of 0.0167 s, yet the test expects a single tick: missed
    // repeats are not made up for.
    r.CallRepeating("Tick", 0, 0.001f);
    for (int frame = 1; frame <= 3; ++frame) {
        world.Step(dt);
        EXPECT_EQ(r.agains, frame) << "a zero-delay call from a delayed call runs once per frame";
        EXPECT_EQ(r.ticks, frame) << "a repeat shorter than the frame runs once per frame";
    }
    // Cancelling one name leaves the other alone, and "Again" is still pending because each run
    // schedules the next.
    r.CancelCalls("Tick");
    EXPECT_TRUE(r.IsCallPending("Again"));
    EXPECT_FALSE(r.IsCallPending("Tick"));
}

TEST_F(Lifecycle, MessagesByNameReachEveryComponentOfAnActiveObject) {
    SceneObject& o = world.CreateObject("A");
    auto& r1 = o.AddComponent<Recorder>();
    auto& r2 = o.AddComponent<Recorder>();
    // The result is the number of components that took the message, not a plain yes or no.
    EXPECT_EQ(o.SendByName("Add", 3), 2);
    EXPECT_EQ(r1.counter, 3);
    EXPECT_EQ(r2.counter, 3);
    EXPECT_EQ(o.SendByName("Add", 2.0f), 2) << "numbers convert to the parameter type";
    EXPECT_EQ(o.SendByName("Add", std::string("x")), 0) << "a wrong argument type is refused";
    EXPECT_EQ(o.SendByName("NoSuchMethod"), 0);
    o.SetActive(false);
    EXPECT_EQ(o.SendByName("Add", 1), 0);
    // 3 from the first message and 2 from the converted one; the refused message and the one sent
    // to the inactive object added nothing.
    EXPECT_EQ(r1.counter, 5);
}

/// Switches another object off from its creation callback and destroys itself while frames run.
class Meddler : public Component {
    GW_COMPONENT(Meddler)
public:
    SceneObject* victim = nullptr;
    void OnCreate() override {
        if (victim) victim->SetActive(false);
    }
    // Destroys another object, adds a new one and destroys itself in one callback, so the set of
    // objects changes in all these ways while a frame is running.
    void OnUpdate() override {
        if (victim) world().Destroy(*victim);
        world().CreateObject("Spawned").AddComponent<Recorder>();
        world().Destroy(sceneObject());
    }
};
GW_REGISTER(Meddler) {}

TEST(SceneReferences, NothingOfAGoneObjectOrSceneIsLeftToReach) {
    // A kept object's references into an unloaded scene, references to a destroyed object or
    // component, and objects that unload callbacks take out of the scene or create: after
    // the frame nothing may point at freed memory, and nothing of the scene may live on.
    enum Case { KeptRefs, ObjectDestroyed, ComponentDestroyed, LeftItsTree, CreatedAtUnload };
    for (Case c : {KeptRefs, ObjectDestroyed, ComponentDestroyed, LeftItsTree, CreatedAtUnload}) {
        SCOPED_TRACE(c);
        World world;
        SceneObject& kept = world.CreateObject("Kept");
        // Marks the one object that must outlive UnloadSceneObjects(), so its fields are the ones
        // that could keep pointing into the scene.
        world.KeepAcrossLoads(kept);
        Holder& holder = kept.AddComponent<Holder>();
        SceneObject& scene = world.CreateObject("Scene");
        SceneObject& target = world.CreateObject("Target", &scene.transform());
        Recorder& recorder = target.AddComponent<Recorder>();
        SceneObject& other = world.CreateObject("Other", &scene.transform());
        SceneObject& rider = world.CreateObject("Camera", &target.transform());
        // Stores the result of the comparison: only the last case creates an object at unload; in
        // the others the leaver detaches itself.
        rider.AddComponent<Leaver>().creates = c == CreatedAtUnload;
        holder.object = &target;
        holder.transform = &target.transform();
        holder.component = &recorder;
        // The target comes second, so when it alone is destroyed only the second slot may turn
        // null.
        holder.objects = {&other, &target};
        world.Step(1.0f / 60);
        switch (c) {
        case ObjectDestroyed: world.Destroy(target); break;
        case ComponentDestroyed: world.Destroy(recorder); break;
        default: world.UnloadSceneObjects(); break;
        }
        // Removal takes effect by the end of a frame, so a frame must run before the references
        // are checked.
        world.Step(1.0f / 60);
        const bool targetGone = c != ComponentDestroyed;
        EXPECT_EQ(holder.object, targetGone ? nullptr : &target);
        // The target is dereferenced only when it is still alive; calling transform() on it in the
        // other cases would touch freed memory.
        EXPECT_EQ(holder.transform, targetGone ? nullptr : &target.transform());
        EXPECT_EQ(holder.component, nullptr);
        const bool sceneGone = c == KeptRefs || c == LeftItsTree || c == CreatedAtUnload;
        using Objects = std::vector<SceneObject*>;
        const Objects listed = sceneGone ? Objects{nullptr, nullptr} : targetGone ? Objects{&other, nullptr} : Objects{&other, &target};
        EXPECT_EQ(holder.objects, listed);
        if (sceneGone) {
            // ASSERT stops here on a wrong count, because the next line indexes the list.
            ASSERT_EQ(world.objects().size(), 1u) << "only the kept object is left";
            EXPECT_EQ(world.objects()[0].get(), &kept);
        }
    }
}

TEST_F(Lifecycle, HierarchyChangesDuringCallbacksAreSafe) {
    SceneObject& root = world.CreateObject("Root", nullptr, false);
    // Created before B, so its turn comes first on activation and its OnCreate can switch B off in
    // time.
    SceneObject& a = world.CreateObject("M", &root.transform());
    SceneObject& b = world.CreateObject("B", &root.transform());
    b.AddComponent<Recorder>();
    a.AddComponent<Meddler>().victim = &b;
    root.SetActive(true);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_TRUE(Take().empty()) << "B was switched off before its turn came";
    b.SetActive(true);
    // In the first frame M's update destroys B and M itself and adds "Spawned"; the second shows
    // that frames go on running afterwards.
    world.Step(dt);
    world.Step(dt);
    EXPECT_EQ(world.Find("M"), nullptr);
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_NE(world.Find("Spawned"), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsOrDropsTheWorldPose) {
    SceneObject& p = world.CreateObject("P");
    p.transform().setPosition({10, 0, 0});
    p.transform().setRotation(Quaternion::Euler(0, 90, 0));
    SceneObject& c = world.CreateObject("C");
    c.transform().setPosition({10, 0, 5});
    c.transform().SetParent(&p.transform(), true);
    EXPECT_TRUE(c.transform().position() == Vector3(10, 0, 5));
    // P's 90 degree turn points its local +Z along world +X and its local +X along world -Z. The
    // world offset (0, 0, 5) therefore reads (-5, 0, 0) in P's space.
    EXPECT_TRUE(c.transform().localPosition() == Vector3(-5, 0, 0));
    SceneObject& d = world.CreateObject("D");
    d.transform().setLocalPosition({0, 0, 1});
    d.transform().SetParent(&p.transform(), false);
    // With false the local pose is kept instead: local (0, 0, 1) is one unit along world +X, so 10
    // + 1 = 11.
    EXPECT_TRUE(d.transform().position() == Vector3(11, 0, 0));
    EXPECT_EQ(p.transform().GetChild(1), &d.transform());
    // Children are numbered from 0 in the order they were attached; an index past the last gives
    // null.
    EXPECT_EQ(p.transform().GetChild(2), nullptr);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentSwitchesTheObjectOff) {
    SceneObject& off = world.CreateObject("Off", nullptr, false);
    SceneObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>();
    Take();
    o.transform().SetParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    // No frame has run: SetParent() itself calls OnDisable.
    EXPECT_EQ(Take(), (Events{"A.disable"}));
}

TEST_F(Lifecycle, FindSkipsInactiveObjects) {
    // The inactive object is the older of the two, so a search that ignored the active state would
    // meet it first.
    SceneObject& a = world.CreateObject("Same", nullptr, false);
    SceneObject& b = world.CreateObject("Same");
    b.AddComponent<Recorder>();
    EXPECT_EQ(world.Find("Same"), &b);
    EXPECT_EQ(world.FindComponent<Recorder>(), b.GetComponent<Recorder>());
    b.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(world.Find("Same"), &a);
    // B's recorder is now off and the active object has none.
    EXPECT_EQ(world.FindComponent<Recorder>(), nullptr);
}

} // namespace
} // namespace gw
