#include "platform/Handle.h"

#include <vector>

namespace eng::handles {
namespace {

struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty
    std::vector<std::uint32_t> freeSlots;
};

Table& table() {
    static Table t;
    return t;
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
    ++s.generation;
    t.freeSlots.push_back(handle.slot);
}

void* lookup(Handle handle) {
    const Table& t = table();
    if (handle.slot == 0 || handle.slot >= t.slots.size()) {
        return nullptr;
    }
    const Slot& s = t.slots[handle.slot];
    return s.generation == handle.generation ? s.target : nullptr;
}

} // namespace eng::handles
