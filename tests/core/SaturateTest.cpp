/*
 * Checks that wide sums are clamped to the int range instead of wrapping, first through saturate
 * itself and then through progress::add on an in-memory store.
 */
#include "core/Saturate.h"
#include "core/ProgressKeys.h"
#include "platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Saturate, StopsAtTheThirtyTwoBitLimits) {
    const std::pair<std::int64_t, int> cases[] = {
        {0, 0},
        {-17, -17},
        {INT_MAX, INT_MAX},
        {std::int64_t{INT_MAX} + 1, INT_MAX},
        {5 * std::int64_t{INT_MAX}, INT_MAX}, // five levels a mission, mission 2147483647
        {INT_MIN, INT_MIN},
        {std::int64_t{INT_MIN} - 1, INT_MIN},
    };
    for (const auto& [wide, expected] : cases) {
        EXPECT_EQ(saturate(wide), expected) << wide;
    }
}

TEST(ProgressKeys, AddingStopsAtTheLimitsOfAStoredValue) {
    eng::MemoryStore store;
    store.setInt(progress::CashPref, INT_MAX - 5);
    // INT_MAX - 5 plus 20 would pass the limit by 15, so the stored value ends at INT_MAX.
    progress::add(store, progress::CashPref, 20);
    EXPECT_EQ(progress::read(store, progress::CashPref), INT_MAX);
    store.setInt(progress::CashPref, INT_MIN + 3);
    // Here the sum would fall 22 below INT_MIN.
    progress::add(store, progress::CashPref, -25);
    EXPECT_EQ(progress::read(store, progress::CashPref), INT_MIN);
}

} // namespace
