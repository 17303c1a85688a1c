#pragma once
// An explosive barrel of the boss stage. The first turret bullet blows it up: buildings within 8
// collapse, soldiers within 8 die in the blast, loose pieces fly. Disabling it puts it back
// together, so a re-enabled barrel can explode again.
//   intact -> exploded -> (disabled) intact
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RigidBody;
class SceneObject;
}  // namespace eng

class AudioManager;
class gamemanager;

class barrel : public eng::Component {
    ENG_COMPONENT(barrel)
public:
    barrel();

    static constexpr float kBlastRadius = 8;

    eng::Ref<AudioManager> aM;
    bool isDone = false;                     // exploded since last enabled
    eng::Ref<eng::SceneObject> DeactiveObj;  // the intact model
    eng::Ref<eng::SceneObject> pieces;
    eng::Ref<gamemanager> gM;
    bool isBroken = false;                      // has exploded at least once
    std::vector<eng::Ref<eng::RigidBody>> rbs;  // the fragments

    void RocketBreak();
    void pieceBreak();
    void Explode();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onDisable() override;
};
