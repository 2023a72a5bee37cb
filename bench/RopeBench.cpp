// One frame of one physics step of a crane truck with a 500 kg load on its hook, with the
// hook hanging from a hoist rope of 30 links and, for comparison, the same scene without
// the rope (the hook and load standing on the ground). "idle": the load hangs still;
// "working": the boom slews at 10 degrees per second while the reel pays out and reels in.
// Reports the time per step, the rope's links and the heap allocations per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "app/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

// Bullet allocates through its own hook; route it through the counted operator new.
void* BulletAlloc(size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }

constexpr float kStep = 0.02f;       ///< seconds
constexpr float kTipHeight = 14;     ///< metres, the boom tip above the ground
constexpr float kHookTop = 2.5f;     ///< metres: 30 links of 0.4 m below the tip
constexpr float kBoomReach = 6;      ///< metres from the slewing axis to the tip
constexpr float kSlewRate = 10;      ///< degrees per second while working

class CraneScene {
public:
    CraneScene(bool withRope, bool working) : working_(working) {
        Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        BuildTruck();
        tip_ = &world_.CreateObject("BoomTip");
        tip_->transform().setPosition({0, kTipHeight, kBoomReach});
        SceneObject& hook = Box("HookBlock", {0, withRope ? kHookTop - 0.25f : 1.75f, kBoomReach}, {0.45f, 0.5f, 0.3f});
        auto& rb = hook.AddComponent<RigidBody>();
        rb.mass = 560;
        rb.drag = 0.5f;
        rb.angularDrag = 2;
        SceneObject& load = Box("Load", {}, {1, 1, 1}, &hook.transform());
        load.transform().setLocalPosition({0, -0.75f, 0});
        SceneObject& top = world_.CreateObject("HookTop", &hook.transform());
        top.transform().setLocalPosition({0, 0.25f, 0});
        if (withRope) BuildRope(top.transform());
    }

    void Step() {
        ++step_;
        if (working_) {
            float angle = static_cast<float>(step_) * kStep * kSlewRate * 3.14159265f / 180;
            tip_->transform().setPosition({kBoomReach * std::sin(angle), kTipHeight, kBoomReach * std::cos(angle)});
            if (rope_) rope_->reelVelocity = (step_ / 100) % 2 ? -1.0f : 1.0f;
        }
        world_.Step(kStep);
    }

    int links() const { return rope_ ? rope_->linkCount() : 0; }

private:
    SceneObject& Box(const char* name, Vector3 p, Vector3 size, Transform* parent = nullptr) {
        SceneObject& o = world_.CreateObject(name, parent);
        o.transform().setPosition(p);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    void BuildTruck() {
        // A parked truck with its brakes on; the outriggers and boom add nothing to the
        // simulation beyond their colliders.
        SceneObject& truck = Box("CraneTruck", {0, 1.2f, 0}, {2.4f, 1, 8});
        auto& rb = truck.AddComponent<RigidBody>();
        rb.mass = 6000;
        for (Vector3 c : {Vector3{-1.1f, -0.4f, 2.8f}, {1.1f, -0.4f, 2.8f}, {-1.1f, -0.4f, -2.8f}, {1.1f, -0.4f, -2.8f}}) {
            SceneObject& w = world_.CreateObject("Wheel", &truck.transform());
            w.transform().setLocalPosition(c);
            auto& wheel = w.AddComponent<WheelCollider>();
            wheel.radius = 0.5f;
            wheel.spring = 150000;
            wheel.damper = 15000;
            wheel.brakeTorque = 20000;
        }
    }

    void BuildRope(Transform& hookTop) {
        SceneObject& o = world_.CreateObject("Hoist", nullptr, false);
        rope_ = &o.AddComponent<Rope>();
        rope_->startPoint = &hookTop;
        rope_->endPoint = &tip_->transform();
        rope_->resizable = true;
        rope_->minLinkCount = 3;
        rope_->maxLinkCount = 40;
        rope_->velocityDamping = 9;
        o.SetActive(true);
        rope_->linkBody(rope_->linkCount() - 1).setKinematic(true);
    }

    World world_;
    SceneObject* tip_ = nullptr;
    Rope* rope_ = nullptr;
    bool working_;
    long step_ = 0;
};

void BM_CraneStep(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    bool withRope = state.range(0) != 0;
    bool working = state.range(1) != 0;
    CraneScene scene(withRope, working);
    // Warm-up: the load settles (or the working cycle has run through its link changes once).
    for (int i = 0; i < 500; ++i) scene.Step();
    uint64_t allocationsBefore = AllocationCounter::count();
    for (auto _ : state) scene.Step();
    double steps = static_cast<double>(state.iterations());
    state.counters["links"] = scene.links();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCounter::count() - allocationsBefore) / steps;
    state.SetLabel(std::string(withRope ? "rope of 30 links" : "no rope") + (working ? ", working" : ", idle"));
}

BENCHMARK(BM_CraneStep)
    ->ArgNames({"rope", "working"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
