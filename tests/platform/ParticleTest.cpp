// Particle effects: emission over time, stopping and clearing, repeatable runs for a seed,
// presets, and particle streams reporting what they hit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

/// Counts the particle hits its object hears, by emitter.
class HitCounter : public Component {
    GW_COMPONENT(HitCounter)
public:
    int hits = 0;
    SceneObject* lastEmitter = nullptr;
    // Runs on the object that was hit and receives the object that carries the effect.
    void OnParticleHit(SceneObject& emitter) override {
        ++hits;
        lastEmitter = &emitter;
    }
};

GW_REGISTER(HitCounter) {}

namespace {

namespace fs = std::filesystem;

class Particles : public ::testing::Test {
protected:
    // With a lifetime of 100 s no particle dies unless a test shortens it, so the particle count
    // equals the number emitted. The fixed seed keeps runs repeatable.
    Particles() {
        fx.startLifetime = 100;
        fx.emissionRate = 10;
        fx.seed = 7;
    }
    void Frames(int n) { world.RunFrames(n, dt); }

    World world;
    // Members are initialised in order of declaration: the emitter needs the world, and the effect
    // needs the emitter. The object starts switched off so a test can set the effect's fields
    // before it begins to play.
    SceneObject& emitter = world.CreateObject("Emitter", nullptr, false);
    ParticleEffect& fx = emitter.AddComponent<ParticleEffect>();
    const float dt = 1.0f / 60;
};

TEST_F(Particles, EmitsAtItsRateAndStopsAfterItsDurationUnlessLooping) {
    fx.duration = 1;
    emitter.SetActive(true);
    Frames(60);
    EXPECT_EQ(fx.particleCount(), 10) << "10 per second for 1 s";
    Frames(60);
    EXPECT_EQ(fx.particleCount(), 20) << "a looping effect goes on";

    fx.looping = false;
    // Stop, clear, then play starts a new cycle from zero; without Clear() the 20 living particles
    // would still be counted.
    fx.Stop();
    fx.Clear();
    fx.Play();
    // 1.5 s at 10 per second would give 15, so a count of 10 shows that emission ended with the
    // cycle.
    Frames(90);
    EXPECT_EQ(fx.particleCount(), 10) << "one cycle of 1 s, then no more";
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying()) << "particles are still alive";
}

TEST_F(Particles, ThePoolCapsTheCount) {
    fx.maxParticles = 5;
    emitter.SetActive(true);
    // Two seconds would emit 20 particles, and none dies to free a place in the pool.
    Frames(120);
    EXPECT_EQ(fx.particleCount(), 5);
}

TEST_F(Particles, StopLetsTheLastParticlesDieThenItIsNoLongerPlaying) {
    fx.startLifetime = 0.5f;
    emitter.SetActive(true);
    Frames(60);
    fx.Stop();
    EXPECT_TRUE(fx.isPlaying());
    int before = fx.particleCount();
    Frames(1);
    // At most, not equal: an old particle may die in this frame, but none may be born.
    EXPECT_LE(fx.particleCount(), before) << "no new particles after Stop";
    // The youngest particle was born around frame 60. After 1 + 28 frames it is 0.483 s old and
    // alive; two frames later it is 0.517 s old, past its 0.5 s.
    Frames(28);  // just under the lifetime of the youngest
    EXPECT_TRUE(fx.isPlaying());
    Frames(2);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(Particles, ClearRemovesEveryParticleAtOnceAndTimeScaleZeroFreezes) {
    emitter.SetActive(true);
    Frames(30);
    EXPECT_EQ(fx.particleCount(), 5);
    fx.Clear();
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_TRUE(fx.isPlaying()) << "still emitting";
    world.time().timeScale = 0;
    // A second of running time would have emitted 10 particles.
    Frames(60);
    EXPECT_EQ(fx.particleCount(), 0) << "game time stands still";
}

TEST(ParticleRuns, TheSameSeedGivesTheSameParticles) {
    // Each run builds its own world, so the seed is the only thing that differs between runs. The
    // positions are copied out because world and effect end with the call.
    auto run = [](uint32_t seed) {
        World world;
        SceneObject& o = world.CreateObject("Smoke", nullptr, false);
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.seed = seed;
        fx.emissionRate = 50;
        fx.gravityModifier = 0.3f;
        o.SetActive(true);
        world.RunFrames(40, 1.0f / 60);
        std::vector<Vector3> positions;
        for (const Particle& p : fx.particles()) positions.push_back(p.position);
        return positions;
    };
    std::vector<Vector3> a = run(42);
    ASSERT_FALSE(a.empty());
    std::vector<Vector3> b = run(42);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact comparison on purpose: a tolerance would hide a run whose rounding or order of
        // random draws had changed.
        EXPECT_EQ(a[i].x, b[i].x);  // bit for bit
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].z, b[i].z);
    }
    EXPECT_NE(run(43)[0], a[0]) << "another seed, other particles";
}

TEST(ParticleMotion, ShapesGravityAndSimulationSpace) {
    World world;
    SceneObject& o = world.CreateObject("Fx", nullptr, false);
    o.transform().setPosition({10, 0, 0});
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.coneAngle = 20;
    fx.radius = 0.5f;
    fx.startSpeed = 2;
    // 600 per second gives 10 particles in a single frame, so they can be checked right at birth.
    fx.emissionRate = 600;
    fx.startLifetime = 10;
    o.SetActive(true);
    world.Step(1.0f / 60);
    ASSERT_EQ(fx.particleCount(), 10);
    for (const Particle& p : fx.particles()) {
        // Born on the cone's base disc, flying within 20° of the emitter's +Z.
        EXPECT_LE(Vector3::Distance(p.position, {10, 0, 0}), 0.5f + 1e-5f);
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), 20 + 1e-3f);
        // The direction varies within the cone, but the speed is the same for each particle.
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4);
    }

    // World space: moving the emitter leaves its particles where they are.
    Vector3 before = fx.WorldPosition(fx.particles()[0]);
    o.transform().setPosition({20, 0, 0});
    EXPECT_EQ(fx.WorldPosition(fx.particles()[0]), before);
    o.SetActive(false);
    EXPECT_EQ(fx.particleCount(), 0) << "switching off clears the effect";

    SceneObject& s = world.CreateObject("Sphere", nullptr, false);
    auto& falling = s.AddComponent<ParticleEffect>();
    falling.shape = ParticleShape::Sphere;
    // No radius and no start speed: particles are born at rest at the emitter's origin, so gravity
    // alone moves them.
    falling.radius = 0;
    falling.startSpeed = 0;
    falling.gravityModifier = 1;
    falling.emissionRate = 60;
    falling.startLifetime = 10;
    falling.worldSpace = false;
    s.SetActive(true);
    // Exactly one particle is born here, and it stays first in the list. The frame of its birth
    // does not move it, so the 60 frames below are its n = 60 steps.
    world.Step(1.0f / 60);
    ASSERT_EQ(falling.particleCount(), 1);
    world.RunFrames(60, 1.0f / 60);
    // Semi-implicit steps: after n steps the drop is g·dt²·n(n+1)/2.
    const float dt = 1.0f / 60;
    // The sum gives a drop of 4.987 m where the closed formula g·t²/2 gives 4.905 m. The tolerance
    // is tight enough to tell the two apart.
    EXPECT_NEAR(falling.particles()[0].position.y, -9.81f * dt * dt * 60 * 61 / 2, 1e-3);
    s.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(falling.WorldPosition(falling.particles()[0]).y, 5 - 9.81f * dt * dt * 60 * 61 / 2, 1e-3)
        << "local-space particles move with their emitter";
}

TEST(ParticleScene, PresetsFillDefaultsAndABadShapeIsAnError) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("gw-particle-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    auto scene = [&](const char* fields) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scene is loaded.
        std::ofstream(dir / "scenes/S.json") << R"({"objects": [{"id": 1, "name": "Pour", "components": [
            {"type": "ParticleEffect", "fields": )" << fields << "}]}]}";
    };
    WorldConfig config;
    config.contentDir = dir;
    {
        // The scene sets startSpeed but neither gravityModifier nor emissionRate, so one load
        // shows both sides of the rule.
        scene(R"({"preset": "cement", "startSpeed": 3, "shape": "cone", "playOnCreate": false})");
        World world(config);
        std::string error;
        ASSERT_TRUE(world.scenes().LoadSceneNow("S", &error)) << error;
        auto* fx = world.Find("Pour")->GetComponent<ParticleEffect>();
        EXPECT_EQ(fx->startSpeed, 3.0f) << "an authored value wins over the preset";
        EXPECT_EQ(fx->gravityModifier, 1.0f) << "a default takes the preset's value";
        EXPECT_EQ(fx->emissionRate, 80.0f);
        EXPECT_FALSE(fx->isPlaying());
    }
    {
        // Loading has to fail as a whole, and the message has to name both the field and the bad
        // value.
        scene(R"({"shape": "cube"})");
        World world(config);
        std::string error;
        EXPECT_FALSE(world.scenes().LoadSceneNow("S", &error));
        EXPECT_NE(error.find("shape"), std::string::npos) << error;
        EXPECT_NE(error.find("cube"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

TEST(ParticleCollisions, AStreamHittingABoxReportsTheEmitterOncePerFrame) {
    World world;
    SceneObject& land = world.CreateObject("Land");
    land.transform().setPosition({0, -5, 0});  // top face at y = -4.5
    land.AddComponent<BoxCollider>().size = {10, 1, 10};
    auto& counter = land.AddComponent<HitCounter>();

    SceneObject& pour = world.CreateObject("Bucket", nullptr, false);
    pour.transform().setEulerAngles({90, 0, 0});  // +Z turned to point down
    auto& fx = pour.AddComponent<ParticleEffect>();
    fx.preset = "pour";
    // Set next to a preset name: five particles are born in each frame.
    fx.emissionRate = 300;  // a dense stream: some particle lands in every frame
    fx.sendCollisionMessages = true;
    pour.SetActive(true);

    world.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(counter.hits, 0) << "the stream has not reached the land yet";
    world.RunFrames(90, 1.0f / 60);
    EXPECT_EQ(counter.lastEmitter, &pour) << "the hit object hears which effect hit it";
    int hitsBefore = counter.hits;
    EXPECT_GT(hitsBefore, 0);
    world.RunFrames(60, 1.0f / 60);
    // Several particles can land in the same frame, but they are reported together: 60 frames give
    // 60 calls, not one for each particle.
    EXPECT_EQ(counter.hits - hitsBefore, 60) << "a steady stream: one report per frame";
    for (const Particle& p : fx.particles()) EXPECT_GT(p.position.y, -4.5f) << "no particle passes the land's top";

    // Switched off while the stream is still pouring, so the particles go on falling and only the
    // reports end.
    fx.sendCollisionMessages = false;
    int hitsOff = counter.hits;
    world.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(counter.hits, hitsOff) << "without collision messages nothing is reported";
}

} // namespace
} // namespace gw
