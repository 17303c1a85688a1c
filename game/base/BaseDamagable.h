#pragma once
// Something on the home base that bombs break and the repair mends: a building or a shield. A bomb
// marks its target when it is launched, so two bombs never fly at the same thing; the hit clears
// the mark and damages it. Damage and repair are announced to the effects listening below it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A parameterless event; handlers run in the order they were added.
class BaseEvent {
public:
    void add(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void invoke() const {
        const auto copy = handlers_;  // a handler may add another
        for (const auto& h : copy) h();
    }

private:
    std::vector<std::function<void()>> handlers_;
};

class BaseDamagable : public eng::Component {
    ENG_COMPONENT(BaseDamagable)
public:
    BaseDamagable();

    BaseEvent OnDamaged, OnRepaired;
    eng::Ref<eng::SceneObject> hitLocation;  // what bombs aim at; the object itself when unset
    bool isTargeted = false;
    bool isDamaged = false;

    virtual void Damage();
    virtual void Repair();
    void MarkAsTargeted() { isTargeted = true; }

    eng::Vec3 hitPosition() const;
    bool writeState(nlohmann::ordered_json& out) const override;
};
