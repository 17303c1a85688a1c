#pragma once
// What the level scenes know about the home base: whether it is unlocked (from
// MetaConfig.BaseUnlockLevel on), its shields and danger state, the brick and boost counters of
// the HUD, and the shield an attack run wins. So far it holds what the economy reads and shows;
// the base button, forced landings and the attack clock come with the base.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/base/MetaConfig.h"

class IngameUI;

namespace eng {
class Text;
}

class metamanager : public eng::Component {
    ENG_COMPONENT(metamanager)
public:
    metamanager();

    MetaConfig metaData;
    eng::Ref<IngameUI> UI;

    bool isbaseEnabled = false;
    int shieldNoPref = 0;  // authored: the shields of a new base
    int levelNoPref = 0;
    int attackedBaseNoPref = 0;
    int isBaseDangerpref = 0;
    int RepairBrickNoPref = 0;
    int prevBaseHealthpref = 0;
    int PlayerBaseHealthPref = 0;
    // Pending enemy attacks; the base-attack clock keeps this count once it runs in the level.
    int BaseAttackLeftNoPref = 0;

    eng::Ref<eng::SceneObject> BaseBoostObj, brickTextObj, brickUIObj, DamagedBoostText;
    eng::Ref<eng::Text> boostText;

    void CheckBaseAttack();
    void BaseAttacked();
    void EnableSecoundCurrecny();
    void SaveShield();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    bool isAttackRun() const;
};
