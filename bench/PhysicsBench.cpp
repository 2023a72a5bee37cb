// One physics step of N kinematic bodies moving through N trigger volumes plus one wheeled
// vehicle, at N = 50, 200, 1000 and 5000. Reports the time per step, the time per body and the
// heap allocations per step (which must be zero once the scene has warmed up).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "app/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"

namespace {

// Bullet allocates through its own hook; route it through the counted operator new as well.
void* BulletAlloc(size_t size) { return ::operator new(size); }
void BulletFree(void* p) { ::operator delete(p); }

} // namespace

namespace gw {
namespace {

/// Counts trigger enters and exits, so the benchmark can show events are flowing.
class BenchCounter : public Component {
    GW_COMPONENT(BenchCounter)
public:
    static inline long events = 0;
    void OnTriggerEntered(Collider&) override { ++events; }
    void OnTriggerExited(Collider&) override { ++events; }
};

GW_REGISTER(BenchCounter) {}

constexpr float kSpacing = 8;  ///< metres between trigger volumes
constexpr float kStep = 0.02f; ///< seconds

class BenchScene {
public:
    explicit BenchScene(int n) : physics_(world_.system<PhysicsWorld>()) {
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        float extent = static_cast<float>(side) * kSpacing + 200;
        Box("Ground", {0, -0.5f, 0}, {extent, 1, extent}, false);
        for (int i = 0; i < n; ++i) {
            Vector3 c((i % side) * kSpacing, 2, (i / side) * kSpacing);
            Box("Zone", c, {2, 2, 2}, true).AddComponent<BenchCounter>();
            SceneObject& mover = Box("Mover", c, {0.5f, 0.5f, 0.5f}, false);
            auto& rb = mover.AddComponent<RigidBody>();
            rb.setKinematic(true);
            movers_.push_back(&rb);
            centres_.push_back(c);
        }
        BuildVehicle({-50, 0.75f, -50});
    }

    /// Moves every body along its back-and-forth path through its zone, then steps.
    void Step() {
        ++step_;
        for (size_t i = 0; i < movers_.size(); ++i) {
            float phase = static_cast<float>(step_) * 0.05f + static_cast<float>(i);
            movers_[i]->MovePosition(centres_[i] + Vector3(3 * std::sin(phase), 0, 0));
        }
        for (WheelCollider* w : wheels_) w->motorTorque = 50;
        physics_.PhysicsStep(kStep);
    }

    int bodies() const { return static_cast<int>(movers_.size()) + 1; }

private:
    SceneObject& Box(const char* name, Vector3 p, Vector3 size, bool trigger, Transform* parent = nullptr) {
        SceneObject& o = world_.CreateObject(name, parent);
        o.transform().setPosition(p);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }

    void BuildVehicle(Vector3 at) {
        SceneObject& truck = Box("Truck", at, {1.8f, 0.6f, 4}, false);
        truck.GetComponent<BoxCollider>()->center = {0, 0.3f, 0};
        auto& rb = truck.AddComponent<RigidBody>();
        rb.mass = 400;
        rb.setCenterOfMass({0, -1.4f, 0});
        for (Vector3 c : {Vector3{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}}) {
            SceneObject& w = world_.CreateObject("Wheel", &truck.transform());
            w.transform().setLocalPosition(c);
            auto& wheel = w.AddComponent<WheelCollider>();
            wheel.radius = 0.4f;
            wheel.steerAngle = c.z > 0 ? 20 : 0;  // drives in circles
            wheels_.push_back(&wheel);
        }
    }

    World world_;
    PhysicsWorld& physics_;
    std::vector<RigidBody*> movers_;
    std::vector<Vector3> centres_;
    std::vector<WheelCollider*> wheels_;
    long step_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    BenchScene scene(static_cast<int>(state.range(0)));
    // Warm-up: every body passes in and out of its zone, so all pools and lists have grown.
    long eventsAtStart = BenchCounter::events;
    for (int i = 0; i < 300; ++i) scene.Step();
    const uint64_t allocationsBefore = AllocationCounter::count();
    long eventsBefore = BenchCounter::events;
    for (auto _ : state) scene.Step();
    double steps = static_cast<double>(state.iterations());
    state.counters["bodies"] = scene.bodies();
    state.counters["per_body"] = benchmark::Counter(scene.bodies(), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCounter::count() - allocationsBefore) / steps;
    state.counters["events_per_step"] = static_cast<double>(BenchCounter::events - eventsBefore) / steps;
    // The same fixed steps in the reference: both must count exactly as many events.
    state.counters["warmup_events"] = static_cast<double>(eventsBefore - eventsAtStart);
}

BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
