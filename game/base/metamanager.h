#pragma once
// What the level scenes know about the home base: whether it is unlocked (from
// MetaConfig.BaseUnlockLevel on), its shields and danger state, the brick and boost counters of
// the HUD, the shield an attack run wins, and whether the level's end sends the player to the
// base (a forced landing, into scene 3). So far it holds what the economy and the level's end use;
// the base button, the unlock and the attack clock come with the attack-clock work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/SceneIndex.h"
#include "game/base/MetaConfig.h"

class IngameUI;
class MetaDataSaver;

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
    eng::Ref<eng::SceneObject> baseIndicator;  // the player can build or repair now
    eng::Ref<MetaDataSaver> revengeData;
    // A forced landing waits for the armory to close.
    static inline bool hangerForceLand = false;

    // The level's end sends the player to the base: past the unlock level, when the base is in
    // danger or the bricks pay for the next building or the repair (once per completed building).
    bool CheckForceLandBase();
    bool CheckbaseIndicator(bool ForceLand);
    // Opens the base scene as a forced landing; false when that scene is not built.
    bool ForceLandBase();
    // One level before the unlock, the landing waits for the armory to close.
    void ChechBaseUnlockedEnd();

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
