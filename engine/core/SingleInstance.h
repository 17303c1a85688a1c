#pragma once
// The three kinds of single instance the game uses.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

// 1. A static slot that the first component created keeps: `static Ref<T> Instance;`
//    and in onCreate `claimInstance(Instance, this);`. The slot reads null once it is destroyed.
template <class T>
bool claimInstance(Ref<T>& slot, T* self) {
    if (slot) return slot.get() == self;
    slot = self;
    return true;
}

// 2. A component that keeps itself across scene loads; later duplicates destroy themselves at once.
//    Derived types put their own start-up work in awake(), which only the instance runs.
template <class T>
class PersistentInstance : public Component {
public:
    static T* existing() { return slot().get(); }
    // The instance, created on an object of its own when there is none yet.
    static T* inst() {
        if (T* t = slot().get()) return t;
        Engine* e = Engine::current();
        if (!e) return nullptr;
        SceneObject* o = e->createObject(T::kTypeName);
        o->keepAcrossLoads();
        T* t = o->addComponent<T>();
        // Inside a build its creation waits for the build's end; a second inst() meanwhile must
        // find this one rather than make another.
        if (!slot()) slot() = t;
        return t;
    }

protected:
    virtual void awake() {}
    void onCreate() final {
        T* self = static_cast<T*>(this);
        if (slot() && slot().get() != self) {
            engine().destroyNow(object());
            return;
        }
        slot() = self;
        object().keepAcrossLoads();
        for (T* other : engine().template findComponents<T>(true))
            if (other != self) engine().destroyNow(other->object());
        awake();
    }

private:
    static Ref<T>& slot() {
        static Ref<T> s;
        return s;
    }
};

// 3. A plain object created once on first use, under a lock.
template <class T>
class LockedSingleton {
public:
    static T& inst() {
        T* p = ptr().load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard<std::mutex> guard(lock());
        p = ptr().load(std::memory_order_relaxed);
        if (!p) {
            static std::unique_ptr<T> owner(new T());
            p = owner.get();
            ptr().store(p, std::memory_order_release);
        }
        return *p;
    }

private:
    static std::atomic<T*>& ptr() {
        static std::atomic<T*> p{nullptr};
        return p;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

}  // namespace eng
