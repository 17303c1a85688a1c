#pragma once
// An enemy plane of an attack wave. Its flight is authored: the plane crosses the base along its
// path, asks for a bomb at the drop moment and is gone at the end of the flight.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class BaseAttacker : public eng::Component {
    ENG_COMPONENT(BaseAttacker)
public:
    BaseAttacker();

    // The one listener (the base); it unsubscribes when it answers.
    std::function<void(BaseAttacker&)> OnBombSpawnRequested;
    eng::Ref<eng::SceneObject> projectileSpawnTransform;

    // The authored flight: `flightPath` moves from `flyFrom` to `flyTo` (local) over `flightSeconds`.
    eng::Ref<eng::SceneObject> flightPath;
    eng::Vec3 flyFrom{0, 0, -30}, flyTo{0, 0, 30};
    float flightSeconds = 2.4f;
    float dropBombAt = 1.1f;

    void DropBomb();
    void FlyAway();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
    void update() override;

private:
    double flown_ = 0;
    bool dropped_ = false;
};
