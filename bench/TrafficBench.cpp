// City traffic at scale: N AI cars on rectangular loops with speed markers and a signalled
// junction on every loop, stepped at the physics rate. Reports the CPU time per physics step
// and per car; the cost per car should stay flat as the city grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/TrafficCityLayout.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/AICarTrigger6.h"
#include "world/RedLightTrig6.h"
#include "world/RoadSignals6.h"

namespace gw {
namespace {

using namespace traffic_city;


SceneObject& Child(World& world, const std::string& name, Transform& parent, Vector3 local = {}) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.transform().setLocalPosition(local);
    return o;
}

BoxCollider& Box(SceneObject& o, Vector3 size, bool trigger) {
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

/// One car in the route's layout: wheels, brake lights, trigger, headlights.
void AddCar(World& world, Transform& cars, int index, Vector3 local, float heading) {
    SceneObject& car = Child(world, "Car" + std::to_string(index), cars, local);
    car.setTag("AICAR");
    car.transform().setLocalRotation(Quaternion::Euler(0, heading, 0));
    Box(car, {2, 1.5f, 4}, false);
    car.AddComponent<RigidBody>().setKinematic(true);
    SceneObject& wheels = Child(world, "Wheels", car.transform());
    for (int w = 0; w < 4; ++w) Child(world, "Wheel", wheels.transform());
    Child(world, "BrakeLights", car.transform()).SetActive(false);
    SceneObject& trigger = Child(world, "Trigger", car.transform(), {0, 0, 4});
    Box(trigger, {2, 1.5f, 3}, true);
    trigger.AddComponent<AICarTrigger6>();
    Child(world, "HeadLights", car.transform()).SetActive(false);
}

/// A marker volume across the loop's lane.
void AddMarker(World& world, Transform& parent, const char* tag, Vector3 local) {
    SceneObject& m = Child(world, tag, parent, local);
    m.setTag(tag);
    Box(m, {4, 3, 4}, true);
}

/// A two-head junction whose head 2 stands over the loop's lane at `local`, pitched so that
/// its local z is up; head 1 controls a crossing road with no traffic.
void AddJunction(World& world, Transform& parent, Vector3 local) {
    SceneObject& junction = Child(world, "Junction", parent, local);
    for (int h = 0; h < 2; ++h) {
        SceneObject& head = Child(world, "Head", junction.transform(), h == 0 ? Vector3{0, 0, 20} : Vector3{});
        // Head 2's blocker lies across the loop's lane (thin along x, the driving direction).
        head.transform().setLocalRotation(Quaternion::Euler(-90, h == 0 ? 0.0f : 90.0f, 0));
        for (const char* light : {"Green", "Amber", "Red"}) Child(world, light, head.transform()).SetActive(false);
        head.transform().GetChild(2)->sceneObject().AddComponent<RedLightTrig6>();
        SceneObject& blocker = Child(world, "Blocker", head.transform(), {0, 0, 12});
        blocker.setTag("AICAR");
        Box(blocker, {4, 1, 3}, true);
    }
    junction.AddComponent<RoadSignals6>();
}

/// A loop driven around a rectangle with a waypoint every 20 m (corners cut), its cars
/// spread evenly just short of a waypoint, its markers and its junction.
void AddLoop(World& world, Vector3 origin) {
    SceneObject& route = world.CreateObject("Loop", nullptr, false);
    route.transform().setPosition(origin);
    const float L = kLoopLength, W = kLoopWidth;
    const Vector3 corners[] = {{0, 0, 0}, {L, 0, 0}, {L, 0, W}, {0, 0, W}};
    std::vector<Vector3> path;
    for (int i = 0; i < 4; ++i) {
        Vector3 a = corners[i], b = corners[(i + 1) % 4];
        Vector3 along = (b - a).normalized();
        for (float d = 8; d <= (b - a).magnitude() - 8; d += 20) path.push_back(a + along * d);
    }
    SceneObject& points = Child(world, "WayPoints", route.transform());
    for (Vector3 p : path) Child(world, "WP", points.transform(), p);
    SceneObject& cars = Child(world, "Cars", route.transform());
    for (int i = 0; i < kCarsPerLoop; ++i) {
        size_t next = i * path.size() / kCarsPerLoop;
        Vector3 from = path[(next + path.size() - 1) % path.size()];
        Vector3 dir = (path[next] - from).normalized();
        AddCar(world, cars.transform(), i, path[next] - dir * 5, std::atan2(dir.x, dir.z) * kRad2Deg);
    }
    SceneObject& markers = Child(world, "Markers", route.transform());
    AddMarker(world, markers.transform(), "SpeedDown", {L - 30, 0, 0});
    AddMarker(world, markers.transform(), "SpeedUp", {L, 0, 20});
    AddJunction(world, route.transform(), {L * 0.5f, 0, W});
    route.AddComponent<AICarRoute6>();
    route.SetActive(true);
}

/// A city of `cars` AI cars on a square grid of loops.
void BuildCity(World& world, int cars) {
    int loops = cars / kCarsPerLoop;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loops))));
    for (int i = 0; i < loops; ++i)
        AddLoop(world, {(i % side) * kLoopSpacing, 0, (i / side) * kLoopSpacing});
}

/// Marks the end of the components' physics-step callbacks: created before the physics
/// system, it runs first among the systems.
class CallbacksDone : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void PhysicsStep(float) override { at = ThreadCpuSeconds(); }
    double at = 0;
};

/// CPU seconds of the physics system (engine) over `steps` more steps; the timers add a
/// little to each step, so this pass is kept out of the timed loop.
double EngineSeconds(World& world, CallbacksDone& callbacksDone, int steps) {
    double engine = 0;
    world.physicsStepTimer = [&](double) { engine += ThreadCpuSeconds() - callbacksDone.at; };
    for (int i = 0; i < steps; ++i) world.Step(world.time().fixedDeltaTime);
    world.physicsStepTimer = nullptr;
    return engine;
}

/// Every N runs the same simulated stretch: after a warm-up, one whole signal cycle, each
/// frame exactly one physics step. Then the same stretch again, split into the engine's part
/// (collision detection, bodies, contacts) and the rest (the traffic components' callbacks
/// and routines, and the frame loop).
void BM_TrafficCity(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    World world;
    auto& callbacksDone = world.system<CallbacksDone>();
    world.system<PhysicsWorld>();
    BuildCity(world, cars);
    const float step = world.time().fixedDeltaTime;
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / step); ++i) world.Step(step);

    double started = ThreadCpuSeconds();
    for (auto _ : state) world.Step(step);
    double total = ThreadCpuSeconds() - started;
    const int steps = static_cast<int>(state.iterations());
    double splitStarted = ThreadCpuSeconds();
    double engine = EngineSeconds(world, callbacksDone, steps);
    double split = ThreadCpuSeconds() - splitStarted;

    const double perCarStep = 1e6 / steps / cars;
    state.counters["cars"] = cars;
    state.counters["us_per_step"] = total * 1e6 / steps;
    state.counters["us_per_car"] = total * perCarStep;
    state.counters["us_engine_per_car"] = engine * perCarStep;
    state.counters["us_traffic_per_car"] = (split - engine) * perCarStep;
}

BENCHMARK(BM_TrafficCity)->Arg(10)->Arg(100)->Arg(1000)->Iterations(kCycleSteps)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace gw

BENCHMARK_MAIN();
