/*
 * Asks one SiblingRef again after each component added to or removed from its object, so that an
 * outdated answer, a miss included, would show.
 */
#include "platform/SiblingRef.h"
#include "tests/platform/WorldFixture.h"

namespace {

class Part : public eng::Component {};

TEST_F(WorldTest, ASiblingReferenceFollowsComponentsAddedAndRemovedLater) {
    eng::GameObject* object = world.createObject("car");
    world.flushCreation();
    eng::SiblingRef<Part> part;
    EXPECT_EQ(part.get(*object), nullptr);

    Part* first = object->addComponent<Part>();
    EXPECT_EQ(part.get(*object), first) << "added after the first use";
    Part* second = object->addComponent<Part>();
    EXPECT_EQ(part.get(*object), first) << "the first one stays the one found";

    world.destroy(first);
    // Removal waits for the end of the frame, so one must pass first.
    frames(1);
    EXPECT_EQ(part.get(*object), second);
    world.destroy(second);
    frames(1);
    EXPECT_EQ(part.get(*object), nullptr);
}

} // namespace
