/*
 * Checks a list of pointers that may gain and lose members while it is being walked, also by a
 * walk nested in another. The tests change the list from inside or between walks, then compare the
 * members visited and those left with the expected order.
 */
#include "platform/WalkSafeList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using eng::WalkSafeList;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::vector<int> members(const WalkSafeList<int>& list) {
    std::vector<int> out;
    for (const int* item : list) {
        out.push_back(*item);
    }
    return out;
}

TEST(WalkSafeList, MembersJoinAndLeaveDuringAWalkWithoutBreakingIt) {
    int items[6] = {0, 1, 2, 3, 4, 5};
    WalkSafeList<int> list;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(list.add(&items[i]));
    }
    EXPECT_FALSE(list.add(&items[1])) << "a member is in the list once";

    // Item 0 takes out 2 before the walk gets there and adds 4. Item 1 takes out itself and 0, and
    // the walk still goes on to 3. Item 4 adds 5, which is reached last.
    std::vector<int> visited;
    list.forEach([&](int& item) {
        visited.push_back(item);
        if (item == 0) {
            list.remove(&items[2]); // a later member: skipped
            list.add(&items[4]);    // a newcomer: reached in the same walk
        }
        if (item == 1) {
            list.remove(&items[1]); // itself
            list.remove(&items[0]); // one already walked
        }
        if (item == 4) {
            list.add(&items[5]);
        }
    });
    EXPECT_THAT(visited, ElementsAre(0, 1, 3, 4, 5));
    EXPECT_THAT(members(list), ElementsAre(3, 4, 5));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_FALSE(list.contains(&items[1]));
    EXPECT_FALSE(list.remove(&items[1])) << "not a member any more";
}

TEST(WalkSafeList, KeepsItsOrderAndFindsItsMembersAfterClosingGaps) {
    std::vector<int> items(100);
    WalkSafeList<int> list;
    for (int i = 0; i < 100; ++i) {
        items[static_cast<std::size_t>(i)] = i;
        list.add(&items[static_cast<std::size_t>(i)]);
    }
    // Removing all but every tenth closes the gaps at some point; the members left must still be
    // found where they now stand.
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0) {
            expected.push_back(i);
        } else {
            EXPECT_TRUE(list.remove(&items[static_cast<std::size_t>(i)]));
        }
    }
    EXPECT_THAT(members(list), ElementsAreArray(expected));
    // 50 is now the sixth member, so a position remembered from before the gaps closed would miss
    // it.
    EXPECT_TRUE(list.remove(&items[50]));
    EXPECT_TRUE(list.add(&items[1]));
    // 1 was removed earlier, so it joins as a newcomer at the end and does not get its old place
    // back.
    EXPECT_THAT(members(list), ElementsAre(0, 10, 20, 30, 40, 60, 70, 80, 90, 1));
}

TEST(WalkSafeList, ANestedWalkLeavesTheOuterOneItsPlace) {
    std::vector<int> items(8);
    WalkSafeList<int> list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = static_cast<int>(i);
        list.add(&items[i]);
    }
    std::vector<int> outer;
    list.forEach([&](int& item) {
        outer.push_back(item);
        if (item == 1) {
            // Enough removals to close the gaps, were no walk going on.
            list.forEach([&](int& inner) {
                // Leaves only 1 and 7. Were the gaps closed here, 7 would move to the second
                // place, which the outer walk has already reached, and would be missed.
                if (inner != 1 && inner != 7) {
                    list.remove(&inner);
                }
            });
        }
    });
    EXPECT_THAT(outer, ElementsAre(0, 1, 7));
    EXPECT_THAT(members(list), ElementsAre(1, 7));
}

} // namespace
