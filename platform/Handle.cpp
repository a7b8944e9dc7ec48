/*
 * Maps slot numbers to object pointers in one process-wide table; acquire hands out freed slots
 * first, and gSlots gives inline lookups the array's current address and size.
 */
#include "platform/Handle.h"

#include <vector>

namespace eng::handles {

constinit detail::SlotView detail::gSlots;

namespace {

using detail::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
};

Table& table() {
    static Table t;
    return t;
}

void publish(const Table& t) {
    detail::gSlots = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
}

} // namespace

Handle acquire(void* target) {
    Table& t = table();
    std::uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        publish(t); // the slots may have moved
    }
    t.slots[slot].target = target;
    return {slot, t.slots[slot].generation};
}

void release(Handle handle) {
    Table& t = table();
    if (lookup(handle) == nullptr) {
        return;
    }
    Slot& s = t.slots[handle.slot];
    s.target = nullptr;
    // Outdates every copy of the handle: one made at generation 1 no longer matches 2, so a second
    // release of it returns early instead of queueing the slot twice.
    ++s.generation;
    t.freeSlots.push_back(handle.slot);
}

} // namespace eng::handles
