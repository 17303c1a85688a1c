#pragma once
// The two single-instance bases of the publisher layer.
#include "engine/core/SingleInstance.h"

// A component that is the one instance of its type and survives scene loads: `inst()` creates it on
// an object named after the type when there is none; a later copy destroys itself when created.
// Derived types befriend nothing and put their start-up work in awake().
template <class T>
using PersistentSingleton = eng::PersistentInstance<T>;

// A plain object created once, on first use, under a lock. T keeps its constructor private and
// declares `friend class eng::LockedSingleton<T>;`.
template <class T>
class Singleton {
public:
    static T& inst() { return eng::LockedSingleton<T>::inst(); }

protected:
    Singleton() = default;
};
