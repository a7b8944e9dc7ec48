#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/WalkSafeList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

enum class ParticlePreset { Smoke, Fire, Explosion, Sparks };

// How an emitter's particles are born, move and fade; `particleSettings(preset)` gives the
// defaults of each effect, and a builder changes only what differs.
struct ParticleSettings {
    float rate = 10.0f;    // particles a second while emitting
    int burst = 0;         // particles at once when played
    bool looping = true;   // keeps emitting after the burst
    float lifetime = 2.0f; // seconds, varied by lifetimeJitter either way
    float lifetimeJitter = 0.3f;
    Vec3 velocity{0.0f, 1.0f, 0.0f}; // along the object's axes, metres a second
    float spread = 0.3f;             // random speed added in every direction, metres a second
    Vec3 gravity{0.0f};              // world acceleration
    float drag = 0.0f;               // fraction of the speed lost a second
    float startSize = 0.5f, endSize = 1.5f;
    Vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool additive = false; // glowing (fire, sparks) instead of covering (smoke)
    int maxParticles = 200;
    bool destroyWhenDone = false; // removes the object once a non-looping effect has faded
    // The particles a frame emits are spread along the way the object moved since the last
    // frame, not heaped where it is now: a fast emitter draws an unbroken trail (a tracer).
    bool alongPath = false;
    // Above 0, particles are born on a level circle of this radius round the object instead of
    // at its middle, spread evenly round it, and move outward at `ringSpeed` on top of their
    // velocity: a shock ring, or dust blown from under a rotor.
    float ringRadius = 0.0f;
    float ringSpeed = 0.0f;
};

ParticleSettings particleSettings(ParticlePreset preset);

// A particle as it was born. Where it is, how big and what colour follow from its age alone,
// worked out when it is drawn: a headless run never pays for them.
struct Particle {
    Vec3 origin{0.0f}; // where it was born
    Vec3 launch{0.0f}; // its velocity at birth
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A particle at its age, under its emitter's gravity and drag.
struct ParticleLook {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float size = 1.0f;
    Vec4 color{1.0f};
};

// A simple particle effect (smoke, fire, an explosion, hit sparks) in game time, drawn by the
// renderer as camera-facing soft discs. It plays when shown.
class ParticleEmitter : public Component {
public:
    ParticleSettings settings;

    explicit ParticleEmitter(ParticlePreset preset = ParticlePreset::Smoke)
        : settings(particleSettings(preset)) {}

    void play();          // the burst again, then emitting if looping
    void stop();          // no new particles; the living ones fade out
    void emit(int count); // extra particles now
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || front_ < particles_.size(); }
    // The living ones, oldest first.
    std::span<const Particle> particles() const {
        return std::span<const Particle>(particles_).subspan(front_);
    }
    ParticleLook look(const Particle& particle) const;

    void onEnable() override;
    // `emitting` and `particles` (the living ones) to the state dump.
    void inspect(Inspector& out) const override;
    void onDisable() override;
    void update() override;

    static const WalkSafeList<ParticleEmitter>& active();

private:
    float random(float lo, float hi);
    void spawn();
    void spawnAt(Vec3 position);
    void reserveOnce();
    void makeRoom(); // before a birth: the dead in front go when the room is full
    void trail(Vec3 from, Vec3 to, int count);
    void noteLifetime(float lifetime); // before a particle of that lifetime joins
    void age(float dt);                // and the dead leave

    std::vector<Particle> particles_; // the dead before front_, then the living
    std::size_t front_ = 0;
    bool lifetimesDiffer_ = false; // then the dead may be anywhere, not only in front
    bool emitting_ = false;
    bool playedOnce_ = false;
    float owed_ = 0.0f; // fractional particles carried to the next frame
    Vec3 lastPosition_{0.0f};
    bool moved_ = false; // lastPosition_ holds the last frame's position
    std::uint32_t seed_ = 0;
    int ringBorn_ = 0; // particles born on the ring so far: each steps round by the golden angle
};

} // namespace eng
