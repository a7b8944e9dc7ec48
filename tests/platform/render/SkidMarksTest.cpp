#include "platform/render/SkidMarks.h"

#include "tests/platform/WorldFixture.h"

namespace {

class SkidMarksTest : public WorldTest {
protected:
    eng::SkidMarks* make() {
        eng::World::BuildScope scope(world);
        return world.createObject("SkidMarks")->addComponent<eng::SkidMarks>();
    }
    // Mark k runs from (k, 0, 0) to (k + 0.4, 0, 0): its start tells which one it is.
    static void lay(eng::SkidMarks& ring, int from, int count) {
        for (int k = from; k < from + count; ++k) {
            ring.add({float(k), 0.0f, 0.0f}, {float(k) + 0.4f, 0.0f, 0.0f}, 0.25f);
        }
    }
};

// A long skid overwrites the oldest marks and never holds more than the ring.
TEST_F(SkidMarksTest, TheRingKeepsTheNewestMarksOnceFull) {
    eng::SkidMarks* ring = make();
    constexpr int kFull = eng::SkidMarks::kCapacity;
    lay(*ring, 0, kFull - 1);
    EXPECT_EQ(ring->size(), kFull - 1);
    EXPECT_EQ(ring->mark(0).from.x, 0.0f);
    lay(*ring, kFull - 1, 1);
    EXPECT_EQ(ring->size(), kFull);
    EXPECT_EQ(ring->mark(0).from.x, 0.0f) << "just full: nothing lost yet";

    lay(*ring, kFull, kFull + 7); // round more than once
    EXPECT_EQ(ring->size(), kFull);
    EXPECT_EQ(ring->count(), kFull);
    for (int i = 0; i < kFull; ++i) {
        ASSERT_EQ(ring->mark(i).from.x, float(kFull + 7 + i)) << "oldest first, in order, at " << i;
    }
}

// A mark fades over its lifetime of game time; it is still counted just short of the end.
TEST_F(SkidMarksTest, MarksFadeOutOverTheirLifetime) {
    eng::SkidMarks* ring = make();
    ring->lifetime = 2.0f;
    lay(*ring, 0, 1);
    frames(60); // 1 s
    lay(*ring, 1, 1);
    EXPECT_NEAR(ring->strength(ring->mark(0), world.time().time), 0.5f, 0.02f);
    EXPECT_EQ(ring->count(), 2);
    frames(59);
    EXPECT_EQ(ring->count(), 2) << "just short of its 2 s";
    frames(2);
    EXPECT_EQ(ring->count(), 1) << "the first one is gone, the second is at 1 s";
    frames(60);
    EXPECT_EQ(ring->count(), 0);
}

} // namespace
