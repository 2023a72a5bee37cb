/*
 * Emits, moves, ages and removes particles in a fixed pool whose live entries fill slots 0 to
 * alive_ - 1. OnCreate has to run before anything can be emitted, because it sizes the pool; it
 * also settles the preset and seeds the generator. Each Simulate call moves the existing
 * particles, turns the accumulated emission debt into new ones, then reports the colliders
 * gathered during the move. All randomness is drawn from rng_, so the sequence of draws decides
 * whether a run repeats.
 */
#include "platform/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/io/JsonText.h"
#include "platform/io/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

// Any other value, including one that is not a string, throws and leaves out untouched.
void FieldCodec<ParticleShape>::Decode(const nlohmann::json& j, ParticleShape& out, LoadContext&) {
    if (j == "cone") out = ParticleShape::Cone;
    else if (j == "sphere") out = ParticleShape::Sphere;
    else throw DataError("expected \"cone\" or \"sphere\", got " + JsonText::Excerpt(j));
}

GW_REGISTER(ParticleEffect) {
    type.Field("looping", &ParticleEffect::looping)
        .Field("duration", &ParticleEffect::duration)
        .Field("emissionRate", &ParticleEffect::emissionRate)
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSizeScale", &ParticleEffect::endSizeScale)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("fadeOut", &ParticleEffect::fadeOut)
        .Field("gravityModifier", &ParticleEffect::gravityModifier)
        .Field("shape", &ParticleEffect::shape)
        .Field("coneAngle", &ParticleEffect::coneAngle)
        .Field("radius", &ParticleEffect::radius)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("playOnCreate", &ParticleEffect::playOnCreate)
        .Field("sendCollisionMessages", &ParticleEffect::sendCollisionMessages)
        .Field("collisionLayers", &ParticleEffect::collisionLayers)
        .Field("seed", &ParticleEffect::seed)
        .Field("preset", &ParticleEffect::preset)
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear);
}

namespace {

constexpr float kStandardGravity = 9.81f;  ///< m/s²
// Ceiling for maxParticles when the pool is sized; negative values become 0, which gives an effect
// that emits nothing.
constexpr int kMaxPool = 100000;
// Limits the distinct colliders kept per step. Particles hitting further colliders still die, but
// those hits are not reported.
constexpr size_t kMaxHitsPerFrame = 64;

/// The look of one preset; applied to the fields still at their defaults.
struct Look {
    // FindLook fills these members by position, so their order must match the initialisers there.
    float emissionRate, startLifetime, startSpeed, startSize, endSizeScale;
    Color startColor;
    bool fadeOut;
    float gravityModifier;
    ParticleShape shape;
    float coneAngle, radius;
};

// Returns a pointer to a static look that stays valid for the whole run, or null for an unknown
// name.
const Look* FindLook(std::string_view name) {
    // Smoke rises and spreads, dust billows around a point, pours and cement fall as streams.
    static const Look smoke{15, 2, 1.5f, 0.4f, 3, {0.3f, 0.3f, 0.3f, 0.6f}, true, -0.05f, ParticleShape::Cone, 15, 0.05f};
    static const Look dust{30, 1.5f, 2, 0.6f, 2.5f, {0.6f, 0.5f, 0.35f, 0.7f}, true, 0.05f, ParticleShape::Sphere, 25, 0.5f};
    static const Look pour{60, 2, 1, 0.15f, 1, {0.45f, 0.33f, 0.2f, 1}, false, 1, ParticleShape::Cone, 5, 0.2f};
    static const Look cement{80, 2, 1.5f, 0.12f, 1, {0.62f, 0.62f, 0.6f, 1}, false, 1, ParticleShape::Cone, 3, 0.1f};
    if (name == "smoke") return &smoke;
    if (name == "dust") return &dust;
    if (name == "pour") return &pour;
    if (name == "cement") return &cement;
    return nullptr;
}

// Compares values only, so a field deliberately set to its default is replaced too: with "smoke",
// an emissionRate of 10 becomes 15, while 12 is kept.
template <class V> void TakeIfDefault(V& field, const V& defaultValue, const V& presetValue) {
    if (field == defaultValue) field = presetValue;
}

uint32_t NameSeed(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Zero must not be returned: the xorshift in Random01 would stay at 0 forever.
    return h ? h : 1;
}

} // namespace

void ParticleEffect::ApplyPreset() {
    if (preset.empty()) return;
    const Look* look = FindLook(preset);
    if (!look) {
        Log::Warning("particle effect on '" + sceneObject().name() + "': unknown preset '" + preset + "'");
        return;
    }
    // A freshly constructed effect supplies the defaults, so the comparison follows the member
    // initialisers without a second list.
    const ParticleEffect d;
    TakeIfDefault(emissionRate, d.emissionRate, look->emissionRate);
    TakeIfDefault(startLifetime, d.startLifetime, look->startLifetime);
    TakeIfDefault(startSpeed, d.startSpeed, look->startSpeed);
    TakeIfDefault(startSize, d.startSize, look->startSize);
    TakeIfDefault(endSizeScale, d.endSizeScale, look->endSizeScale);
    TakeIfDefault(startColor, d.startColor, look->startColor);
    TakeIfDefault(fadeOut, d.fadeOut, look->fadeOut);
    TakeIfDefault(gravityModifier, d.gravityModifier, look->gravityModifier);
    TakeIfDefault(shape, d.shape, look->shape);
    TakeIfDefault(coneAngle, d.coneAngle, look->coneAngle);
    TakeIfDefault(radius, d.radius, look->radius);
}

void ParticleEffect::OnFieldsLoaded() {
    // Effects first shown in play (a task's completion menu) get their pool's room at load.
    pool_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxPool)));
    hits_.reserve(kMaxHitsPerFrame);
}

void ParticleEffect::OnCreate() {
    ApplyPreset();
    // The pool keeps this size from here on; Emit treats it as the limit, so later changes to
    // maxParticles have no effect on it.
    pool_.resize(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxPool)));
    hits_.reserve(kMaxHitsPerFrame);
    Reseed(seed);
}

void ParticleEffect::OnEnable() {
    world().system<ParticleSystem>().Add(*this);
    if (playOnCreate) Play();
}

void ParticleEffect::OnDisable() {
    if (auto* s = world().findSystem<ParticleSystem>()) s->Remove(*this);
    // Play ignores an effect that is already emitting, so stopping here lets the next OnEnable
    // begin a new cycle, with no old particles left.
    Stop();
    Clear();
}

// Restarts only the random sequence; live particles and the emission cycle carry on. A seed of 0
// selects the hash of the object's name.
void ParticleEffect::Reseed(uint32_t newSeed) {
    seed = newSeed;
    rng_ = newSeed ? newSeed : NameSeed(sceneObject().name());
}

void ParticleEffect::Play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
}

void ParticleEffect::Stop() { emitting_ = false; }

// The slots keep their old contents, which is why Spawn has to set every field of a particle.
void ParticleEffect::Clear() { alive_ = 0; }

Vector3 ParticleEffect::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

float ParticleEffect::Random01() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    // Moving comes before emitting, so a new particle stays at its spawn point with age 0 until
    // the next step.
    Move(dt);
    if (emitting_) {
        // A one-shot effect counts only the time left in its cycle: with duration 5, cycleTime_
        // 4.99 and dt 0.02, about 0.01 s is emitted.
        float emitTime = looping ? dt : std::clamp(duration - cycleTime_, 0.0f, dt);
        cycleTime_ += dt;
        // Fractions carry over between steps: at rate 10 and 60 steps per second each step adds
        // about 0.167, so one particle appears every sixth step.
        emitDebt_ += static_cast<double>(emissionRate) * emitTime;
        // The tolerance keeps 60 steps of rate/60 from coming out one particle short.
        int n = static_cast<int>(std::floor(emitDebt_ + 1e-6));
        // The tolerance can round a debt such as 0.9999995 up to one particle; the clamp stops the
        // remainder going negative.
        emitDebt_ = std::max(0.0, emitDebt_ - n);
        Emit(n);
        if (!looping && cycleTime_ >= duration) emitting_ = false;
        else if (looping && duration > 0) cycleTime_ = std::fmod(cycleTime_, duration);
    }
    ReportHits();
}

// When the pool is full the rest of count is dropped, not postponed, since Simulate has already
// taken it off the debt.
void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) Spawn(pool_[static_cast<size_t>(alive_++)]);
}

// A cone uses four random draws and a sphere three. Adding, removing or reordering draws changes
// the particles a given seed produces.
void ParticleEffect::Spawn(Particle& p) {
    Vector3 localPos;
    Vector3 dir;
    if (shape == ParticleShape::Cone) {
        // Uniform over the disc of the base, directions uniform over the cone's cap.
        float r = radius * std::sqrt(Random01());
        float a = 2 * std::numbers::pi_v<float> * Random01();
        localPos = {r * std::cos(a), r * std::sin(a), 0};
        float cosMax = std::cos(coneAngle * std::numbers::pi_v<float> / 180);
        // Equal steps in cosine cover equal areas of the cap. For a coneAngle of 25, cosMax is
        // about 0.906 and cosT runs from 1 down towards it.
        float cosT = 1 - Random01() * (1 - cosMax);
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = 2 * std::numbers::pi_v<float> * Random01();
        dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    } else {
        float z = 2 * Random01() - 1;
        float phi = 2 * std::numbers::pi_v<float> * Random01();
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(phi), s * std::sin(phi), z};
        // Volume grows with the cube of the radius, so the cube root spreads the starts evenly: a
        // draw of 0.125 lands at half the radius. Each particle flies straight out from the
        // centre.
        localPos = dir * (radius * std::cbrt(Random01()));
    }
    if (worldSpace) {
        p.position = transform().TransformPoint(localPos);
        p.velocity = transform().TransformDirection(dir) * startSpeed;
    } else {
        p.position = localPos;
        p.velocity = dir * startSpeed;
    }
    p.age = 0;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
}

// Size and colour are recomputed from the effect's current settings, so editing those also alters
// live particles; lifetime stays as it was at spawn. Halfway through its life a "smoke" particle
// has size 0.4 * (1 + 2 * 0.5) = 0.8 and alpha 0.3.
void ParticleEffect::Age(Particle& p, float dt) const {
    p.age += dt;
    float f = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
    p.size = startSize * (1 + (endSizeScale - 1) * f);
    p.color = startColor;
    if (fadeOut) p.color.a = startColor.a * (1 - f);
}

void ParticleEffect::Move(float dt) {
    // Gravity points down in world space; local-space particles get it in the emitter's frame.
    Vector3 g = Vector3::down() * (kStandardGravity * gravityModifier);
    if (!worldSpace) g = transform().InverseTransformDirection(g);
    auto toWorld = [this](Vector3 v) { return worldSpace ? v : transform().TransformPoint(v); };
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        Age(p, dt);
        Vector3 from = p.position;
        // Velocity is updated before position, so this step's gravity already affects this step's
        // movement.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        bool dead = p.age >= p.lifetime;
        // A particle that expires in this step is not ray cast, so it reports no hit.
        if (!dead && sendCollisionMessages) dead = Collide(toWorld(from), toWorld(p.position));
        // Filling the gap with the last live particle keeps the live range contiguous but changes
        // the order, so an index does not identify a particle across steps.
        if (dead) p = pool_[static_cast<size_t>(--alive_)];  // swap-remove; look at slot i again
        else ++i;
    }
}

bool ParticleEffect::Collide(const Vector3& from, const Vector3& to) {
    auto* physics = world().findSystem<PhysicsWorld>();
    Vector3 delta = to - from;
    float distance = delta.magnitude();
    if (!physics || distance <= 1e-6f) return false;
    // Ray normalises delta, so distance is passed separately to limit the cast to this step's
    // movement.
    auto hit = physics->Raycast(Ray(from, delta), distance, collisionLayers);
    if (!hit || !hit->collider) return false;
    if (std::find(hits_.begin(), hits_.end(), hit->collider) == hits_.end() && hits_.size() < kMaxHitsPerFrame)
        hits_.push_back(hit->collider);
    return true;
}

// Runs after Move has finished its loop, so whatever a hit triggers cannot disturb the walk over
// the pool. The list is emptied even without a physics system, so hits do not leak into the next
// step.
void ParticleEffect::ReportHits() {
    if (hits_.empty()) return;
    auto* physics = world().findSystem<PhysicsWorld>();
    for (Collider* c : hits_)
        if (physics) physics->ReportParticleCollision(sceneObject(), *c);
    hits_.clear();
}

} // namespace gw
