#pragma once
// A building of the boss stage that breaks at the end of the level by the stars earned: with at
// least destroyNo stars its pieces show, and with one star or more they fly and its soldiers fall.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class enemyscript;
class gamemanager;

class buildingbreak : public eng::Component {
    ENG_COMPONENT(buildingbreak)
public:
    buildingbreak();

    eng::Ref<eng::SceneObject> DeactiveObj;          // the intact model
    std::vector<eng::Ref<eng::SceneObject>> pieces;  // groups of fragments
    std::vector<eng::Ref<enemyscript>> enemy;
    bool isBroke = false;
    int destroyNo = 1;  // stars needed
    eng::Ref<eng::SceneObject> eP;
    eng::Ref<gamemanager> gM;

    void EnablePieces();
    void Break();
    // Breaks every breakable building of the scene by the stars of the level's end.
    static void BreakAll(eng::Engine& engine);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void showPieces();
};
