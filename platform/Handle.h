#pragma once

#include "platform/Assert.h"

#include <cstdint>
#include <type_traits>

namespace eng {

class GameObject;
class Component;

// A generation-checked slot id. Objects and components get one at creation; it reads as empty
// once they are removed, so references that outlive their target are safe.
struct Handle {
    std::uint32_t slot = 0; // 0 is never a live slot
    std::uint32_t generation = 0;
    friend bool operator==(Handle, Handle) = default;
};

namespace handles {
Handle acquire(void* target);
void release(Handle handle);

namespace detail {
struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};
// Where the slots are now: read by every reference on every get, so the reading is inline.
// Plain values, set before the first handle is made, so no order of starting up can find them
// unset.
struct SlotView {
    const Slot* slots = nullptr;
    std::uint32_t count = 0;
};
extern constinit SlotView gSlots;
} // namespace detail

inline void* lookup(Handle handle) {
    const detail::SlotView view = detail::gSlots;
    if (handle.slot == 0 || handle.slot >= view.count) {
        return nullptr;
    }
    const detail::Slot& s = view.slots[handle.slot];
    return s.generation == handle.generation ? s.target : nullptr;
}
} // namespace handles

// A weak reference to an object or a component: reads as null after removal.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : handle_(target ? target->handle() : Handle{}) {} // NOLINT: implicit on purpose
    Ref(std::nullptr_t) {}                                            // NOLINT

    T* get() const {
        void* p = handles::lookup(handle_);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(p));
        } else {
            return static_cast<T*>(p);
        }
    }
    // Reaching through an empty reference is a mistake of the caller, who should have tested it.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

private:
    T* checked() const {
        T* target = get();
        ENG_ASSERT(target, "an empty reference was dereferenced (never set, or its target was "
                           "removed)");
        return target;
    }

    Handle handle_;
};

using ObjectRef = Ref<GameObject>;

} // namespace eng
