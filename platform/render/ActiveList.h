#pragma once

#include <algorithm>
#include <vector>

namespace eng {

// The shown and enabled components of one kind, kept by their onEnable and onDisable, so the
// renderer walks a flat list instead of the object tree. Components of every world share the
// list; readers keep those of their own world.
template <class T> class ActiveList {
public:
    static void add(T* item) { items().push_back(item); }
    static void remove(T* item) {
        auto& v = items();
        // Keeps the order, so "the first shown light" stays the same one.
        if (auto it = std::find(v.begin(), v.end(), item); it != v.end()) {
            v.erase(it);
        }
    }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace eng
