#pragma once
// A building of the boss stage that a barrel's blast brings down: its pieces show, the soldiers on
// it die in the blast, and it is gone 4 s later. A turret bullet on the intact building only chips it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class AudioManager;
class enemyscript;
class gamemanager;

class AIBuilding : public eng::Component {
    ENG_COMPONENT(AIBuilding)
public:
    AIBuilding();

    eng::Ref<eng::SceneObject> PiecesParent;  // hidden until the collapse
    int health = 2;
    int killCount = 3;
    eng::Ref<AudioManager> aM;
    eng::Ref<gamemanager> gM;
    eng::Ref<eng::SceneObject> DeactiveObjects;  // the intact model
    bool isDone = false;
    std::vector<eng::Ref<enemyscript>> enemies;  // soldiers on the building

    void EnablePieces(eng::Vec3 bPos);
    void Hide();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;
};
