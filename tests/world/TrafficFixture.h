// Small traffic scenes built in code and stepped frame by frame: routes with cars, blockers,
// markers, junctions and gates on the real physics.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "world/AICarRoute6.h"
#include "world/AICarTrigger6.h"

namespace gw {

class TrafficFixture : public ::testing::Test {
protected:
    static constexpr Vector3 kCarSize{2, 1.5f, 4};       ///< the car body's box, metres
    static constexpr Vector3 kTriggerSize{2, 1.5f, 3};   ///< the trigger in front of it
    static constexpr float kTriggerAhead = 4;            ///< trigger centre ahead of the car centre

    /// Steps of 1/64 s: binary-exact clocks, so every 0.3 s wait lasts exactly 20 frames.
    void SetUp() override { world.time().fixedDeltaTime = kFrame; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    /// A route object with its waypoints and cars (position, heading in degrees about +Y),
    /// switched on once complete, as a loaded scene would be.
    AICarRoute6& Route(const std::vector<Vector3>& wayPoints, const std::vector<std::pair<Vector3, float>>& cars) {
        SceneObject& route = world.CreateObject("Route", nullptr, false);
        horn = &route.AddComponent<AudioSource>();
        horn->setClip(&HornClip());
        SceneObject& points = world.CreateObject("WayPoints", &route.transform());
        for (size_t i = 0; i < wayPoints.size(); ++i)
            world.CreateObject("WP" + std::to_string(i), &points.transform()).transform().setPosition(wayPoints[i]);
        SceneObject& holder = world.CreateObject("Cars", &route.transform());
        triggers.clear();
        for (size_t i = 0; i < cars.size(); ++i) triggers.push_back(&Car(holder, i, cars[i].first, cars[i].second));
        auto& script = route.AddComponent<AICarRoute6>();
        route.SetActive(true);
        return script;
    }

    /// A box collider with no body (static; it follows its transform when moved).
    SceneObject& Box(const std::string& name, const std::string& tag, Vector3 position, Vector3 size,
                    bool trigger = true) {
        SceneObject& o = world.CreateObject(name);
        o.setTag(tag);
        o.transform().setPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }

    /// A kinematic box standing for the player's vehicle or its trailer.
    RigidBody& Mover(const std::string& name, const std::string& tag, Vector3 position, Vector3 size) {
        SceneObject& o = Box(name, tag, position, size, false);
        auto& body = o.AddComponent<RigidBody>();
        body.setKinematic(true);
        return body;
    }

    /// Where the car's trigger is now, to drop a blocker or marker right into it.
    Vector3 TriggerPosition(int car) { return triggers[car]->transform().position(); }
    Transform& CarOf(int car) { return *triggers[car]->transform().parent(); }
    bool BrakeLightsOn(int car) { return CarOf(car).GetChild(1)->sceneObject().activeSelf(); }

    static const AudioClip& HornClip() {
        static const AudioClip clip{"Horn", 8000, 1, std::vector<int16_t>(8000, 1000)};  // 1 s
        return clip;
    }

    static constexpr float kFrame = 1.0f / 64;
    World world;
    PhysicsWorld& physics = world.system<PhysicsWorld>();
    AudioSource* horn = nullptr;
    std::vector<AICarTrigger6*> triggers;

private:
    AICarTrigger6& Car(SceneObject& holder, size_t index, Vector3 position, float heading) {
        SceneObject& car = world.CreateObject("Car" + std::to_string(index), &holder.transform());
        car.setTag("AICAR");
        car.transform().SetPositionAndRotation(position, Quaternion::Euler(0, heading, 0));
        car.AddComponent<BoxCollider>().size = kCarSize;
        car.AddComponent<RigidBody>().setKinematic(true);
        SceneObject& wheels = world.CreateObject("Wheels", &car.transform());
        for (int w = 0; w < 4; ++w) world.CreateObject("Wheel" + std::to_string(w), &wheels.transform());
        world.CreateObject("BrakeLights", &car.transform(), false);
        SceneObject& trigger = world.CreateObject("Trigger", &car.transform());
        trigger.transform().setLocalPosition({0, 0, kTriggerAhead});
        auto& box = trigger.AddComponent<BoxCollider>();
        box.size = kTriggerSize;
        box.isTrigger = true;
        auto& script = trigger.AddComponent<AICarTrigger6>();
        world.CreateObject("HeadLights", &car.transform(), false);
        return script;
    }
};

} // namespace gw
