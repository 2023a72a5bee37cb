// The reference for traffic_bench: a plain-Bullet model of the same city. The same loops,
// waypoints, markers and junction blockers; each car a kinematic box with a kinematic trigger
// 4 m ahead, driven the way the AI route drives it (toward the next waypoint, turning at a
// rate that grows with speed), its speed ramped up and down in 0.3 s steps by what enters its
// trigger, and four wheel rotations spun while it moves. bench/compare.sh runs it against
// traffic_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BulletScene.h"
#include "bench/TrafficCityLayout.h"

namespace gw {
namespace {

using namespace traffic_city;

constexpr float kStep = 0.02f;
constexpr float kMaxSpeed = 10, kSlowSpeed = 5, kSpeedUpStep = 0.5f, kSlowDownStep = 2, kSpeedStepWait = 0.3f;
constexpr float kCycleSeconds = 46;  ///< 2 × (20 s green + 2 × 1.5 s amber)
constexpr float kWheelSpinDegrees = 50;

/// What a collision object is to a car's trigger (kept in its second user index).
enum Tag { kNone, kBlocker, kSpeedUp, kSpeedDown };

btTransform At(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) { return btTransform(q, p); }

/// Rotation turning +Z toward `dir`, +Y up.
btQuaternion LookRotation(btVector3 dir) {
    // The columns r, u, f are the turned X, Y and Z axes. dir must be neither zero nor vertical,
    // or the cross product has no length to normalize.
    btVector3 f = dir.normalized(), r = btVector3(0, 1, 0).cross(f).normalized(), u = f.cross(r);
    btMatrix3x3 m(r.x(), u.x(), f.x(), r.y(), u.y(), f.y(), r.z(), u.z(), f.z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}

// The scene owns body and trigger, and path points into the city's list. The trigger points back
// to its Car, so a Car must keep its address once added.
struct Car {
    btRigidBody* body;
    btCollisionObject* trigger;
    const std::vector<btVector3>* path;
    size_t next;
    float speed = 0, target = kMaxSpeed, wait = 0;
    int blockers = 0;
    btQuaternion wheels[4];
};

struct Junction {
    btCollisionObject* blocker;
    btVector3 onRoad;
};

class BulletCity {
public:
    explicit BulletCity(int cars) {
        int loops = cars / kCarsPerLoop;
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loops))));
        // Cars and triggers keep addresses of elements of these lists, so both are sized up front
        // and must not reallocate while loops are added.
        paths_.reserve(loops);
        cars_.reserve(cars);
        for (int i = 0; i < loops; ++i) AddLoop({(i % side) * kLoopSpacing, 0, (i / side) * kLoopSpacing});
    }

    void Step() {
        time_ += kStep;
        bool red = std::fmod(time_, kCycleSeconds) < kCycleSeconds / 2;
        // Green lifts the blocker 12 m instead of removing it, so it leaves the waiting triggers
        // and the exit event can release their cars.
        for (Junction& j : junctions_)
            BulletScene::Place(*j.blocker, At(red ? j.onRoad : j.onRoad + btVector3(0, 12, 0), blockerTurn_));
        // Cars are placed before the step, so its events reflect the new poses and change speeds
        // from the next step on.
        for (Car& car : cars_) Drive(car);
        scene_.Step(kStep);
        // Either side may be a car's trigger, as when a car meets a marker, so both are told; Hear
        // ignores a side without a car.
        for (const BulletScene::TriggerEvent& e : scene_.events()) {
            Hear(*e.trigger, *e.other, e.enter);
            Hear(*e.other, *e.trigger, e.enter);
        }
    }

private:
    void AddLoop(btVector3 origin) {
        const float L = kLoopLength, W = kLoopWidth;
        const btVector3 corners[] = {{0, 0, 0}, {L, 0, 0}, {L, 0, W}, {0, 0, W}};
        std::vector<btVector3>& path = paths_.emplace_back();
        for (int i = 0; i < 4; ++i) {
            btVector3 a = corners[i], b = corners[(i + 1) % 4];
            btVector3 along = (b - a).normalized();
            // A side of 100 m would get waypoints at 8, 28, 48, 68 and 88 m, keeping 8 m clear of
            // both corners.
            for (float d = 8; d <= (b - a).length() - 8; d += 20) path.push_back(origin + a + along * d);
        }
        for (int i = 0; i < kCarsPerLoop; ++i) {
            size_t next = i * path.size() / kCarsPerLoop;
            // Adding size - 1 wraps waypoint 0 back to the last one without going below zero in
            // unsigned arithmetic.
            btVector3 from = path[(next + path.size() - 1) % path.size()];
            btVector3 dir = (path[next] - from).normalized();
            AddCar(path, next, path[next] - dir * 5, LookRotation(dir));
        }
        // Cars slow 30 m before the second corner and speed up 20 m after it.
        Marker(origin + btVector3(L - 30, 0, 0), kSpeedDown);
        Marker(origin + btVector3(L, 0, 20), kSpeedUp);
        btVector3 onRoad = origin + btVector3(L * 0.5f, 0, W);
        btCollisionObject& blocker = scene_.AddBox({4, 3, 1}, At(onRoad), true, true);
        blocker.setUserIndex2(kBlocker);
        junctions_.push_back({&blocker, onRoad});
    }

    void AddCar(const std::vector<btVector3>& path, size_t next, btVector3 at, btQuaternion heading) {
        // Starts at 1, since group 0 joins nothing; the shared number keeps a trigger from
        // reacting to its own car.
        int group = static_cast<int>(cars_.size()) + 1;
        Car& car = cars_.emplace_back();
        car.body = &scene_.AddBody(new btBoxShape({1, 0.75f, 2}), At(at, heading), 0, group);
        car.body->setUserIndex2(kBlocker);
        // AddBox takes full sizes, the body's shape half ones: the body reaches 2 m ahead of its
        // centre, the trigger covers 2.5 to 5.5 m.
        car.trigger = &scene_.AddBox({2, 1.5f, 3}, At(at, heading) * At({0, 0, 4}), true, true, group);
        car.trigger->setUserPointer(&car);
        car.path = &path;
        car.next = next;
        for (btQuaternion& w : car.wheels) w = btQuaternion::getIdentity();
    }

    void Marker(btVector3 at, Tag tag) { scene_.AddBox({4, 3, 4}, At(at), true, false).setUserIndex2(tag); }

    static void Drive(Car& car) {
        Ramp(car);
        btTransform pose;
        car.body->getMotionState()->getWorldTransform(pose);
        btVector3 position = pose.getOrigin();
        btQuaternion rotation = pose.getRotation();
        btVector3 toward = (*car.path)[car.next] - position;
        btVector3 forward = quatRotate(rotation, btVector3(0, 0, 1));
        btVector3 moved = position + forward * (kStep * car.speed);
        // Speed 10 turns the car 0.1 of the way toward its waypoint per step, speed 5 only 0.05; a
        // stopped car does not turn.
        if (car.speed != 0) rotation = rotation.slerp(LookRotation(toward), std::min(1.0f, car.speed * 0.5f * kStep));
        // The squared distance is compared, so the limit is 1 m; the index wraps to keep the car
        // circling.
        if (toward.length2() <= 1) car.next = (car.next + 1) % car.path->size();
        BulletScene::Place(*car.body, At(moved, rotation));
        BulletScene::Place(*car.trigger, At(moved, rotation) * At({0, 0, 4}));
        if (car.speed == 0) return;
        btQuaternion spin(btVector3(1, 0, 0), car.speed * kWheelSpinDegrees * kStep * SIMD_RADS_PER_DEG);
        for (btQuaternion& w : car.wheels) w *= spin;
    }

    /// The speed steps every 0.3 s toward the target, as the trigger's routines do.
    static void Ramp(Car& car) {
        // The wait counts down only while speed and target differ, so time spent at the target
        // does not shorten the next wait.
        if (car.speed == car.target || (car.wait -= kStep) > 0) return;
        car.wait = kSpeedStepWait;
        // The clamp lands on the target: slowing from 10 to 5 goes 8, 6, 5.
        car.speed = car.speed < car.target ? std::min(car.target, car.speed + kSpeedUpStep)
                                           : std::max(car.target, car.speed - kSlowDownStep);
    }

    static void Hear(const btCollisionObject& trigger, const btCollisionObject& other, bool enter) {
        auto* car = static_cast<Car*>(trigger.getUserPointer());
        if (!car) return;
        switch (other.getUserIndex2()) {
        case kBlocker:
            // The first blocker stops the car at once, past the ramp. With two inside, it starts
            // again only when both have left, and then toward full speed.
            if (enter && car->blockers++ == 0) car->target = car->speed = 0;
            if (!enter && car->blockers > 0 && --car->blockers == 0) car->target = kMaxSpeed;
            break;
        case kSpeedUp:
            // Markers are ignored while the car is blocked, or one would set it moving again.
            if (enter && car->blockers == 0) car->target = kMaxSpeed;
            break;
        case kSpeedDown:
            if (enter && car->blockers == 0) car->target = kSlowSpeed;
            break;
        default: break;
        }
    }

    BulletScene scene_;
    std::vector<std::vector<btVector3>> paths_;
    std::vector<Car> cars_;
    std::vector<Junction> junctions_;
    btQuaternion blockerTurn_ = btQuaternion::getIdentity();
    float time_ = 0;
};

void BM_TrafficCity(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    BulletCity city(cars);
    // These untimed steps let the cars get up to speed and meet blockers before measuring starts.
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kStep); ++i) city.Step();
    for (auto _ : state) city.Step();
    state.counters["cars"] = cars;
    state.counters["per_car"] = benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

// The fixed iteration count makes each city size run the same number of timed steps.
BENCHMARK(BM_TrafficCity)->Arg(10)->Arg(100)->Arg(1000)->Iterations(kCycleSteps)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
