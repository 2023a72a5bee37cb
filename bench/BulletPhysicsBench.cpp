// The reference for physics_bench: the same workload written directly on Bullet. N kinematic
// bodies move back and forth through N trigger volumes (enters and exits found from the
// manifolds), plus one btRaycastVehicle driving in circles, at N = 50, 200, 1000 and 5000.
// bench/compare.sh runs it against physics_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "bench/BulletScene.h"

namespace gw {
namespace {

constexpr float kSpacing = 8;  ///< metres between trigger volumes
constexpr float kStep = 0.02f; ///< seconds

btTransform At(btVector3 p) { return btTransform(btQuaternion::getIdentity(), p); }

class BulletBenchScene {
public:
    explicit BulletBenchScene(int n) {
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        float extent = static_cast<float>(side) * kSpacing + 200;
        scene_.AddBox({extent, 1, extent}, At({0, -0.5f, 0}), false, false);
        for (int i = 0; i < n; ++i) {
            btVector3 c((i % side) * kSpacing, 2, (i / side) * kSpacing);
            scene_.AddBox({2, 2, 2}, At(c), true, false);
            movers_.push_back(&scene_.AddBody(new btBoxShape({0.25f, 0.25f, 0.25f}), At(c), 0));
            centres_.push_back(c);
        }
        BuildVehicle({-50, 0.75f, -50});
    }

    ~BulletBenchScene() { scene_.world().removeAction(vehicle_.get()); }

    /// Moves every body along its back-and-forth path through its zone, then steps.
    void Step() {
        ++step_;
        for (size_t i = 0; i < movers_.size(); ++i) {
            float phase = static_cast<float>(step_) * 0.05f + static_cast<float>(i);
            BulletScene::Place(*movers_[i], At(centres_[i] + btVector3(3 * std::sin(phase), 0, 0)));
        }
        for (int w = 0; w < vehicle_->getNumWheels(); ++w) vehicle_->applyEngineForce(50 / 0.4f, w);
        scene_.Step(kStep);
        events += static_cast<long>(scene_.events().size());
    }

    int bodies() const { return static_cast<int>(movers_.size()) + 1; }
    long events = 0;

private:
    /// 400 kg, a 1.8 × 0.6 × 4 m box 1.7 m above the centre of mass, four wheels of 0.4 m
    /// hanging 0.3 m at (±0.8, 1.4, ±1.4) from it; the front ones steered 20°.
    void BuildVehicle(btVector3 at) {
        auto* chassis = new btCompoundShape();
        chassis->addChildShape(At({0, 1.7f, 0}), new btBoxShape({0.9f, 0.3f, 2}));
        chassisShape_.reset(chassis->getChildShape(0));
        btRigidBody& body = scene_.AddBody(chassis, At(at - btVector3(0, 1.4f, 0)), 400);
        body.setActivationState(DISABLE_DEACTIVATION);
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&scene_.world());
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, &body, raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (btVector3 c : {btVector3{-0.8f, 1.4f, 1.4f}, {0.8f, 1.4f, 1.4f}, {-0.8f, 1.4f, -1.4f}, {0.8f, 1.4f, -1.4f}}) {
            btWheelInfo& w = vehicle_->addWheel(c, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning_, c.z() > 0);
            w.m_suspensionStiffness = 35000.0f / 100;  // per kilogram of the quarter load
            w.m_wheelsDampingRelaxation = w.m_wheelsDampingCompression = 4500.0f / 100 / 10;
            if (c.z() > 0) vehicle_->setSteeringValue(20 * SIMD_RADS_PER_DEG, vehicle_->getNumWheels() - 1);
        }
        scene_.world().addAction(vehicle_.get());
    }

    BulletScene scene_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btCollisionShape> chassisShape_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<btRigidBody*> movers_;
    std::vector<btVector3> centres_;
    long step_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    BulletBenchScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) scene.Step();
    long eventsBefore = scene.events;
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = scene.bodies();
    state.counters["per_body"] = benchmark::Counter(scene.bodies(), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
    state.counters["events_per_step"] = static_cast<double>(scene.events - eventsBefore) / static_cast<double>(state.iterations());
    // The trigger events of the 300 warm-up steps, which physics_bench counts as well.
    state.counters["warmup_events"] = static_cast<double>(eventsBefore);
}

BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
