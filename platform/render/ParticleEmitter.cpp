#include "platform/render/ParticleEmitter.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/render/ActiveList.h"

#include <algorithm>
#include <cmath>

namespace eng {

ParticleSettings particleSettings(ParticlePreset preset) {
    ParticleSettings s;
    switch (preset) {
    case ParticlePreset::Smoke:
        s.rate = 8.0f;
        s.lifetime = 4.0f;
        s.velocity = {0.0f, 2.0f, 0.0f};
        s.spread = 0.5f;
        s.drag = 0.2f;
        s.startSize = 0.8f;
        s.endSize = 3.5f;
        s.startColor = {0.35f, 0.35f, 0.37f, 0.7f};
        s.endColor = {0.55f, 0.55f, 0.58f, 0.0f};
        s.maxParticles = 64;
        break;
    case ParticlePreset::Fire:
        s.rate = 30.0f;
        s.lifetime = 0.8f;
        s.velocity = {0.0f, 2.5f, 0.0f};
        s.spread = 0.4f;
        s.startSize = 0.9f;
        s.endSize = 0.2f;
        s.startColor = {1.0f, 0.75f, 0.25f, 0.9f};
        s.endColor = {0.9f, 0.15f, 0.05f, 0.0f};
        s.additive = true;
        s.maxParticles = 64;
        break;
    case ParticlePreset::Explosion:
        s.rate = 0.0f;
        s.burst = 60;
        s.looping = false;
        s.lifetime = 1.0f;
        s.velocity = {0.0f, 1.0f, 0.0f};
        s.spread = 7.0f;
        s.drag = 1.5f;
        s.startSize = 1.2f;
        s.endSize = 3.0f;
        s.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
        s.endColor = {0.6f, 0.1f, 0.02f, 0.0f};
        s.additive = true;
        s.maxParticles = 80;
        break;
    case ParticlePreset::Sparks:
        s.rate = 0.0f;
        s.burst = 16;
        s.looping = false;
        s.lifetime = 0.4f;
        s.lifetimeJitter = 0.15f;
        s.velocity = {0.0f, 2.0f, 0.0f};
        s.spread = 5.0f;
        s.gravity = {0.0f, -9.81f, 0.0f};
        s.startSize = 0.15f;
        s.endSize = 0.05f;
        s.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
        s.endColor = {1.0f, 0.5f, 0.1f, 0.0f};
        s.additive = true;
        s.maxParticles = 32;
        break;
    }
    return s;
}

void ParticleEmitter::play() {
    emitting_ = settings.looping;
    owed_ = 0.0f;
    emit(settings.burst);
}

void ParticleEmitter::stop() {
    emitting_ = false;
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) {
        spawn();
    }
}

void ParticleEmitter::onEnable() {
    activeList<ParticleEmitter>().add(this);
    if (!playedOnce_) {
        // Every emitter draws its own sequence of random numbers, the same on every run.
        seed_ = static_cast<std::uint32_t>(handle().slot * 2654435761u) | 1u;
        playedOnce_ = true;
        play();
    }
}

void ParticleEmitter::onDisable() {
    activeList<ParticleEmitter>().remove(this);
}

void ParticleEmitter::inspect(Inspector& out) const {
    out.field("emitting", emitting_);
    out.field("particles", static_cast<double>(particles().size()));
}

const WalkSafeList<ParticleEmitter>& ParticleEmitter::active() {
    return activeList<ParticleEmitter>();
}

float ParticleEmitter::random(float lo, float hi) {
    // xorshift32: cheap, and deterministic for replays.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::spawn() {
    spawnAt(transform().position());
}

void ParticleEmitter::reserveOnce() {
    if (particles_.capacity() == 0) {
        // Room for the living and as many dead in front of them: the dead are moved out once
        // for many births. It grows no more.
        particles_.reserve(2 * static_cast<std::size_t>(std::max(settings.maxParticles, 1)));
    }
}

void ParticleEmitter::makeRoom() {
    if (front_ > 0 && particles_.size() == particles_.capacity()) {
        particles_.erase(particles_.begin(),
                         particles_.begin() + static_cast<std::ptrdiff_t>(front_));
        front_ = 0;
    }
}

void ParticleEmitter::spawnAt(Vec3 position) {
    if (static_cast<int>(particles().size()) >= settings.maxParticles) {
        return;
    }
    reserveOnce();
    Particle p;
    p.origin = position;
    // A tracer's particles are born still, all alike: no turn of a zero velocity into the
    // world, and no random numbers that would only be multiplied by nought.
    const Vec3 launch = settings.velocity == Vec3(0.0f)
                            ? Vec3(0.0f)
                            : transform().transformDirection(settings.velocity);
    p.launch = launch;
    if (settings.spread != 0.0f) {
        const Vec3 jitter{random(-1.0f, 1.0f), random(-1.0f, 1.0f), random(-1.0f, 1.0f)};
        p.launch += jitter * settings.spread;
    }
    if (settings.ringRadius > 0.0f) {
        // The golden angle spreads any number of particles evenly round the circle, a burst
        // as well as a steady stream, without a random gap.
        const float angle = 2.3999632f * static_cast<float>(ringBorn_++);
        const Vec3 outward =
            transform().transformDirection({std::cos(angle), 0.0f, std::sin(angle)});
        p.origin += outward * settings.ringRadius;
        p.launch += outward * settings.ringSpeed;
    }
    const float jitter = settings.lifetimeJitter != 0.0f ? random(-1.0f, 1.0f) : 0.0f;
    p.lifetime = std::max(0.05f, settings.lifetime + jitter * settings.lifetimeJitter);
    noteLifetime(p.lifetime);
    makeRoom();
    particles_.push_back(p);
}

void ParticleEmitter::update() {
    const float dt = time().deltaTime;
    const bool emits = emitting_ && settings.rate > 0.0f;
    int count = 0;
    if (emits) {
        owed_ += settings.rate * dt;
        count = static_cast<int>(owed_);
        owed_ -= static_cast<float>(count);
    }
    if (settings.alongPath) {
        // Only a trail needs where the emitter stood last frame (worked out through the parents).
        const Vec3 here = transform().position();
        if (emits && moved_) {
            trail(lastPosition_, here, count);
        } else if (emits) {
            emit(count);
        }
        lastPosition_ = here;
        moved_ = true;
    } else if (emits) {
        emit(count);
    }
    age(dt);
    if (settings.destroyWhenDone && !isAlive()) {
        world().destroy(&gameObject());
    }
}

void ParticleEmitter::trail(Vec3 from, Vec3 to, int count) {
    // Oldest first, so the trail ages from its tail to where the emitter is now.
    const bool alike = settings.velocity == Vec3(0.0f) && settings.spread == 0.0f &&
                       settings.lifetimeJitter == 0.0f && settings.ringRadius <= 0.0f;
    if (!alike) {
        for (int i = 0; i < count; ++i) {
            spawnAt(from + (to - from) * (float(i + 1) / float(count)));
        }
        return;
    }
    // A tracer's: born still, each as the next, as spawnAt would make them.
    const float lifetime = std::max(0.05f, settings.lifetime);
    if (count > 0) {
        reserveOnce();
        noteLifetime(lifetime);
    }
    for (int i = 0; i < count && static_cast<int>(particles().size()) < settings.maxParticles;
         ++i) {
        makeRoom();
        particles_.push_back(
            {from + (to - from) * (float(i + 1) / float(count)), Vec3(0.0f), 0.0f, lifetime});
    }
}

void ParticleEmitter::noteLifetime(float lifetime) {
    if (front_ < particles_.size() && particles_.back().lifetime != lifetime) {
        lifetimesDiffer_ = true;
    }
}

void ParticleEmitter::age(float dt) {
    for (Particle *p = particles_.data() + front_, *end = particles_.data() + particles_.size();
         p != end; ++p) {
        p->age += dt;
    }
    // All are born at age nought and age alike, so ages fall from the oldest, at the front, to
    // the youngest: with one lifetime for all, the dead are the ones in front, and are left
    // behind the front mark.
    while (front_ < particles_.size() && particles_[front_].age >= particles_[front_].lifetime) {
        ++front_;
    }
    if (lifetimesDiffer_) {
        const auto living = particles_.begin() + static_cast<std::ptrdiff_t>(front_);
        particles_.erase(std::remove_if(living, particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());
    }
    if (front_ == particles_.size()) {
        particles_.clear();
        front_ = 0;
        lifetimesDiffer_ = false;
    }
}

ParticleLook ParticleEmitter::look(const Particle& p) const {
    // Drag takes the same share of the speed each moment, so the launch speed fades as
    // e^(-drag t) and gravity's pull builds up towards drag's balance.
    const float t = p.age;
    const Vec3 gravity = settings.gravity;
    ParticleLook out;
    if (settings.drag > 0.0f) {
        const float k = settings.drag;
        const float kept = std::exp(-k * t);     // the share of a speed still held
        const float carried = (1.0f - kept) / k; // how far a unit of launch speed has carried
        out.velocity = p.launch * kept + gravity * carried;
        out.position = p.origin + p.launch * carried + gravity * ((t - carried) / k);
    } else {
        out.velocity = p.launch + gravity * t;
        out.position = p.origin + p.launch * t + gravity * (0.5f * t * t);
    }
    const float f = std::min(t / p.lifetime, 1.0f);
    out.size = settings.startSize + (settings.endSize - settings.startSize) * f;
    out.color = settings.startColor + (settings.endColor - settings.startColor) * f;
    return out;
}

} // namespace eng
