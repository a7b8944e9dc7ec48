#pragma once

#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace eng {

// A component of the same object that another component uses every frame, found once rather
// than on every use. It answers as getComponent<T>() would: the first T of the object not
// removed. While it holds one it asks nothing; once that one is removed (or while there is
// none) it looks again, so a component added later, or the next one after a removal, is found.
template <class T> class SiblingRef {
public:
    T* get(const GameObject& object) {
        if (T* held = held_.get()) {
            return held;
        }
        T* found = object.getComponent<T>();
        held_ = found;
        return found;
    }

private:
    Ref<T> held_;
};

} // namespace eng
