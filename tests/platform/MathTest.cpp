/*
 * Checks the angle, rotation and interpolation helpers, in degrees, against results known by hand,
 * and slerp at its far end against glm.
 */
#include "platform/Math.h"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

using namespace eng;

// From 350 to 10 is +20 and not -340, so halfway is 360. The result is not wrapped: three quarters
// gives 365, which repeat() brings to 5.
TEST(Math, HeadingInterpolationTakesTheShorterArcThroughZero) {
    EXPECT_NEAR(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(repeat(lerpAngle(350.0f, 10.0f, 0.75f), 360.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(deltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
}

TEST(Math, EulerAnglesRoundTripInDegrees) {
    const Vec3 cases[] = {{0, 90, 0}, {30, 200, 0}, {10, 45, 20}, {350, 10, 5}};
    for (Vec3 e : cases) {
        const Vec3 back = toEuler(fromEuler(e));
        for (int i = 0; i < 3; ++i) {
            // deltaAngle treats angles a full turn apart as equal, so 350 coming back as -10
            // passes.
            EXPECT_NEAR(deltaAngle(back[i], e[i]), 0.0f, 1e-3f) << e.x << " " << e.y << " " << e.z;
        }
    }
}

TEST(Math, HeadingNinetyTurnsForwardToTheRight) {
    const Vec3 f = fromEuler({0, 90, 0}) * kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    const Vec3 down = fromEuler({30, 0, 0}) * kForward;
    EXPECT_LT(down.y, 0.0f); // positive pitch looks down
}

// The direction need not have length 1, as {1, 1, 1} shows.
TEST(Math, LookRotationPointsForwardAtTheTarget) {
    const Quat q = lookRotation({-1, 0, 0});
    EXPECT_NEAR(toEuler(q).y, 270.0f, 1e-3f);
    const Vec3 f = lookRotation({1, 1, 1}) * kForward;
    EXPECT_NEAR(glm::dot(f, glm::normalize(Vec3{1, 1, 1})), 1.0f, 1e-5f);
}

// The whole way along the arc is worked out apart (poses blend fully every frame): it must
// give glm's result to the bit, for turns on either side of the sphere and nearly none.
TEST(Math, SlerpTheWholeWayMatchesTheLibraryToTheBit) {
    std::uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. Dividing by 2 to the 23rd and
        // taking 1 away gives values from -1 up to just below 1.
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < 2000; ++i) {
        const Quat from = glm::normalize(Quat(next(), next(), next(), next()));
        Quat to = glm::normalize(Quat(next(), next(), next(), next()));
        if (i % 10 == 0) {
            to = glm::normalize(from * fromEuler({0.0f, 1e-3f * next(), 0.0f})); // nearly none
        }
        // 1.5 lies past the end and must give the same result as 1.
        for (const float t : {1.0f, 1.5f}) {
            const Quat ours = slerp(from, to, t), glms = glm::slerp(from, to, 1.0f);
            for (int k = 0; k < 4; ++k) {
                // Comparing bit patterns also tells 0 from -0, which == on floats would not.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(ours[k]),
                          std::bit_cast<std::uint32_t>(glms[k]))
                    << i << " " << k;
            }
        }
    }
}

// lerp holds its share between 0 and 1, and moveTowards stops at the target: from 9 a step of 3
// ends at 10, not 12.
TEST(Math, ClampedLerpAndMoveTowards) {
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    const Vec3 v = moveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 10}, 4.0f);
    EXPECT_FLOAT_EQ(v.z, 4.0f);
    const float q = angleBetween(slerp(kIdentity, fromEuler({0, 90, 0}), 0.5f), kIdentity);
    EXPECT_NEAR(q, 45.0f, 1e-3f);
}
