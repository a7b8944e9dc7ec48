#pragma once

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/World.h"

// Registers `self` as the one instance of its class for the run, kept across scene loads; a
// later copy, made while one is registered, removes its own object. False for such a copy.
template <class T> bool registerSingleInstance(T& self, eng::Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        self.world().destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    self.world().keepAcrossScenes(&self.gameObject());
    return true;
}
