/*
 * Keeps the equipped plane and skin in selectedPlaneNo, isEpicSkins and SKinSelectedNo, and turns
 * them into textures, epic parts and tints for the flying plane and the showcase. onCreate fills
 * those fields from the armory save and seeds the reward draws; start then lets the cards set
 * themselves up. Opening the shop hides the menu and HUD, takes the plane and controllers out of
 * play and fills a tab, and CloseShop restores what opening recorded. Skin numbers pass a range
 * check that falls back to common skin 0 before they index a texture list. The rewarded-video
 * flows finish in callbacks that hold a Ref to the shop and test it first.
 */
#include "game/economy/shopmanager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryUI.h"
#include "game/combat/AudioManager.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/DailyReward.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/Shown.h"
#include "game/economy/admanager.h"
#include "game/economy/shopItems.h"
#include "game/economy/shopObj.h"
#include "game/run/IngameUI.h"
#include "game/run/ParticleControlScript.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/services/ads/AdNames.h"

eng::Ref<shopmanager> shopmanager::Instance;

namespace {

// Also sweeps out empty references, so a pool shrinks by more than one when some of its cards are
// gone. A card that is not in the pool changes nothing.
template <class Pool>
void dropCard(Pool& pool, const shopItems& card) {
    std::erase_if(pool, [&](const eng::Ref<shopItems>& r) { return !r || r.get() == &card; });
}

// A CNo inside the pool picks that place; any other value asks for a random draw. With three
// cards, 1 gives the second, while -1 or 5 draws one. The random index relies on range() leaving
// out its upper bound. The card stays in the pool, and an empty pool gives null.
template <class Pool>
shopItems* pickCard(const Pool& pool, int CNo, eng::Rng& rng) {
    if (pool.empty()) return nullptr;
    if (CNo >= 0 && static_cast<size_t>(CNo) < pool.size()) return pool[static_cast<size_t>(CNo)].get();
    return pool[static_cast<size_t>(rng.range(0, static_cast<int>(pool.size())))].get();
}

}  // namespace

shopmanager::shopmanager() {
    auto& ops = operations();
    ENG_OP(ops, LoadSelection);
    ENG_OP(ops, OpenShop);
    ENG_OP(ops, OpenUnlockShop);
    ENG_OP(ops, CloseShop);
    ENG_OP(ops, ShopClick);
    ENG_OP(ops, UnlockJet);
    ENG_OP(ops, DayComplete);
    ENG_OP(ops, openDailyReward);
    ENG_OP(ops, closeDailyReward);
    ENG_OP(ops, OpenDailyUnlockPanel);
    ENG_OP(ops, CloseDailyUnlockPanel);
    ENG_OP(ops, GrantDailyReward);
    ENG_OP(ops, GrantDoubleGunReward);
    ENG_OP(ops, NoAdsMenu);
    ENG_OP(ops, RvBaseSkinReward);
    ENG_OP(ops, SetIndiPref);
    ENG_OP(ops, TurnOffIndicator);
}

void shopmanager::onCreate() {
    eng::claimInstance(Instance, this);
    if (const eng::Prefs* prefs = engine().prefs()) {
        dayNoPref = PrefKeys::dayNoPref.read(*prefs);
        skinShopindiPref = PrefKeys::skinShopindiPref.read(*prefs);
    }
    // Draws of its own, so the pools never move the run's seeded randomness; a new day draws anew.
    const eng::Prefs* prefs = engine().prefs();
    const uint64_t level = prefs ? static_cast<uint64_t>(PrefKeys::levelNoPref.read(*prefs)) : 0;
    // dayNoPref has to be read before this. The same config seed, day and level repeat the same
    // draws: seed 1, day 2 and level 3 give 1000003 + 15838 + 3 = 1015844. A day weighs 7919, so
    // neighbouring days and levels do not meet on one seed while levels stay below that.
    rewardRng_.reseed(engine().config().seed * 1'000'003u + static_cast<uint64_t>(dayNoPref) * 7919u + level);
    LoadSelection();
}

void shopmanager::start() {
    // In a player-base scene nothing below runs: the cards are not set up here and the panels keep
    // their authored state.
    if (isPlayerBase) return;
    economy::setShown(shopPanel, false);
    for (int family = 0; family < 2; ++family)
        for (shopItems* card : cards(family)) card->SetShop();
    if (SkinIndi) SkinIndi->setActive(skinShopindiPref >= 0);
    // This comes after the SetShop loop because canBuySkin judges by flags held on the cards.
    economy::setShown(buyIndi, canBuySkin());
    // isDailyOpen is static, so the panel opens by itself once per application run, even if the
    // level is loaded again. The panel is part of the test so that a scene without one does not
    // use up that single opening.
    if (!isDailyOpen && levelNo() == kDailyOpenLevel && dailyRewardPanel) {
        isDailyOpen = true;
        if (planeCntrlr* plane = pC.get()) plane->OffPlane();
        economy::setShown(dailyRewardPanel, true);
        economy::setShown(menuPanel, false);
        if (AudioManager* audio = AudioManager::instance.get()) audio->Play("dailyreward");
    }
}

// Without an IngameUI this reads as level index 0, which keeps the daily panel from opening by
// itself.
int shopmanager::levelNo() const {
    const IngameUI* ui = IngameUI::Instance.get();
    return ui ? ui->levelNoPref : 0;
}

// Built afresh on each call, in child order, passing over children that are not cards. A family
// with no container gives an empty list, so callers can loop without a check. The pointers do not
// keep the cards alive, so use them at once and do not store them.
std::vector<shopItems*> shopmanager::cards(int family) const {
    std::vector<shopItems*> out;
    if (family < 0 || static_cast<size_t>(family) >= containerObj.size() || !containerObj[static_cast<size_t>(family)])
        return out;
    eng::Transform& t = containerObj[static_cast<size_t>(family)]->transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (shopItems* card = t.child(i)->object().getComponent<shopItems>()) out.push_back(card);
    return out;
}

// ---- Opening, closing, tabs ----------------------------------------------------------------

void shopmanager::OpenShop(bool isArmory) {
    // Set before ChangeJet below, which reads it to decide whether to touch the lock look.
    // CloseShop reads it later to choose between the armory and the menu.
    isArmoryopen = isArmory;
    isShopOpen = true;
    showHud(false);
    economy::setShown(shopPanel, true);
    economy::setShown(menuPanel, false);
    if (shopObj* stage = sO.get()) stage->ChangeJet(selectedPlaneNo, true);
    ShopClick(isEpicSkins ? 1 : 0);
    if (planeCntrlr* plane = pC.get()) plane->OffPlane();
    if (gamemanager* gM = gamemanager::Instance.get()) gM->DisableControllers();
}

void shopmanager::OpenUnlockShop() {
    isArmoryopen = false;
    isShopOpen = true;
    showHud(false);
    economy::setShown(shopPanel, true);
    economy::setShown(menuPanel, false);
    // The page the level chose is 1-based; a plane the catalogue lacks shows the equipped one.
    int plane = openUnlockNo - 1;
    // The default openUnlockNo of 0 gives -1 and so the equipped plane; 3 gives plane 2, kept only
    // if jetSkin has at least three entries.
    if (!sO || plane < 0 || static_cast<size_t>(plane) >= sO->jetSkin.size()) plane = selectedPlaneNo;
    if (shopObj* stage = sO.get()) stage->ChangeJet(plane, true);
    ShopClick(0);
    if (planeCntrlr* p = pC.get()) p->OffPlane();
    if (gamemanager* gM = gamemanager::Instance.get()) gM->DisableControllers();
}

// The pending-video check comes before any change, so a refused close leaves the shop fully open,
// not half shut.
void shopmanager::CloseShop() {
    // A purchase by video finishes on this screen first.
    for (int family = 0; family < 2; ++family)
        for (const shopItems* card : cards(family))
            if (card->isVideoPending) return;
    isShopOpen = false;
    showHud(true);
    economy::setShown(shopPanel, false);
    if (shopObj* stage = sO.get()) stage->CloseContainer();
    // Only the way back to the menu enables the controllers; a return to the armory leaves them as
    // they are.
    if (isArmoryopen) {
        if (ArmoryUI* armory = armoryUI.get()) economy::setShown(armory->armoryPanel, true);
    } else {
        economy::setShown(menuPanel, true);
        if (gamemanager* gM = gamemanager::Instance.get()) gM->EnableControllers();
    }
    if (planeCntrlr* plane = pC.get()) plane->OnPlane();
    IngameUI::openShop = false;
}

// Hiding records which panels were on, and showing brings back only those, so a panel that was
// already off stays off. Hide and show have to alternate: a second hide in a row would record both
// panels as off, and the next show would restore neither.
void shopmanager::showHud(bool on) {
    // The level's title and the run's bars would stand over the showcase.
    IngameUI* ui = IngameUI::Instance.get();
    if (!ui) return;
    if (!on) {
        hudWasShown_ = ui->gameplayPanel && ui->gameplayPanel->activeSelf();
        commonWasShown_ = ui->commonPanel && ui->commonPanel->activeSelf();
    }
    economy::setShown(ui->gameplayPanel, on && hudWasShown_);
    economy::setShown(ui->commonPanel, on && commonWasShown_);
}

void shopmanager::ShopClick(int shopNo) {
    // An unknown tab falls back to 0. With no tabs at all, 0 is still out of range, which the
    // loops and cards() below tolerate.
    if (shopNo < 0 || static_cast<size_t>(shopNo) >= containerObj.size()) {
        spdlog::error("ShopClick: there is no tab {}; showing tab 0", shopNo);
        shopNo = 0;
    }
    shopClickNo = shopNo;
    for (size_t i = 0; i < containerObj.size(); ++i) economy::setShown(containerObj[i], static_cast<int>(i) == shopNo);
    // Only the cards of the tab being shown are refreshed here; UpdateShopPrice covers both
    // families.
    for (shopItems* card : cards(shopNo)) {
        card->StarTFunction();
        card->SetPriceValue(false);
    }
    const size_t n = static_cast<size_t>(shopNo);
    // The colour, header and sprite lists may be shorter than the tab list. Each index is checked
    // first, so a missing entry leaves its element unchanged or, for a sprite, gives the plain
    // one.
    if (containerImg && n < containerColor.size()) containerImg->color = containerColor[n];
    for (size_t i = 0; i < HeaderText.size(); ++i) {
        const bool on = i == n;
        if (HeaderText[i] && TextColor.size() > 1) HeaderText[i]->color = TextColor[on ? 0 : 1];
        if (i < HeaderImgs.size() && HeaderImgs[i])
            HeaderImgs[i]->setSprite(on && n < HeaderSprite.size() ? HeaderSprite[n] : UnClickedSprite);
        if (i < headerAnim.size() && headerAnim[i]) headerAnim[i]->setBool("on", on);
    }
}

void shopmanager::UpdateShopPrice() {
    for (int family = 0; family < 2; ++family)
        for (shopItems* card : cards(family)) card->SetPriceValue(false);
    // The cards go first: this answer depends on their flags, which the loop above has just had
    // them refresh.
    economy::setShown(buyIndi, canBuySkin());
}

// Reads no coin balance itself. A card counts when it is not owned, its level is reached and it is
// not in the video state, so the answer is only as fresh as the last price refresh.
bool shopmanager::canBuySkin() const {
    for (int family = 0; family < 2; ++family)
        for (const shopItems* card : cards(family))
            if (!card->isUnlocked && !card->isLocked() && !card->isRv) return true;
    return false;
}

// ---- Skins on the plane ----------------------------------------------------------------------

void shopmanager::LoadSelection() {
    const ArmoryDataSaver* save = armoryData.get();
    // Without a save the fields keep their values, at first plane 0 with common skin 0. Saved skin
    // numbers are not checked here; SetJetSkin does that before use.
    if (!save) return;
    selectedPlaneNo = save->plane.currentPlaneNo;
    isEpicSkins = save->skin.isEpicSkin;
    SKinSelectedNo = save->skin.selectedSkinNo;
}

// The sign is tested before the cast, which would turn -1 into a huge index. For an empty list
// even skin 0 is out of range.
bool shopmanager::skinInRange(bool isEpic, int skin) const {
    const auto& textures = isEpic ? jetEpicMat : jetCommonMat;
    return skin >= 0 && static_cast<size_t>(skin) < textures.size();
}

// Switches off only the second level, the parts per plane. The skin nodes above them keep their
// state, so SetEpicExtras has just one part to switch on.
void shopmanager::TurnOffExtras(eng::SceneObject* planeObj) {
    if (!planeObj) return;
    eng::Transform& t = planeObj->transform();
    for (int s = 0; s < t.childCount(); ++s)
        for (int p = 0; p < t.child(s)->childCount(); ++p) t.child(s)->child(p)->object().setActive(false);
}

// Clears first, so a skin without a part for this plane shows none instead of the last skin's
// part. The propeller is set before the null check and so comes out right even without a parts
// object.
void shopmanager::SetEpicExtras(eng::SceneObject* planeObj, int jetNo, eng::SceneObject* normalBldObj, int SKinNo) {
    TurnOffExtras(planeObj);
    if (normalBldObj) normalBldObj->setActive(SKinNo != kBladelessEpicSkin);
    if (!planeObj) return;
    eng::Transform& t = planeObj->transform();
    if (SKinNo < 0 || SKinNo >= t.childCount() || jetNo < 0 || jetNo >= t.child(SKinNo)->childCount()) {
        spdlog::error("epic skin {} has no extra part for plane {}", SKinNo, jetNo);
        return;
    }
    t.child(SKinNo)->child(jetNo)->object().setActive(true);
}

std::string shopmanager::ShopObjSetJetSkin(int SelectedNo, int skinNo, eng::SceneObject* planeObj, int jetNo,
                                           eng::SceneObject* normalBldObj) {
    bool epic = SelectedNo == 1;
    if (!skinInRange(epic, skinNo)) {
        spdlog::error("{} skin {} has no texture; showing common skin 0", epic ? "epic" : "common", skinNo);
        // Family and number fall back together, since number 0 of the epic family would be a
        // different skin.
        epic = false;
        skinNo = 0;
    }
    if (!epic) {
        TurnOffExtras(planeObj);
        // Needed after the epic skin that hides the propeller; without it a common skin would fly
        // with none.
        if (normalBldObj) normalBldObj->setActive(true);
        return jetCommonMat.empty() ? std::string{} : jetCommonMat[static_cast<size_t>(skinNo)];
    }
    SetEpicExtras(planeObj, jetNo, normalBldObj, skinNo);
    return jetEpicMat[static_cast<size_t>(skinNo)];
}

// Unlike ShopObjSetJetSkin, this stores the fallback in the fields, so later readers see the skin
// really worn. The save is not written here.
std::string shopmanager::SetJetSkin() {
    if (!skinInRange(isEpicSkins, SKinSelectedNo)) {
        spdlog::error("{} skin {} has no texture; wearing common skin 0", isEpicSkins ? "epic" : "common", SKinSelectedNo);
        isEpicSkins = false;
        SKinSelectedNo = 0;
    }
    return ShopObjSetJetSkin(isEpicSkins ? 1 : 0, SKinSelectedNo, epicExtraObj.get(), selectedPlaneNo, normalBlade.get());
}

// Common textures are searched first, so a name found in both lists takes the common tint. A
// texture with no colour at its index also ends up white.
eng::Color shopmanager::skinColor(const std::string& texture) const {
    for (size_t i = 0; i < jetCommonMat.size() && i < commonColors.size(); ++i)
        if (jetCommonMat[i] == texture) return commonColors[i];
    for (size_t i = 0; i < jetEpicMat.size() && i < epicColors.size(); ++i)
        if (jetEpicMat[i] == texture) return epicColors[i];
    return {1, 1, 1, 1};
}

void shopmanager::UnlockJetSkin(bool isEpic, int SelectNo) {
    if (!skinInRange(isEpic, SelectNo)) {
        spdlog::error("UnlockJetSkin: there is no {} skin {}; wearing common skin 0", isEpic ? "epic" : "common", SelectNo);
        isEpic = false;
        SelectNo = 0;
    }
    // The fields change before the plane is told, so whatever reads them during SetPlaneSkin finds
    // the new skin.
    isEpicSkins = isEpic;
    SKinSelectedNo = SelectNo;
    if (planeCntrlr* plane = pC.get()) plane->SetPlaneSkin();
}

void shopmanager::UnlockJet(int planeNo) {
    // Stored before the plane check, so the choice holds even in a scene without a plane.
    selectedPlaneNo = planeNo;
    planeCntrlr* plane = pC.get();
    if (!plane) return;
    plane->SetPlane();
    if (newrocketContrlr* swarm = plane->rC.get()) swarm->planeNo = planeNo;
}

// ---- Reward pools ----------------------------------------------------------------------------

shopItems* shopmanager::AssignDailySkin() {
    if (epicSkinsShopDaily.empty()) return nullptr;
    const size_t at = static_cast<size_t>(rewardRng_.range(0, static_cast<int>(epicSkinsShopDaily.size())));
    shopItems* card = epicSkinsShopDaily[at].get();
    // The drawn card leaves the daily pool, so the next daily slot gets a different one. It stays
    // in epicSkinsShopReward until RemoveFromPools.
    epicSkinsShopDaily.erase(epicSkinsShopDaily.begin() + static_cast<std::ptrdiff_t>(at));
    return card;
}

shopItems* shopmanager::SetEpicSkinReward(int CNo) { return pickCard(epicSkinsShopReward, CNo, rewardRng_); }

shopItems* shopmanager::SetCommonSkinReward(int CNo) { return pickCard(commonSkinsShopReward, CNo, rewardRng_); }

// A card can stand in more than one pool, and one left behind in a single list could still be
// drawn as a reward.
void shopmanager::RemoveFromPools(const shopItems& card) {
    dropCard(epicSkinsShopDaily, card);
    dropCard(epicSkinsShopReward, card);
    dropCard(commonSkinsShopReward, card);
}

// ---- Daily hooks -----------------------------------------------------------------------------

void shopmanager::DayComplete() {
    // The count stops at kMostLevels. The reward draws are not reseeded here; the new day enters
    // the seed when a shopmanager is next created.
    dayNoPref = std::min(dayNoPref + 1, PrefKeys::kMostLevels);
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::dayNoPref.write(*prefs, dayNoPref);
}

void shopmanager::openDailyReward() {
    economy::setShown(dailyRewardPanel, true);
    economy::setShown(menuPanel, false);
    if (planeCntrlr* plane = pC.get()) plane->OffPlane();
}

void shopmanager::closeDailyReward() {
    economy::setShown(dailyRewardPanel, false);
    economy::setShown(dailyRewardSkinUnlockPanel, false);
    if (shopObj* stage = sO.get()) stage->CloseContainer();
    // The armory may have opened itself under the panel; the menu comes back when it closes.
    const ArmoryUI* armory = armoryUI.get();
    if (!armory || !armory->armoryPanel || !armory->armoryPanel->activeSelf()) economy::setShown(menuPanel, true);
    if (planeCntrlr* plane = pC.get()) plane->OnPlane();
}

// ChangeJet comes first because it sets the plane that ChangeJetSkin paints with epic skin `val`.
// UnlockMethod comes last to light the stage again, since ChangeJet was told the plane is locked.
void shopmanager::OpenDailyUnlockPanel(int val) {
    if (shopObj* stage = sO.get()) {
        stage->ChangeJet(selectedPlaneNo, false);
        stage->ChangeJetSkin(1, val);
        stage->UnlockMethod();
    }
    economy::setShown(dailyRewardSkinUnlockPanel, true);
}

void shopmanager::CloseDailyUnlockPanel() {
    economy::setShown(dailyRewardSkinUnlockPanel, false);
    if (shopObj* stage = sO.get()) stage->CloseContainer();
}

void shopmanager::GrantDailyReward() {
    if (DailyReward* slot = dR.get()) slot->GrantReward(true);
}

void shopmanager::GrantDoubleGunReward() {
    admanager* ads = admanager::Instance.get();
    if (!ads) return;
    // The video can outlast the scene, so the callback holds a Ref and checks it before touching
    // the shop. The offer changes only on success; after a failure the button stays.
    eng::Ref<shopmanager> self = this;
    ads->OnRewardButtonClicked(AdNames::buff_mfzs, [self](bool success) {
        shopmanager* shop = self.get();
        if (!shop || !success) return;
        economy::setShown(shop->doubleGunButton, false);
        economy::setShown(shop->doubleGunActivePanel, true);
        if (gamemanager* gM = gamemanager::Instance.get()) gM->RvDoubleGun();
    });
}

void shopmanager::NoAdsMenu() {
    if (eng::Animator* anim = menuNoAds.get()) {
        anim->object().setActive(true);
        anim->setTrigger("play");
    }
}

void shopmanager::RvBaseSkinReward(bool isRv) {
    if (!isRv) {
        if (gamemanager* gM = gamemanager::Instance.get()) gM->BaseWin(0);
        return;
    }
    admanager* ads = admanager::Instance.get();
    if (!ads || baseSkinVideoPending_) return;
    // Raised before the request, so a callback that answers at once can lower it again. While it
    // is up, further presses are ignored.
    baseSkinVideoPending_ = true;
    eng::Ref<shopmanager> self = this;
    // Played: on to the base, once; a failed video leaves the win as it was.
    ads->OnRewardButtonClicked(
        AdNames::skin_mfzs,
        [self](bool success) {
            shopmanager* shop = self.get();
            if (!shop) return;
            // Lowered before the success test, so a failed video can be tried again.
            shop->baseSkinVideoPending_ = false;
            if (!success) return;
            if (gamemanager* gM = gamemanager::Instance.get()) gM->BaseWin(0);
        },
        [self] {
            // This second callback only lifts the block; it grants nothing.
            if (self) self->baseSkinVideoPending_ = false;
        });
}

// Stores the number without touching the dot itself. start() shows the dot for 0 and above, so -1
// keeps it off from the next scene on.
void shopmanager::SetIndiPref(int no) {
    skinShopindiPref = no;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::skinShopindiPref.write(*prefs, no);
}

// Hides the dot for this scene only; the stored number is unchanged, so start() can show it again.
void shopmanager::TurnOffIndicator() { economy::setShown(SkinIndi, false); }

// ---- Coin bursts -----------------------------------------------------------------------------

void shopmanager::PlayCashPart(eng::Vec2 Pos, float val, bool isDaily) {
    if (ParticleControlScript* ps = shopPS.get())
        ps->PlayControlledParticles({Pos.x, Pos.y, 0}, cashPos.get(), val, isDaily, false);
}

void shopmanager::PlayBrickPart(eng::Vec2 Pos, float val) {
    // The last argument of PlayControlledParticles is true only here, which tells a brick burst
    // from a coin burst even when both fly to the coin counter.
    eng::RectTransform* target = brickPos ? brickPos.get() : cashPos.get();
    if (ParticleControlScript* ps = shopPS.get()) ps->PlayControlledParticles({Pos.x, Pos.y, 0}, target, val, false, true);
}

void shopmanager::PlayEndPart(eng::Vec2 Pos) {
    // Without an end burst of its own the scene uses the shop's, with a fixed amount of 200.
    ParticleControlScript* ps = EndPS ? EndPS.get() : shopPS.get();
    if (ps) ps->PlayControlledParticles({Pos.x, Pos.y, 0}, cashPos.get(), 200, false, false);
}

// Sets the count on shopPS only, so PlayEndPart ignores it when EndPS is assigned.
void shopmanager::SetBurstCoins(int coins) {
    if (ParticleControlScript* ps = shopPS.get()) ps->coinsCount = coins;
}

bool shopmanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, selectedPlaneNo);
    ENG_STATE(out, isEpicSkins);
    ENG_STATE(out, SKinSelectedNo);
    ENG_STATE(out, shopClickNo);
    ENG_STATE(out, isShopOpen);
    ENG_STATE(out, dayNoPref);
    ENG_STATE(out, skinShopindiPref);
    ENG_STATE(out, openUnlockNo);
    ENG_STATE(out, isDailyOpen);
    out["epicSkinsShopDaily"] = epicSkinsShopDaily.size();
    out["epicSkinsShopReward"] = epicSkinsShopReward.size();
    out["commonSkinsShopReward"] = commonSkinsShopReward.size();
    // Counted from the cards themselves, so it reflects what they show at this moment, not the
    // save.
    int owned = 0;
    for (int family = 0; family < 2; ++family)
        for (const shopItems* card : cards(family)) owned += card->isUnlocked ? 1 : 0;
    out["skinsOwned"] = owned;
    out["canBuySkin"] = canBuySkin();
    return true;
}
