/*
 * Runs the loot box from the full crate to the way back out, granting item cards in between.
 * SetLoot prepares the crate and picks an authored or a random box, a short timer lets it be
 * tapped, and OpenLoot starts the timed opening, which grants the cards and then shows the
 * buttons. A rewarded video may afterwards replace the grant by three times as much, and leaving
 * ends the visit. The granted items, their amounts and their card counts before the box sit in
 * three lists that share one index, and a set of flags, reset by SetLoot, keeps each step from
 * running early or twice.
 */
#include "game/armory/LootManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryUI.h"
#include "game/armory/armoryCardItems.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "game/services/ads/AD.h"
#include "game/services/ads/AdNames.h"

namespace {
int lootLevel() { return IngameUI::Instance ? IngameUI::Instance->levelNoPref : 0; }

// Inside one store transaction when there is a store.
template <class F>
void inOneTransaction(eng::Prefs* prefs, F&& writes) {
    if (prefs) prefs->transaction(writes);
    else writes();
}

// A box's number once stored is never granted again, whatever restarts come between.
bool grantedBefore(eng::Prefs* prefs, int boxNo) {
    // Compares with the highest stored number, not a list: once box 5 is stored, boxes 1 to 5 all
    // count as granted. Without a store nothing is remembered and the box is granted.
    if (!prefs || PrefKeys::lootBoxOpenedPref.read(*prefs) < boxNo) return false;
    spdlog::warn("Loot box {} was granted before; it grants nothing again", boxNo);
    return true;
}

// Written in the grant's own transaction, so the cards and the box's marks land together.
void markGranted(eng::Prefs* prefs, int boxNo) {
    if (!prefs) return;
    PrefKeys::lootBoxOwedPref.write(*prefs, 0);
    PrefKeys::lootBoxOpenedPref.write(*prefs, boxNo);
}
}  // namespace

LootManager::LootManager() {
    ENG_OP(operations(), SetLoot);
    ENG_OP(operations(), OpenLoot);
    ENG_OP(operations(), MiltGeted_3);
    ENG_OP(operations(), ContinueButton);
    ENG_OP(operations(), ArmoryButton);
    ENG_OP(operations(), SetButton);
    ENG_OP(operations(), SetIndicators);
}

void LootManager::onEnable() { AD::CloseLoadMsg(); }

// Halves with ties to even, in whole numbers: 6 gives 3, 5 (2.5) gives 2, 7 (3.5) gives 4. A
// nominal 1 gives 0, so only amounts from 2 up are sure to yield a card.
int LootManager::half(int nominal) {
    if (nominal <= 0) return 0;
    const int down = nominal / 2;
    // An odd amount is a half: it goes to the even neighbour.
    return nominal % 2 == 1 && down % 2 == 1 ? down + 1 : down;
}

// Lays the cards out in centred rows of three, or two by two for four cards. Five cards make a row
// at x -290, 0, 290 and y 200, then a shorter row centred on its own count at x -145, 145 and y
// -200.
std::vector<eng::Vec2> LootManager::cardPlaces(int count) {
    std::vector<eng::Vec2> out;
    if (count <= 0) return out;
    const int columns = count == 4 ? 2 : 3;
    const int rows = (count + columns - 1) / columns;
    constexpr float kWide = 290, kHigh = 400;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int inRow = std::min(columns, count - row * columns);
        const float x = (static_cast<float>(i % columns) - (static_cast<float>(inRow) - 1) / 2) * kWide;
        const float y = ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * kHigh;
        out.push_back({x, y});
    }
    return out;
}

void LootManager::AddLootItems(ArmoryItem* item) {
    if (item) CardsItems.emplace_back(item);
}

// ---- The crate -------------------------------------------------------------------------------

void LootManager::SetLoot() {
    // Counts the crates prepared, not the boxes opened or granted; writeState reports it as
    // "opened".
    ++opened_;
    spdlog::info("SetLoot");
    if (IngameUI* ui = IngameUI::Instance.get()) {
        if (ui->gM) ui->gM->DisableAll();
        if (ui->menuPanel) ui->menuPanel->setActive(false);  // the box leads on to the next level
    }
    if (!armorySave && armorUI) armorySave = armorUI->armorySave;
    if (lootPanel) lootPanel->setActive(true);
    if (crate) crate->setActive(true);
    // The opening moves the lid up from wherever it stands, so it is put back to its closed height
    // for each box.
    if (eng::RectTransform* lid = crateLid ? crateLid->getComponent<eng::RectTransform>() : nullptr)
        lid->anchoredPosition.y = 130;
    if (lootText) lootText->setText("星星装满了宝箱！");
    if (buttonContainer) buttonContainer->setActive(false);
    if (TaptoContinue) TaptoContinue->setActive(false);
    for (const auto& c : Cards)
        if (c) c->object().setActive(false);
    prepared_ = true;
    // A new box starts with every step still to do. canUpgrade belongs here too, or SetButton
    // would do nothing for a second box.
    tappable_ = canOpenLoot = granted_ = tripleTaken_ = tripledDone_ = left_ = canUpgrade = false;
    addNums.clear();
    itemS.clear();
    before_.clear();

    ArmoryDataSaver* save = armorySave.get();
    // The number is fixed here for the whole visit: the grant, its stored mark and the check
    // against a repeat all use boxNo_, even if the save's record moves on meanwhile.
    boxNo_ = save ? save->loot.StarsLevel : 1;
    if (boxNo_ < 1) {
        spdlog::warn("SetLoot: the loot record holds box {}; opened as box 1", boxNo_);
        boxNo_ = 1;
    }
    // Boxes count from 1 and the authored list from 0: with three authored boxes, box 3 takes
    // index 2 and box 4 is the first random one.
    isType1 = boxNo_ <= static_cast<int>(predefinedLoot.size());
    if (isType1) {
        mydL = boxNo_ - 1;
        showSlots(static_cast<int>(predefinedLoot[static_cast<size_t>(mydL)].lootItems.size()));
    } else {
        mydL = -1;
        totalItemsUnlocked = (save ? save->totalItemsUnlocked : 0) + 1;
        spdlog::info("TotalUnlocked Is : {}", totalItemsUnlocked);
        // The upper bound of range is exclusive, so a total of 5 gives 3 or 4 cards and the cap of
        // 8 gives at most 7, the most a reveal shows. At 3 or below the range would be empty,
        // hence the fixed 3.
        const int most = std::min(totalItemsUnlocked, 8);
        randomLootBoxCount = most > 3 ? engine().logicRng().range(3, most) : 3;
        spdlog::info("Random COunt Is : {}", randomLootBoxCount);
        showSlots(randomLootBoxCount);
    }
    // The half second keeps a tap meant for the previous screen from opening the crate. The timer
    // holds a Ref and checks it, as the manager may be gone when it fires.
    eng::Ref<LootManager> self = this;
    engine().scheduler().addTimer(0.5, 1, false, [self] {
        LootManager* loot = self.get();
        if (!loot || loot->canOpenLoot) return;
        loot->tappable_ = true;
        if (loot->TaptoContinue) loot->TaptoContinue->setActive(true);
        if (IngameUI* ui = IngameUI::Instance.get(); ui && ui->armorUI && ui->armorUI->cashPanel)
            ui->armorUI->cashPanel->setActive(false);
    });
}

// Places are worked out for exactly this count, so it has to be called again whenever the number
// of cards changes. Places beyond the existing card objects are ignored.
void LootManager::showSlots(int count) {
    CardPos = cardPlaces(count);
    for (size_t i = 0; i < Cards.size() && i < CardPos.size(); ++i)
        if (armoryCardItems* c = Cards[i].get()) c->movePos = CardPos[i];
}

void LootManager::OpenLoot() {
    // canOpenLoot is set right after this test, so a second tap cannot start a second opening
    // sequence and with it a second grant.
    if (!prepared_ || !tappable_ || canOpenLoot) return;
    canOpenLoot = true;
    if (TaptoContinue) TaptoContinue->setActive(false);
    if (IngameUI* ui = IngameUI::Instance.get(); ui && ui->gM) ui->gM->DisableAll();
    if (pluginScript* pS = pluginScript::Instance.get()) pS->lootBoxTapped(lootLevel());
    AD::OpenPlaque(AdNames::game_fail);
    startRoutine(OpeningSequence());
}

// The grant comes one second after the tap, the crate goes half a second later and the buttons
// appear after another 2.5 seconds, 4 seconds in all. The cards are therefore stored well before
// there is a button to leave with.
eng::Routine LootManager::OpeningSequence() {
    if (IngameUI* ui = IngameUI::Instance.get(); ui && ui->gameplayPanel) ui->gameplayPanel->setActive(false);
    if (eng::RectTransform* lid = crateLid ? crateLid->getComponent<eng::RectTransform>() : nullptr)
        eng::tween::anchoredPositionAxis(*lid, eng::Axis::Y, lid->anchoredPosition.y + 140, 0.4);
    co_await eng::waitSeconds(1);
    if (isType1) AssignedLoot(boxNo_);
    else RandomLoot();
    co_await eng::waitSeconds(0.5);
    if (crate) crate->setActive(false);
    co_await eng::waitSeconds(2.5);
    if (buttonContainer) buttonContainer->setActive(true);
    // The triple is offered only when something was granted and a video is ready at this moment;
    // an empty or already granted box leaves itemS empty.
    if (getedRV_3) getedRV_3->setActive(!tripleTaken_ && !itemS.empty() && AD::IsVideoReady(AdNames::dj_mfzs));
    for (eng::SceneObject* b : {continueButton ? &continueButton->object() : nullptr, armoryButton.get()}) {
        // Inactive buttons are skipped, so the armory button pops in only if something has already
        // switched it on.
        if (!b || !b->activeSelf()) continue;
        b->transform().setLocalScale(eng::Vec3(0));
        eng::tween::scale(b->transform(), 1.0f, 0.3, {.ease = eng::Ease::OutBack});
    }
}

// ---- The grant -------------------------------------------------------------------------------

void LootManager::reveal(size_t i, ArmoryItem& item, int before, int granted) {
    armoryCardItems* card = i < Cards.size() ? Cards[i].get() : nullptr;
    int total = before + granted;
    if (card) {
        card->lootM = this;
        card->ShowItem(item, static_cast<float>(before), static_cast<float>(granted));
        card->movePos = i < CardPos.size() ? CardPos[i] : eng::Vec2{0, 0};
        // With a card on screen, the total it reports is the one stored; the plain sum serves only
        // when there is no card object for this index.
        total = static_cast<int>(card->SetCards());
    }
    item.SaveCardsData(total, granted);
}

// The whole grant is one transaction with the box's mark: the cards of every item, the dot, the
// box no longer owed and its number.
void LootManager::AssignedLoot(int box) {
    isType1 = true;
    addNums.clear();
    itemS.clear();
    before_.clear();
    if (box < 1 || box > static_cast<int>(predefinedLoot.size()) || !armorUI) return;
    mydL = box - 1;
    const DefinedLoot& loot = predefinedLoot[static_cast<size_t>(mydL)];
    eng::Prefs* prefs = engine().prefs();
    // On a repeat the lists stay empty and granted_ stays false, which also keeps the triple shut.
    if (grantedBefore(prefs, boxNo_)) return;
    inOneTransaction(prefs, [&] {
        for (size_t i = 0; i < loot.lootItems.size() && i < loot.Cards.size(); ++i) {
            const LootItemRef& ref = loot.lootItems[i];
            ArmoryItem* item = nullptr;
            for (ArmoryItem* c : armorUI->cards(ref.category))
                if (c->itemIndex == ref.item) item = c;
            // An item without a card in the armory is left out. Indexing the reveal by
            // itemS.size() rather than i closes the gap, so the next item takes its place and the
            // three lists stay in step.
            if (!item) continue;
            const int granted = half(loot.Cards[i]);
            spdlog::info("00==本应该增加数目:{};  一半数目: {};  randomLootBoxCount=>{}", loot.Cards[i], granted,
                         randomLootBoxCount);
            // Must be read before reveal stores the new count, since the triple later builds on
            // this number.
            before_.push_back(item->currentCard);
            reveal(itemS.size(), *item, item->currentCard, granted);
            itemS.emplace_back(item);
            addNums.push_back(granted);
        }
        granted_ = true;
        markGranted(prefs, boxNo_);
    });
    sayWhatItGave();
    vibrate();
}

void LootManager::RandomLoot() {
    isType1 = false;
    addNums.clear();
    itemS.clear();
    before_.clear();
    eng::Prefs* prefs = engine().prefs();
    if (grantedBefore(prefs, boxNo_)) return;
    // Never more cards than the pool holds items; one or two items get a card each, of 5 to 10.
    if (static_cast<int>(CardsItems.size()) < randomLootBoxCount) {
        // The layout is made again for the smaller number: a pool of 2 moves the cards to x -145
        // and 145 instead of leaving them in a row of three.
        randomLootBoxCount = static_cast<int>(CardsItems.size());
        showSlots(randomLootBoxCount);
    }
    const int count = randomLootBoxCount;
    // More cards mean a lower minimum for each: 3 cards start at 5, 4 and 5 cards at 3, 7 cards at
    // 2. The floor of 2 matters because half(2) is 1 while half(1) would be an empty card.
    const int startVal = count < 3 ? 5 : std::max(2, 15 / count);
    spdlog::info("一起有几个碎片 : {};  startVal=>{}", randomLootBoxCount, startVal);
    if (count == 0) spdlog::warn("Loot box {}: no unlocked item to draw; it grants nothing", boxNo_);
    eng::Rng& rng = engine().logicRng();
    inOneTransaction(prefs, [&] {
        for (int i = 0; i < count; ++i) {
            const int pick = rng.range(0, static_cast<int>(CardsItems.size()));
            eng::Ref<ArmoryItem> drawn = CardsItems[static_cast<size_t>(pick)];
            // Taking the drawn entry out of the pool keeps it from being drawn again for this box.
            // The pool is not refilled here, and a draw whose item no longer exists is used up
            // without a replacement.
            CardsItems.erase(CardsItems.begin() + pick);
            ArmoryItem* item = drawn.get();
            if (!item) continue;
            // The bound 11 is exclusive, so the nominal is at most 10 and the grant at most 5.
            const int nominal = rng.range(startVal, 11);
            const int granted = half(nominal);
            addNums.push_back(granted);
            spdlog::info("00==本应该增加数目:{};  一半数目: {};  randomLootBoxCount=>{}", nominal, granted, randomLootBoxCount);
            before_.push_back(item->currentCard);
            reveal(itemS.size(), *item, item->currentCard, granted);
            spdlog::info("item.currentCard=>{};  item.totalCard=>{}", item->currentCard, item->totalCard);
            itemS.push_back(drawn);
        }
        granted_ = true;
        markGranted(prefs, boxNo_);
    });
    sayWhatItGave();
    vibrate();
}

void LootManager::vibrate() {
    VibrationManager* vM = VibrationManager::instance.get();
    if (!vM) return;
    eng::Ref<VibrationManager> v = vM;
    for (size_t i = 0; i < itemS.size(); ++i)
        engine().scheduler().addTimer(0.05 * static_cast<double>(i), 1, false, [v] {
            if (v) v->LootVibrate();
        });
}

// ---- Triple ----------------------------------------------------------------------------------

void LootManager::MiltGeted_3() {
    if (!granted_ || tripleTaken_ || itemS.empty()) return;
    // Set before the video is asked for, so further presses do nothing while it is pending. Each
    // path that ends without a reward clears it again.
    tripleTaken_ = true;
    spdlog::info("3倍领取{}", randomLootBoxCount);
    admanager* ads = admanager::Instance.get();
    eng::Ref<LootManager> self = this;
    const auto notPlayed = [self] {
        // The grant stays at half; the button may be tried again.
        if (self) self->tripleTaken_ = false;
    };
    if (!ads) {
        tripleTaken_ = false;
        return;
    }
    ads->OnRewardButtonClicked(
        AdNames::dj_mfzs,
        [self](bool success) {
            LootManager* loot = self.get();
            if (!loot) return;
            if (!success) {
                loot->tripleTaken_ = false;
                return;
            }
            loot->tripled();
            loot->tripledDone_ = true;
        },
        notPlayed);
}

// Each item holds its cards before the box plus three times the half: the first grant is replaced.
void LootManager::tripled() {
    if (getedRV_3) getedRV_3->setActive(false);
    inOneTransaction(engine().prefs(), [&] {
        for (size_t i = 0; i < itemS.size() && i < addNums.size() && i < before_.size(); ++i) {
            ArmoryItem* item = itemS[i].get();
            if (!item) continue;
            const int amount = addNums[i] * 3;
            spdlog::info("22==增加数目:{};  randomLootBoxCount=>{}", amount, randomLootBoxCount);
            reveal(i, *item, before_[i], amount);
            spdlog::info("2222====item.currentCard=>{};  item.totalCard=>{}", item->currentCard, item->totalCard);
        }
    });
    sayWhatItGave();
}

void LootManager::sayWhatItGave() {
    if (!lootText) return;
    int cards = 0;
    for (int n : addNums) cards += n;
    // addNums still holds the halves after a triple, so the factor is applied here: halves of 2, 4
    // and 3 read as 9 cards, then as 27. The text depends on tripleTaken_ being set already when
    // tripled calls this.
    if (tripleTaken_) cards *= 3;
    lootText->setText(itemS.empty() ? std::string("宝箱是空的") : "获得 " + std::to_string(cards) + " 张卡片");
}

// ---- Leaving ---------------------------------------------------------------------------------

void LootManager::SetButton() {
    // Moves the continue button aside and shows the armory button once per box; later calls return
    // at once.
    if (canUpgrade) return;
    canUpgrade = true;
    if (continueButton) continueButton->anchoredPosition.x = continuePos;
    if (armoryButton) armoryButton->setActive(true);
}

void LootManager::SetIndicators() {
    ArmoryDataSaver* save = armorySave ? armorySave.get() : armorUI ? armorUI->armorySave.get() : nullptr;
    // An indicator that is already on is not saved again.
    if (!save || save->indicator.isItemUpgrade) return;
    save->indicator.isItemUpgrade = true;
    save->SaveIndicatorData();
}

void LootManager::ContinueButton() { leave(false); }

void LootManager::ArmoryButton() { leave(true); }

void LootManager::leave(bool toArmory) {
    // Both exits share this flag, so pressing one button after the other, or one twice, asks for
    // the ads and reports the choice a single time.
    if (left_) return;
    left_ = true;
    IngameUI* ui = IngameUI::Instance.get();
    if (!ui) return;
    // A box left unopened (nothing to press before its reveal but a scripted call) is taken all the same.
    if (eng::Prefs* prefs = engine().prefs(); prefs && PrefKeys::lootBoxOwedPref.read(*prefs) != 0)
        PrefKeys::lootBoxOwedPref.write(*prefs, 0);
    if (toArmory) IngameUI::showAds = true;
    ui->skipAds = true;
    ui->LoadAds(true);
    if (ui->loadingPanel) ui->loadingPanel->setActive(true);
    if (ui->armorUI && ui->armorUI->cashPanel) ui->armorUI->cashPanel->setActive(false);
    if (pluginScript* pS = pluginScript::Instance.get()) {
        if (toArmory) pS->lootBoxHangarTapped(ui->levelNoPref);
        else pS->lootBoxContinueTapped(ui->levelNoPref);
    }
    if (lootPanel) lootPanel->setActive(false);
}

bool LootManager::writeState(nlohmann::ordered_json& out) const {
    out["opened"] = opened_;
    out["box"] = boxNo_;
    ENG_STATE(out, isType1);
    ENG_STATE(out, randomLootBoxCount);
    ENG_STATE(out, addNums);
    ENG_STATE(out, canOpenLoot);
    ENG_STATE(out, canUpgrade);
    ENG_STATE(out, totalItemsUnlocked);
    out["granted"] = granted_;
    out["tripled"] = tripledDone_;
    out["pool"] = CardsItems.size();
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& i : itemS)
        items.push_back(i ? std::string(ArmoryItem::categoryName(i->categoryNo)) + " " + std::to_string(i->itemIndex) : "");
    // An item that no longer exists is written as an empty string, so the positions still match
    // those of addNums.
    out["itemS"] = std::move(items);
    return true;
}
