#include "game/economy/shopmanager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/SingleInstance.h"
#include "engine/ui/RectTransform.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/run/ParticleControlScript.h"

eng::Ref<shopmanager> shopmanager::Instance;

shopmanager::shopmanager() { ENG_OP(operations(), LoadSelection); }

void shopmanager::onCreate() {
    eng::claimInstance(Instance, this);
    LoadSelection();
}

void shopmanager::OpenUnlockShop() {
    spdlog::info("OpenUnlockShop {}", openUnlockNo);
    if (unlockShopPanel) unlockShopPanel->setActive(true);
}

void shopmanager::LoadSelection() {
    const ArmoryDataSaver* save = armoryData.get();
    if (!save) return;
    selectedPlaneNo = save->plane.currentPlaneNo;
    isEpicSkins = save->skin.isEpicSkin;
    SKinSelectedNo = save->skin.selectedSkinNo;
}

std::string shopmanager::SetJetSkin() {
    if (eng::SceneObject* extras = epicExtraObj.get()) {
        eng::Transform& t = extras->transform();
        for (int s = 0; s < t.childCount(); ++s)
            for (int p = 0; p < t.child(s)->childCount(); ++p) t.child(s)->child(p)->object().setActive(false);
    }
    const std::vector<std::string>& textures = isEpicSkins ? jetEpicMat : jetCommonMat;
    if (textures.empty()) return {};
    if (SKinSelectedNo < 0 || static_cast<size_t>(SKinSelectedNo) >= textures.size()) {
        spdlog::error("skin {} has no texture ({} skins); using skin 0", SKinSelectedNo, textures.size());
        return textures[0];
    }
    if (isEpicSkins) {
        if (normalBlade) normalBlade->setActive(SKinSelectedNo != 4);
        if (eng::SceneObject* extras = epicExtraObj.get()) {
            eng::Transform& t = extras->transform();
            if (SKinSelectedNo < t.childCount() && selectedPlaneNo >= 0 &&
                selectedPlaneNo < t.child(SKinSelectedNo)->childCount())
                t.child(SKinSelectedNo)->child(selectedPlaneNo)->object().setActive(true);
        }
    }
    return textures[static_cast<size_t>(SKinSelectedNo)];
}

void shopmanager::PlayCashPart(eng::Vec2 Pos, float val, bool isDaily) {
    if (ParticleControlScript* ps = shopPS.get())
        ps->PlayControlledParticles({Pos.x, Pos.y, 0}, cashPos.get(), val, isDaily, false);
}

void shopmanager::PlayBrickPart(eng::Vec2 Pos, float val) {
    eng::RectTransform* target = brickPos ? brickPos.get() : cashPos.get();
    if (ParticleControlScript* ps = shopPS.get()) ps->PlayControlledParticles({Pos.x, Pos.y, 0}, target, val, false, true);
}

void shopmanager::SetBurstCoins(int coins) {
    if (ParticleControlScript* ps = shopPS.get()) ps->coinsCount = coins;
}

bool shopmanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, selectedPlaneNo);
    ENG_STATE(out, isEpicSkins);
    ENG_STATE(out, SKinSelectedNo);
    return true;
}
