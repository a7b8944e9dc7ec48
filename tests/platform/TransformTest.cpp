/*
 * Checks that the world poses a transform keeps stay right when anything above it changes. Two
 * helpers work out the matrix and the rotation from the local values alone, and the test compares
 * them with the kept ones after each of a chain of moves, turns, scalings and changes of parent.
 */
#include "platform/Transform.h"
#include "platform/GameObject.h"

#include "tests/platform/WorldFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Mat4;
using eng::Quat;
using eng::Vec3;

// The world matrix worked out afresh from the local values up the chain.
Mat4 freshWorld(const eng::GameObject& object) {
    const eng::Transform& t = object.transform();
    // A point is scaled first, then turned, then moved. The comparison is exact, so another
    // grouping of these products could differ in the last bit.
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) *
                       glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
    return object.parent() ? freshWorld(*object.parent()) * local : local;
}

Quat freshRotation(const eng::GameObject& object) {
    const Quat local = object.transform().localRotation();
    // Normalizing at every level below the root is part of the expected value: doing it once at
    // the end could round differently.
    return object.parent() ? glm::normalize(freshRotation(*object.parent()) * local) : local;
}

// World poses are kept between asks: after every kind of change above or at an object, asked
// again, they must equal the chain worked out afresh, to the bit.
TEST_F(WorldTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    eng::GameObject* top = world.createObject("top");
    eng::GameObject* middle = world.createObject("middle", top);
    eng::GameObject* leaf = world.createObject("leaf", middle);
    eng::GameObject* other = world.createObject("other");
    middle->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    leaf->transform().setLocalPosition({0.5f, 0.0f, -1.0f});
    other->transform().setPosition({-4.0f, 1.0f, 9.0f});

    // The changes build on each other: each starts from the tree and the poses the one before it
    // left. The leaf stays under middle throughout, so its parent can be followed without a null
    // check below.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"top moved",
         [&] {
             top->transform().setLocalPosition({3.0f, 0.0f, 1.0f});
         }},
        {"top turned",
         [&] {
             top->transform().rotate({0.0f, 37.0f, 5.0f});
         }},
        {"top scaled",
         [&] {
             top->transform().setLocalScale({2.0f, 1.0f, 0.5f});
         }},
        {"middle turned in the world",
         [&] {
             middle->transform().rotate({10.0f, 0.0f, 0.0f}, eng::Space::World);
         }},
        {"leaf placed in the world",
         [&] {
             leaf->transform().setPosition({7.0f, 7.0f, 7.0f});
         }},
        {"middle under other, pose kept", [&] { middle->setParent(other); }},
        {"middle under top, pose not kept", [&] { middle->setParent(top, false); }},
        {"middle to the root, pose not kept", [&] { middle->setParent(nullptr, false); }},
        {"other looks at the leaf",
         [&] { other->transform().lookAt(leaf->transform().position()); }},
        {"middle under other again", [&] { middle->setParent(other, false); }},
        {"other moved along",
         [&] {
             other->transform().translate({0.0f, 0.0f, 2.0f});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->transform().position(); // asked before the change: the pose is kept
        (void)leaf->transform().rotation();
        // Without the two asks above there might be no kept pose to go stale, and the test would
        // pass without proving anything.
        change();
        EXPECT_EQ(leaf->transform().localToWorld(), freshWorld(*leaf));
        EXPECT_EQ(leaf->transform().rotation(), freshRotation(*leaf));
        // The position is expected as the parent's matrix applied to the local position, not as a
        // column of the leaf's own matrix, which might round differently.
        EXPECT_EQ(
            leaf->transform().position(),
            Vec3(freshWorld(*leaf->parent()) * eng::Vec4(leaf->transform().localPosition(), 1.0f)));
    }
}

} // namespace
