#pragma once
// The back key asks before the game quits: the platform's own exit dialog when it has one, else
// the game's dialog, shown once however often the key is pressed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class GameExitManager : public eng::Component {
    ENG_COMPONENT(GameExitManager)
public:
    GameExitManager();

    eng::Ref<eng::SceneObject> ExitGo;
    static inline bool showExit = false;

    void OnSureBtnClick();
    void OnCancleBtnClick();
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;

private:
    void close();
};
