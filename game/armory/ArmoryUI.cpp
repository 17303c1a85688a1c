#include "game/armory/ArmoryUI.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/tween/UiTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"

namespace {
// A saved index can point past a catalogue that has since shrunk.
template <class List>
bool isItem(const List& items, int index, const char* category) {
    if (index >= 0 && static_cast<size_t>(index) < items.size()) return true;
    spdlog::error("The equipped {} {} is not in the catalogue; its abilities are not applied", category, index);
    return false;
}
}  // namespace

ArmoryUI::ArmoryUI() {
    ENG_OP(operations(), GetPlaneAbilities);
    ENG_OP(operations(), GetGunAbilities);
    ENG_OP(operations(), GetRocketAbilities);
}

void ArmoryUI::SetWinLootBoxSlider(int addVal, bool) {
    if (!armorySave) return;
    currentLootWinValue = armorySave->loot.currentStars;
    NextLootWinValue = armorySave->loot.NextStarsCount;
    if (winLootText) winLootText->setText(std::to_string(currentLootWinValue) + "/" + std::to_string(NextLootWinValue));
    if (winLootSlider) {
        winLootSlider->setMaxValue(static_cast<float>(std::max(1, NextLootWinValue)));
        winLootSlider->setValue(static_cast<float>(currentLootWinValue));
    }
    currentLootWinValue += std::max(0, addVal);
}

void ArmoryUI::LoadWinlootFiller() {
    if (!winLootSlider) return;
    const double seconds = currentLootWinValue == 1 ? 0.3 : currentLootWinValue == 2 ? 0.5 : 0.7;
    eng::Ref<ArmoryUI> self = this;
    eng::tween::sliderValue(*winLootSlider, static_cast<float>(currentLootWinValue), seconds,
                            {.ease = eng::Ease::Linear,
                             .onUpdate = [self] {
                                 if (!self || !self->winLootSlider || !self->winLootText) return;
                                 self->winLootText->setText(std::to_string(static_cast<int>(self->winLootSlider->value())) +
                                                            "/" + std::to_string(self->NextLootWinValue));
                             },
                             .onComplete = [self] {
                                 if (self && self->currentLootWinValue >= self->NextLootWinValue)
                                     self->currentLootWinValue = self->NextLootWinValue;
                             }});
}

void ArmoryUI::start() {
    ArmoryDataSaver* save = armorySave.get();
    if (!save) {
        spdlog::error("ArmoryUI has no armory save; the equipped items are not applied");
        return;
    }
    currentRocketNo = save->rocket.currentRocketNo;
    unlockedRockets = save->rocket.totalUnlocked;
    currentPlaneNo = save->plane.currentPlaneNo;
    unlockedPlanes = save->plane.totalUnlocked;
    currentGunNo = save->gun.currentGunNo;
    unlockedGuns = save->gun.totalUnlocked;
    // Planes first: the plane's capacity limits the swarm's start count.
    GetPlaneAbilities();
    GetRocketAbilities();
    GetGunAbilities();
}

const ArmoryDataStorage* ArmoryUI::catalogue() const {
    if (armoryData) return armoryData.get();
    return armorySave ? armorySave->armoryData.get() : nullptr;
}

void ArmoryUI::GetPlaneAbilities() {
    const ArmoryDataStorage* d = catalogue();
    if (!Pc || !armorySave || !d || !isItem(d->planes, currentPlaneNo, "plane")) return;
    const auto a = armorySave->GetPlaneAbilities(currentPlaneNo);
    Pc->GetAbilities(a.Hp, a.maxCapacity, std::trunc(a.durablity));
    // The swarm hangs its missiles on this plane's wing anchors.
    if (rC) rC->planeNo = currentPlaneNo;
}

void ArmoryUI::GetRocketAbilities() {
    const ArmoryDataStorage* d = catalogue();
    if (!rC || !armorySave || !d || !isItem(d->rockets, currentRocketNo, "missile")) return;
    const auto a = armorySave->GetRocketAbilities(currentRocketNo);
    const auto& item = d->rockets[static_cast<size_t>(currentRocketNo)].abilities;
    rC->GetAbilities(a.power, a.startCount, item.accuracy, static_cast<float>(item.criticalHit));
}

void ArmoryUI::GetGunAbilities() {
    const ArmoryDataStorage* d = catalogue();
    if (!planeGunM || !armorySave || !d || !isItem(d->guns, currentGunNo, "gun")) return;
    const auto& gun = d->guns[static_cast<size_t>(currentGunNo)].abilities;
    const int level = armorySave->GetArmoryItemLevel(ArmoryItem::Gun, currentGunNo);
    const float damage =
        ArmoryDataStorage::percentUpgradedVal(static_cast<float>(gun.damage), d->damageUpgrade, level);
    const auto a = armorySave->GetGunAbilities(currentGunNo);
    planeGunM->GetAbilities(gun.fireRate, a.Range, damage, static_cast<float>(gun.criticalHit), gun.accuracy);
}

bool ArmoryUI::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, currentRocketNo);
    ENG_STATE(out, unlockedRockets);
    ENG_STATE(out, currentPlaneNo);
    ENG_STATE(out, unlockedPlanes);
    ENG_STATE(out, currentGunNo);
    ENG_STATE(out, unlockedGuns);
    ENG_STATE(out, currentLootWinValue);
    ENG_STATE(out, NextLootWinValue);
    return true;
}
