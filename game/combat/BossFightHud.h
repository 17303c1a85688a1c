#pragma once
// What the boss stage's HUD says while it plays, each frame: the soldiers still standing and the
// stars they leave (so the player sees why the stars come), a crosshair while the turret can shoot,
// and the plane's health in the boss fight (three hits bring it down).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

class planeCntrlr;
class IngameUI;
class ShooterCntrl;
class enemyManager;

class BossFightHud : public eng::Component {
    ENG_COMPONENT(BossFightHud)
public:
    eng::Ref<enemyManager> eM;
    eng::Ref<ShooterCntrl> sC;
    eng::Ref<planeCntrlr> pC;  // its boss is the one fought
    eng::Ref<IngameUI> UI;
    eng::Ref<eng::SceneObject> enemiesPanel, crosshair, planeHealthBar;
    eng::Ref<eng::Text> enemiesText, starsText;
    eng::Ref<eng::Image> planeHealthFill;

    // "★★☆" for the stars earned now, and how many more soldiers the next one takes.
    static std::string starLine(int stars, int toNextStar);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;
};
