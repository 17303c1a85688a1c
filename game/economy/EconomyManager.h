#pragma once
// The two currencies of a level: coins ("cashPref", mirrored in IngameUI.cashPref) and bricks
// ("brickNoPref", mirrored here). Coins and bricks are written to the store at the moment they are
// granted; bursts only animate the display. Effect pools are cycled with a cursor: take the entry,
// restart it at the position, advance.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class IngameUI;

namespace eng {
class Text;
class TextLabel;
}  // namespace eng

class EconomyManager : public eng::Component {
    ENG_COMPONENT(EconomyManager)
public:
    EconomyManager();

    std::vector<int> ListCountPrice;
    eng::Ref<IngameUI> UI;

    std::vector<eng::Ref<eng::SceneObject>> moneyObj;
    int moneyObjNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> moneyrewardText;
    std::vector<eng::Ref<eng::SceneObject>> moneyObsObj;
    int moneyObsObjNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> moneyrewardObsText;
    std::vector<eng::Ref<eng::SceneObject>> brickPc;
    int brickParticleNo = 0;
    std::vector<eng::Ref<eng::TextLabel>> brickvalText;

    int baseUnlockedcheckPref = 0;
    // brickNoPref is the count to be stored; the HUD shows shownBricks, which brick bursts move up
    // to it as they arrive.
    int brickNoPref = 0;
    int shownBricks = 0;
    int boostNoPref = 0;
    bool isBaseEnabled = false;
    eng::Ref<eng::Text> brickUINoText;

    void AddObsMoney(int Val, eng::Vec3 position);
    void PlayMoneyParticle(eng::Vec3 position);
    void PlayObsMoneyParticle(eng::Vec3 position);
    void PlayBrickParticle(eng::Vec3 position);
    void AddBricks(int addNo);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void showBricks();
};
