#pragma once
// The loot-box screen. So far it shows its panel, counts the boxes opened in this scene and goes
// on to the next level from its continue button; the cards a box grants come with the loot
// screen itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class LootManager : public eng::Component {
    ENG_COMPONENT(LootManager)
public:
    LootManager();
    eng::Ref<eng::SceneObject> lootPanel;

    void SetLoot();
    void ContinueButton();

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    int opened_ = 0;
    bool continued_ = false;
};
