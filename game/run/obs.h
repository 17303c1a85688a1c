#pragma once
// A ring of small obstacles around a gate group: one alone at its kind's place, or several spread
// evenly round the ring's centre in whole-degree steps, optionally pushed apart along the track.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class ringsParent;

class obs : public eng::Component {
    ENG_COMPONENT(obs)
public:
    eng::Ref<eng::SceneObject> OriginalSurrounderObject;  // the parent of the obstacles
    int SurrounderObjectCount = 0;
    eng::Ref<ringsParent> rP;
    int obsNo = 0;
    std::vector<eng::Ref<eng::SceneObject>> smallobsParent;  // per kind
    std::vector<eng::Ref<eng::SceneObject>> FirstObjPos;     // per kind, where a lone obstacle stands
    eng::Vec3 defaultScale{1, 1, 1};
    bool isFront = false;
    float radius = 1;

    void SpawnObs(float radius, int kind, float spacing, bool flat);
    // Hides the ring; how many obstacles it had.
    int Dead();

    bool writeState(nlohmann::ordered_json& out) const override;
};
