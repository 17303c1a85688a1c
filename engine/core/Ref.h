#pragma once
// Weak references to scene objects and components: a slot index plus a generation,
// checked on every access, so a reference to something destroyed reads as null.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live thing
    bool operator==(const Handle&) const = default;
};

// The process-wide slot table behind every Ref. Slots are reused; generations are not.
class LiveRegistry {
public:
    static Handle add(void* thing);
    static void remove(Handle h);
    static void* get(Handle h) {
        auto& s = slots();
        if (h.generation == 0 || h.slot >= s.size()) return nullptr;
        const Slot& slot = s[h.slot];
        return slot.generation == h.generation ? slot.thing : nullptr;
    }
    static size_t liveCount();

private:
    struct Slot {
        void* thing = nullptr;
        uint32_t generation = 0;
    };
    // In line, as every Ref access goes through it (thousands a frame); one table for the program.
    static std::vector<Slot>& slots() {
        static std::vector<Slot> s(1);  // slot 0 stays unused so a zero handle is never live
        return s;
    }
    static std::vector<uint32_t>& freeSlots();
};

// Anything that can be referred to weakly: scene objects and components.
class Referable {
public:
    Referable() : handle_(LiveRegistry::add(this)) {}
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    virtual ~Referable() { LiveRegistry::remove(handle_); }
    Handle handle() const { return handle_; }

protected:
    // Ends every reference now, before the memory goes.
    void retire() { LiveRegistry::remove(handle_); }

private:
    Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* t) : handle_(t ? static_cast<const Referable*>(t)->handle() : Handle{}), ptr_(t) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return LiveRegistry::get(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = Ref(); }

private:
    Handle handle_;
    T* ptr_ = nullptr;
};

}  // namespace eng
