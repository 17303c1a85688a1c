/*
 * Builds a ring by spawning the obstacles at one point and then turning each by its own share of
 * the circle. SpawnObs places them through the manager and remembers their parent; writeState
 * later counts what is still active under that parent, while Dead hides the whole object and
 * returns the configured count, not the number left.
 */
#include "game/run/obs.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/run/ObsManager.h"
#include "game/run/ringmanager.h"
#include "game/run/ringsParent.h"

void obs::SpawnObs(float ringRadius, int kind, float spacing, bool flat) {
    radius = ringRadius;
    obsNo = kind;
    ObsManager* m = rP && rP->rM && rP->rM->obsM ? rP->rM->obsM.get() : ObsManager::Instance.get();
    const int count = SurrounderObjectCount;
    if (!m || count <= 0) return;
    if (kind < 0 || kind >= static_cast<int>(smallobsParent.size()) || !smallobsParent[static_cast<size_t>(kind)]) {
        spdlog::error("obstacle ring has no parent for kind {}", kind);
        return;
    }
    eng::SceneObject* parent = smallobsParent[static_cast<size_t>(kind)].get();
    OriginalSurrounderObject = parent;

    if (count == 1) {
        const eng::SceneObject* place =
            kind < static_cast<int>(FirstObjPos.size()) ? FirstObjPos[static_cast<size_t>(kind)].get() : nullptr;
        const eng::Vec3 at = place ? place->transform().position() : parent->transform().position();
        eng::SceneObject* o = m->SmallObs(kind, parent, at);
        transform().setLocalScale(defaultScale);
        if (o && isFront && kind == 0) o->transform().setLocalEulerAngles({90, 0, 0});
        if (o) o->setActive(true);
        return;
    }

    // Whole degrees, as authored rings always had: seven obstacles sit 51 apart and 54 between the last and the first.
    const int step = 360 / count;
    // The angle of a single step: the obstacles share this spawn point, and the loop below turns
    // child i by i steps. With 4 they start at 90 degrees and turn by 0, 90, 180 and 270.
    const float a = static_cast<float>(step) * 3.14159265f / 180.0f;
    const eng::Vec3 centre = parent->transform().position();
    for (int i = 0; i < count; ++i)
        m->SmallObs(kind, parent, centre + eng::Vec3{std::sin(a) * ringRadius, 0, std::cos(a) * ringRadius});
    // Scaling before the turn also pulls the children towards the parent: scale 1 becomes 0.915,
    // so a radius of 2 becomes 1.83.
    const float shrunk = parent->transform().localScale().x - 0.085f;
    parent->transform().setLocalScale(eng::Vec3(shrunk));
    const eng::Vec3 ringCentre = transform().position();
    const std::vector<eng::Transform*> children = parent->transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Transform& c = *children[i];
        c.rotateAround(ringCentre, eng::math::kUp, static_cast<float>(step) * static_cast<float>(i));
        if (kind == 1) c.setLocalEulerAngles({0, 90, 0});
        if (flat) c.setLocalEulerAngles({0, 0, 0});
        // Moves along the obstacle's own z axis, so the facing must be settled first. Spacing 0.5
        // shifts the first three by 0.5, 1 and 1.5.
        if (spacing != 0) c.translate({0, 0, static_cast<float>(i + 1) * spacing}, eng::Space::Self);
    }
    // Turning the parent last swings both placed obstacles round together.
    if (count == 2) parent->transform().setLocalEulerAngles({0, -90, 0});
}

int obs::Dead() {
    object().setActive(false);
    return SurrounderObjectCount;
}

bool obs::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, obsNo);
    ENG_STATE(out, SurrounderObjectCount);
    int left = 0;
    if (OriginalSurrounderObject)
        for (const eng::Transform* c : OriginalSurrounderObject->transform().children())
            if (c->object().activeSelf()) ++left;
    ENG_STATE(out, left);
    return true;
}
