// Timed routines on the game clock: waits, nesting, and stopping from inside.
#include <gtest/gtest.h>

#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

// Runs coroutines on a component and proves when each one resumed by the words it pushes into a
// log. Each routine writes a word before and after a wait, so the order of the log is the order in
// which control moved. The tests start a routine, which runs it at once up to its first wait, then
// advance the world's clock by frames and compare the log and the count of routines still alive.
class RoutineHost : public Component {
    GW_COMPONENT(RoutineHost)
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Inner() {
        log.push_back("inner-start");
        co_await WaitSeconds{0.1f};
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-after-inner");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
        co_await WaitRealSeconds{0.05f};
        log.push_back("real");
    }
    Routine StopsItself() {
        log.push_back("a");
        co_await NextFrame{};
        StopAllRoutines();
        log.push_back("b");  // the rest of this step still runs; nothing after the next wait
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Immediate() {
        log.push_back("done-at-once");
        co_return;
    }
};
GW_REGISTER(RoutineHost) {}

namespace {

TEST(Routines, NestedWaitsAndConditions) {
    World world;
    auto& h = world.CreateObject("H").AddComponent<RoutineHost>();
    h.StartRoutine(h.Outer());
    EXPECT_EQ(h.log, (std::vector<std::string>{"outer-start", "inner-start"}));
    world.RunFrames(5, 1.0f / 60);  // 0.083 s: still inside
    EXPECT_EQ(h.log.size(), 2u);
    // Seven frames make 0.117 s, past the 0.1 s wait. Inner ends and Outer runs on to its
    // WaitUntil within the same frame.
    world.RunFrames(2, 1.0f / 60);
    EXPECT_EQ(h.log.back(), "outer-after-inner") << "the parent continues in the frame the child ends";
    world.RunFrames(3, 1.0f / 60);
    EXPECT_EQ(h.log.back(), "outer-after-inner");
    h.flag = true;
    world.Step(1.0f / 60);
    EXPECT_EQ(h.log.back(), "flag");
    world.time().timeScale = 0;  // real-time waits ignore the time scale
    // Four frames are 0.067 s of unscaled time, enough for the 0.05 s wait although scaled time
    // stands still.
    world.RunFrames(4, 1.0f / 60);
    EXPECT_EQ(h.log.back(), "real");
    EXPECT_EQ(world.routineCount(h), 0);
}

TEST(Routines, StoppingFromInsideAndFinishingAtOnce) {
    World world;
    auto& h = world.CreateObject("H").AddComponent<RoutineHost>();
    h.StartRoutine(h.StopsItself());
    h.StartRoutine(h.Immediate());
    EXPECT_EQ(world.routineCount(h), 1) << "a routine without a wait is done when started";
    world.RunFrames(3, 1.0f / 60);
    EXPECT_EQ(h.log, (std::vector<std::string>{"a", "done-at-once", "b"}));
    EXPECT_EQ(world.routineCount(h), 0);
}

TEST(Routines, RefusedOnAnInactiveObject) {
    World world;
    SceneObject& o = world.CreateObject("H");
    auto& h = o.AddComponent<RoutineHost>();
    o.SetActive(false);
    // The argument is evaluated before the start is refused, so the empty log also shows that
    // making a routine does not run its body.
    EXPECT_EQ(h.StartRoutine(h.Immediate()), 0u);
    EXPECT_TRUE(h.log.empty());
}

} // namespace
} // namespace gw
