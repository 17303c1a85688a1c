#pragma once
// A builder's wiring check: the references each component of a scene cannot work without, written
// once with the field's own name, and checked when the builder has wired everything. Each one
// missing is logged as an error, once per component type and field for the whole run, instead of
// the feature it serves quietly doing nothing. A new builder lists what its components require:
//
//     Wiring w;
//     SKYSWARM_REQUIRE(w, gamemanager, rC);
//     w.check(e);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace scenes {

// Whether a reference is set: a Ref or pointer not null, a list not empty.
template <class T>
bool wired(const T& field) {
    if constexpr (requires { field.empty(); }) return !field.empty();
    else return static_cast<bool>(field);
}

class Wiring {
public:
    template <class C>
    Wiring& require(const char* type, const char* field, std::function<bool(const C&)> isSet) {
        checks_.push_back({type, field, [isSet](const eng::Component& c) {
                               const auto* typed = dynamic_cast<const C*>(&c);
                               return !typed || isSet(*typed);
                           }});
        return *this;
    }
    // Logs each required reference that is missing on a component of the scene; gives the lines of
    // this check ("gamemanager on \"gamemanager\" has no rC"), logged or not.
    std::vector<std::string> check(eng::Engine& e) const;

private:
    struct Check {
        std::string type, field;
        std::function<bool(const eng::Component&)> isSet;
    };
    std::vector<Check> checks_;
};

}  // namespace scenes

// Requires `field` of every component of type `type`: the field's name is written once.
#define SKYSWARM_REQUIRE(wiring, type, field) \
    (wiring).require<type>(#type, #field, [](const type& c) { return ::scenes::wired(c.field); })
