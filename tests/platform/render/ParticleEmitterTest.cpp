#include "platform/render/ParticleEmitter.h"

#include "tests/platform/WorldFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

class ParticleEmitterTest : public WorldTest {
protected:
    eng::ParticleEmitter* make(eng::ParticlePreset preset) {
        eng::World::BuildScope scope(world);
        eng::GameObject* o = world.createObject("effect");
        o->transform().setPosition({5.0f, 0.0f, 0.0f});
        return o->addComponent<eng::ParticleEmitter>(preset);
    }
    // A stream of particles born still at the emitter, with these settings from its first frame
    // (not the preset's); `change` sets any others.
    eng::ParticleEmitter* stream(const std::string& name, float rate, float lifetime, float jitter,
                                 int maxParticles,
                                 const std::function<void(eng::ParticleSettings&)>& change = {}) {
        eng::World::BuildScope scope(world);
        auto* emitter = world.createObject(name)->addComponent<eng::ParticleEmitter>();
        eng::ParticleSettings& s = emitter->settings;
        s.burst = 0;
        s.rate = rate;
        s.lifetime = lifetime;
        s.lifetimeJitter = jitter;
        s.spread = 0.0f;
        s.velocity = eng::Vec3(0.0f);
        s.maxParticles = maxParticles;
        if (change) {
            change(s);
        }
        return emitter;
    }
};

TEST_F(ParticleEmitterTest, SmokeEmitsAtItsRateRisesAndStaysUnderItsCap) {
    eng::ParticleEmitter* smoke = make(eng::ParticlePreset::Smoke);
    frames(60); // one second at 8 a second
    EXPECT_NEAR(static_cast<int>(smoke->particles().size()), 8, 1);
    for (const eng::Particle& p : smoke->particles()) {
        EXPECT_GT(smoke->look(p).position.y, 0.0f) << "smoke rises";
        EXPECT_GT(smoke->look(p).size, smoke->settings.startSize);
    }
    smoke->settings.rate = 1000.0f;
    frames(30);
    EXPECT_EQ(static_cast<int>(smoke->particles().size()), smoke->settings.maxParticles);

    smoke->stop();
    frames(60 * 6);
    EXPECT_TRUE(smoke->particles().empty()) << "stopped smoke fades out";
    EXPECT_FALSE(smoke->isAlive());
}

TEST_F(ParticleEmitterTest, ExplosionBurstsOnceAndCanRemoveItsObject) {
    eng::ParticleEmitter* boom = make(eng::ParticlePreset::Explosion);
    boom->settings.destroyWhenDone = true;
    eng::ObjectRef object = &boom->gameObject();
    frames(1);
    EXPECT_EQ(static_cast<int>(boom->particles().size()), boom->settings.burst);
    EXPECT_FALSE(boom->isEmitting());
    frames(120);
    EXPECT_EQ(object.get(), nullptr) << "a finished one-shot effect removes its object";
}

TEST_F(ParticleEmitterTest, SparksFallAndHiddenEmittersLeaveTheDrawList) {
    eng::ParticleEmitter* sparks = make(eng::ParticlePreset::Sparks);
    frames(1);
    ASSERT_FALSE(sparks->particles().empty());
    const auto count = std::count(eng::ParticleEmitter::active().begin(),
                                  eng::ParticleEmitter::active().end(), sparks);
    EXPECT_EQ(count, 1);
    frames(16);
    ASSERT_FALSE(sparks->particles().empty());
    float meanVy = 0.0f;
    for (const eng::Particle& p : sparks->particles()) {
        meanVy += sparks->look(p).velocity.y;
    }
    EXPECT_LT(meanVy, 0.0f) << "gravity pulls sparks down";

    sparks->gameObject().setActive(false);
    EXPECT_EQ(std::count(eng::ParticleEmitter::active().begin(),
                         eng::ParticleEmitter::active().end(), sparks),
              0);
}

// A tracer moving 3 units a frame: its particles fill the way it went, with no gap wider
// than its particles, where a plain emitter heaps each frame's particles in one spot.
TEST_F(ParticleEmitterTest, AnEmitterAlongItsPathLeavesAnUnbrokenTrail) {
    for (const bool alongPath : {true, false}) {
        SCOPED_TRACE(alongPath);
        eng::ParticleEmitter* trail = stream("tracer", 600.0f, 1.0f, 0.0f, 200, // 10 a frame
                                             [&](eng::ParticleSettings& s) {
                                                 s.startSize = s.endSize = 0.5f;
                                                 s.alongPath = alongPath;
                                             });
        for (int f = 0; f < 6; ++f) {
            frames(1);
            trail->transform().translate({0.0f, 0.0f, 3.0f});
        }
        frames(1);
        std::vector<float> z;
        for (const eng::Particle& p : trail->particles()) {
            z.push_back(trail->look(p).position.z);
        }
        std::sort(z.begin(), z.end());
        float widest = 0.0f;
        for (std::size_t k = 1; k < z.size(); ++k) {
            widest = std::max(widest, z[k] - z[k - 1]);
        }
        ASSERT_FALSE(z.empty());
        EXPECT_NEAR(z.back(), 18.0f, 1e-3f) << "the newest is where the emitter is";
        if (alongPath) {
            EXPECT_LE(widest, trail->settings.startSize);
        } else {
            EXPECT_NEAR(widest, 3.0f, 1e-3f);
        }
        world.destroy(&trail->gameObject());
        frames(1);
    }
}

// One a frame, each with its own lifetime, so particles die out of birth order: the living stay
// oldest first, none outlives its lifetime, and those born still start to fall once gravity
// pulls (a still one is only left in place while nothing acts on it).
TEST_F(ParticleEmitterTest, TheLivingKeepTheirOrderWhenOthersDieAndStillOnesFallUnderGravity) {
    eng::ParticleEmitter* still = stream("still", 60.0f, 0.5f, 0.3f, 200);
    frames(120);
    const auto& living = still->particles();
    ASSERT_GT(living.size(), 5u);
    for (std::size_t k = 0; k < living.size(); ++k) {
        EXPECT_LT(living[k].age, living[k].lifetime) << k;
        EXPECT_EQ(still->look(living[k]).position, eng::Vec3(0.0f)) << "nothing moves it";
        if (k > 0) {
            EXPECT_GT(living[k - 1].age, living[k].age) << "oldest first, at " << k;
        }
    }
    still->settings.gravity = {0.0f, -9.81f, 0.0f};
    frames(2);
    for (const eng::Particle& p : still->particles()) {
        EXPECT_LT(still->look(p).position.y, 0.0f) << "born still, pulled down";
    }
}

// A tracer running long: its births fill the room kept for its particles many times over, and
// a shorter lifetime set on the way makes the newest die before older ones. At every step the
// list holds exactly the living, oldest first, and its length settles at rate × lifetime.
TEST_F(ParticleEmitterTest, ALongTrailKeepsExactlyItsLivingThroughALifetimeChange) {
    eng::ParticleEmitter* trail = stream("tracer", 120.0f, 0.25f, 0.0f, 40, // 2 a frame
                                         [](eng::ParticleSettings& s) { s.alongPath = true; });
    const auto expectOnlyTheLivingInOrder = [&](int frame) {
        const auto living = trail->particles();
        for (std::size_t k = 0; k < living.size(); ++k) {
            EXPECT_LT(living[k].age, living[k].lifetime) << "frame " << frame << ", " << k;
            if (k > 0) {
                EXPECT_GE(living[k - 1].age, living[k].age) << "frame " << frame << ", " << k;
            }
        }
    };
    for (int f = 0; f < 200; ++f) {
        frames(1);
        trail->transform().translate({0.0f, 0.0f, 1.0f});
        expectOnlyTheLivingInOrder(f);
    }
    EXPECT_NEAR(static_cast<double>(trail->particles().size()), 30.0, 2.0);
    trail->settings.lifetime = 0.1f;
    for (int f = 200; f < 260; ++f) {
        frames(1);
        trail->transform().translate({0.0f, 0.0f, 1.0f});
        expectOnlyTheLivingInOrder(f);
    }
    EXPECT_NEAR(static_cast<double>(trail->particles().size()), 12.0, 2.0);
    trail->stop();
    frames(10);
    EXPECT_TRUE(trail->particles().empty());
    EXPECT_FALSE(trail->isAlive());
}

} // namespace

namespace {

// A burst born on a ring lies on the circle round the object, spread all the way round with no
// wide gap, and races outward; a stream keeps filling the same circle.
TEST_F(ParticleEmitterTest, ARingBurstSpreadsEvenlyRoundItsCircleAndMovesOutward) {
    eng::ParticleEmitter* ring = nullptr;
    {
        eng::World::BuildScope scope(world);
        eng::GameObject* o = world.createObject("ring");
        o->transform().setPosition({5.0f, 1.0f, -2.0f});
        ring = o->addComponent<eng::ParticleEmitter>(eng::ParticlePreset::Explosion);
        eng::ParticleSettings& s = ring->settings;
        s.burst = 24;
        s.maxParticles = 24;
        s.velocity = eng::Vec3(0.0f);
        s.spread = 0.0f;
        s.drag = 0.0f;
        s.ringRadius = 2.0f;
        s.ringSpeed = 10.0f;
    }
    const eng::Vec3 centre{5.0f, 1.0f, -2.0f};
    ASSERT_EQ(ring->particles().size(), 24u);
    std::vector<float> angles;
    for (const eng::Particle& p : ring->particles()) {
        const eng::ParticleLook look = ring->look(p);
        const eng::Vec3 off = look.position - centre;
        EXPECT_NEAR(off.y, 0.0f, 1e-4f) << "a level ring";
        EXPECT_NEAR(glm::length(off), 2.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(off), look.velocity), 10.0f, 1e-3f) << "outward";
        angles.push_back(std::atan2(off.z, off.x));
    }
    std::sort(angles.begin(), angles.end());
    float widest = angles.front() + 6.2831853f - angles.back();
    for (std::size_t k = 1; k < angles.size(); ++k) {
        widest = std::max(widest, angles[k] - angles[k - 1]);
    }
    EXPECT_LT(widest, 2.0f * 6.2831853f / 24.0f) << "no gap of more than two even steps";

    frames(6); // 0.1 s at 10 a second outward
    for (const eng::Particle& p : ring->particles()) {
        EXPECT_NEAR(glm::length(ring->look(p).position - centre), 3.0f, 0.05f);
    }
}

} // namespace

namespace {

// Where a particle is follows from its age alone: under drag and gravity it must be where a
// fine step-by-step flight puts it.
TEST_F(ParticleEmitterTest, AParticleIsWhereAFineFlightUnderDragAndGravityPutsIt) {
    eng::ParticleEmitter* smoke = make(eng::ParticlePreset::Smoke);
    for (const float drag : {0.0f, 0.2f, 1.5f}) {
        SCOPED_TRACE(drag);
        smoke->settings.drag = drag;
        smoke->settings.gravity = {0.0f, -9.81f, 0.0f};
        eng::Particle p;
        p.origin = {1.0f, 2.0f, 3.0f};
        p.launch = {3.0f, 6.0f, -2.0f};
        p.lifetime = 5.0f;
        p.age = 1.2f;
        glm::dvec3 position(p.origin), velocity(p.launch);
        const glm::dvec3 gravity(smoke->settings.gravity);
        const int steps = 100000;
        const double dt = double(p.age) / steps;
        for (int i = 0; i < steps; ++i) {
            const glm::dvec3 pull = gravity - velocity * double(drag);
            position += (velocity + pull * (0.5 * dt)) * dt;
            velocity += pull * dt;
        }
        const eng::ParticleLook look = smoke->look(p);
        EXPECT_LT(glm::distance(glm::dvec3(look.position), position), 1e-3);
        EXPECT_LT(glm::distance(glm::dvec3(look.velocity), velocity), 1e-3);
        EXPECT_FLOAT_EQ(look.size,
                        smoke->settings.startSize +
                            (smoke->settings.endSize - smoke->settings.startSize) * (1.2f / 5.0f));
    }
}

} // namespace
