#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Collider;

/// Where new particles start and which way they fly. Written in scene data as "cone" or
/// "sphere".
enum class ParticleShape { Cone, Sphere };

template <> struct FieldCodec<ParticleShape> {
    static const char* TypeName() { return "\"cone\" or \"sphere\""; }
    static void Decode(const nlohmann::json& j, ParticleShape& out, LoadContext&);
    static nlohmann::json Encode(ParticleShape s) { return s == ParticleShape::Cone ? "cone" : "sphere"; }
};

/// One live particle. Position is in world space when the effect simulates in world space,
/// otherwise in the emitter's local space (see ParticleEffect::WorldPosition).
struct Particle {
    Vector3 position;
    Vector3 velocity;  ///< m/s, same space as position
    float age = 0;     ///< seconds
    float lifetime = 1;
    float size = 1;    ///< current diameter, metres
    Color color;       ///< current colour
};

/// A particle emitter: emits at a rate while playing, moves its particles under gravity and
/// lets them die at the end of their lifetime. Simulated on game time at the end of each
/// frame (ParticleSystem) in a pool of maxParticles made once at creation; random numbers
/// come from a per-effect seed, so a run repeats exactly.
///
/// With sendCollisionMessages each particle's movement in a step is ray cast; a particle that
/// hits a collider dies there, and the hit object hears OnParticleHit(emitter) once per
/// frame however many particles hit it.
class ParticleEffect : public Component {
    GW_COMPONENT(ParticleEffect)
public:
    bool looping = true;
    float duration = 5;           ///< seconds of emission per cycle
    float emissionRate = 10;      ///< particles per second
    float startLifetime = 5;      ///< seconds
    float startSpeed = 5;         ///< m/s
    float startSize = 1;          ///< metres
    float endSizeScale = 1;       ///< size at the end of a particle's life, × startSize
    Color startColor = Color::white();
    bool fadeOut = false;         ///< alpha falls to 0 over a particle's life
    float gravityModifier = 0;    ///< × standard gravity, 9.81 m/s² down
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25;         ///< degrees, half-angle around the emitter's +Z
    float radius = 1;             ///< metres: cone base radius or sphere radius
    bool worldSpace = true;       ///< particles stay where emitted when the emitter moves
    int maxParticles = 1000;      ///< pool size, fixed at creation
    bool playOnCreate = true;
    bool sendCollisionMessages = false;
    uint32_t collisionLayers = kDefaultRaycastLayers;
    uint32_t seed = 0;            ///< 0: derived from the object's name
    /// A built-in look ("smoke", "dust", "pour", "cement"): fields still at their constructor
    /// default take the preset's value when the effect is created.
    std::string preset;

    /// Starts emitting from the start of a cycle (does nothing while emitting).
    void Play();
    /// Stops emitting; the live particles go on until they die.
    void Stop();
    /// Removes every live particle (emission state unchanged).
    void Clear();
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return alive_; }
    /// The live particles, for drawing.
    std::span<const Particle> particles() const { return {pool_.data(), static_cast<size_t>(alive_)}; }
    Vector3 WorldPosition(const Particle& p) const;
    /// Restarts the random sequence (same seed: same particles).
    void Reseed(uint32_t newSeed);

    void OnFieldsLoaded() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Advances by dt seconds of game time (ParticleSystem, once per frame).
    void Simulate(float dt);

private:
    void ApplyPreset();
    void Emit(int count);
    void Spawn(Particle& p);
    void Move(float dt);
    void Age(Particle& p, float dt) const;
    /// Ray casts the particle's movement; true when it hit something (reported).
    bool Collide(const Vector3& from, const Vector3& to);
    void ReportHits();
    float Random01();

    std::vector<Particle> pool_;
    std::vector<Collider*> hits_;  ///< colliders hit this frame, reported once each
    int alive_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;      ///< seconds into the emission cycle
    double emitDebt_ = 0;      ///< fractional particles owed
    uint32_t rng_ = 1;
};

} // namespace gw
