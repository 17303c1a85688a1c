#pragma once
// The skin shop. So far it knows what the plane shows: the equipped plane and skin from the armory
// save, and the skin's texture; the shop screen, the daily rewards and the double-gun offer come
// with the shop itself. Its coin bursts serve the level's reward flows: coins flying from a point of
// the screen into the coin counter (bricks into the brick counter), carrying an amount already
// credited.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class RectTransform;
}

class ArmoryDataSaver;
class ParticleControlScript;
class planeCntrlr;

class shopmanager : public eng::Component {
    ENG_COMPONENT(shopmanager)
public:
    shopmanager();
    static eng::Ref<shopmanager> Instance;

    eng::Ref<planeCntrlr> pC;
    eng::Ref<ArmoryDataSaver> armoryData;
    std::vector<std::string> jetCommonMat, jetEpicMat;  // plane textures by skin index
    eng::Ref<eng::SceneObject> epicExtraObj;            // child s = skin s, its child p = plane p
    eng::Ref<eng::SceneObject> normalBlade;
    eng::Ref<eng::SceneObject> unlockObj;  // the unlock progress shown over the level
    int selectedPlaneNo = 0;
    bool isEpicSkins = false;
    int SKinSelectedNo = 0;

    // The unlock shop's page the next scene opens (1-based), and opening it; the shop screen
    // itself comes with the shop.
    int openUnlockNo = 0;
    eng::Ref<eng::SceneObject> unlockShopPanel;
    void OpenUnlockShop();

    // Reads the equipped plane and skin from the armory save.
    void LoadSelection();
    // The equipped skin's texture; shows only its epic extra part.
    std::string SetJetSkin();

    eng::Ref<ParticleControlScript> shopPS, EndPS;
    eng::Ref<eng::RectTransform> cashPos;
    eng::Ref<eng::RectTransform> brickPos;  // the brick counter; bricks fly to the coins without it

    void PlayCashPart(eng::Vec2 Pos, float val, bool isDaily);
    void PlayBrickPart(eng::Vec2 Pos, float val);
    // How many coins the next burst shows (the reward flows set it before bursting).
    void SetBurstCoins(int coins);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
};
