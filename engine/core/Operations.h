#pragma once
// Operations published by name, so buttons, animation events, delayed calls, SDK receivers
// and scenarios can call a component without knowing its type.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using OpArg = std::variant<std::monostate, int, float, std::string, bool>;

class OperationTable {
public:
    using Fn = std::variant<std::function<void()>, std::function<void(int)>, std::function<void(float)>,
                            std::function<void(std::string)>, std::function<void(bool)>>;

    template <class C>
    void add(std::string name, C* self, void (C::*fn)()) {
        set(std::move(name), std::function<void()>([self, fn] { (self->*fn)(); }));
    }
    template <class C>
    void add(std::string name, C* self, void (C::*fn)(int)) {
        set(std::move(name), std::function<void(int)>([self, fn](int v) { (self->*fn)(v); }));
    }
    template <class C>
    void add(std::string name, C* self, void (C::*fn)(float)) {
        set(std::move(name), std::function<void(float)>([self, fn](float v) { (self->*fn)(v); }));
    }
    template <class C>
    void add(std::string name, C* self, void (C::*fn)(std::string)) {
        set(std::move(name), std::function<void(std::string)>([self, fn](std::string v) { (self->*fn)(std::move(v)); }));
    }
    template <class C>
    void add(std::string name, C* self, void (C::*fn)(bool)) {
        set(std::move(name), std::function<void(bool)>([self, fn](bool v) { (self->*fn)(v); }));
    }
    void set(std::string name, Fn fn);

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Calls the operation; an argument is converted where it reasonably can be (int to float,
    // number to bool, text to number; a fraction to an int is cut towards zero). False, with `why`
    // when asked, when there is no such operation or the argument does not fit: a number that is
    // not finite, or is out of the parameter's range, is refused rather than cast.
    bool call(std::string_view name, const OpArg& arg = {}, std::string* why = nullptr) const;
    std::vector<std::string> names() const;

private:
    const Fn* find(std::string_view name) const;
    std::vector<std::pair<std::string, Fn>> ops_;
};

}  // namespace eng

// Publishes the member operation `fn` of the calling component under its own name, so the name a
// button, event or scenario calls is written once: ENG_OP(operations(), StartGame).
#define ENG_OP(table, fn) (table).add(#fn, this, &std::remove_pointer_t<decltype(this)>::fn)
