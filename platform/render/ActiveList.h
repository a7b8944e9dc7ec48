#pragma once

#include "platform/WalkSafeList.h"

namespace eng {

// The shown and enabled components of one kind, kept by their onEnable and onDisable, so the
// renderer walks a flat list instead of the object tree. Components of every world share the
// list; readers keep those of their own world. It keeps the order in which they were shown, so
// "the first shown light" stays the same one.
template <class T> WalkSafeList<T>& activeList() {
    static WalkSafeList<T> list;
    return list;
}

} // namespace eng
