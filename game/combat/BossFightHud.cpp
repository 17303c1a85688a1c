/*
 * Refreshes the boss stage's HUD on every update by reading the turret, the boss, the enemy
 * manager and the in-game UI; it changes nothing in them. One test of whether the level is being
 * played governs the crosshair, the plane's health bar and the enemy count, so all three disappear
 * together when the turret dies or the level ends. Missing references hide the parts that depend
 * on them.
 */
#include "game/combat/BossFightHud.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Boss.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/enemyManager.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"

namespace {
constexpr float kBossPlaneHealth = 100;  // the turret's boss-fight health at the start

// Compares first, because update() calls this every time and only a real change should reach the
// object.
void show(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
void say(const eng::Ref<eng::Text>& t, const std::string& text) {
    if (t && t->text() != text) t->setText(text);
}
}  // namespace

// With 1 star and 4 to go, the line is one filled and two empty stars followed by the hint for
// star 2. At three stars, or with nothing left to bring down, only the stars are shown.
std::string BossFightHud::starLine(int stars, int toNextStar) {
    stars = std::clamp(stars, 0, 3);
    std::string line;
    for (int i = 0; i < 3; ++i) line += i < stars ? "★" : "☆";
    if (stars < 3 && toNextStar > 0)
        line += "  再消灭 " + std::to_string(toNextStar) + " 个得 " + std::to_string(stars + 1) + " 星";
    return line;
}

void BossFightHud::update() {
    const ShooterCntrl* turret = sC.get();
    const IngameUI* hud = UI.get();
    // A true value also guarantees that turret is not null, which the lines below rely on.
    const bool playing = turret && turret->StartMoving && !turret->isDead && !(hud && hud->isEnd());
    show(crosshair, playing && turret->canshoot);
    const Boss* boss = pC ? pC->bS.get() : nullptr;
    const bool fighting = playing && boss && boss->canFight;
    // The bar follows canFight, so it stays hidden through the intro and the offer. A turret
    // health of 45 fills it to 0.45.
    show(planeHealthBar, fighting);
    if (fighting && planeHealthFill)
        planeHealthFill->setFillAmount(std::clamp(static_cast<float>(turret->bossPlaneHealth) / kBossPlaneHealth, 0.0f, 1.0f));

    const enemyManager* enemies = eM.get();
    // The fight offer's card takes the middle of the screen: the count steps aside while it shows.
    const bool offered = hud && hud->bossFightRvPanel && hud->bossFightRvPanel->activeSelf();
    show(enemiesPanel, playing && enemies && !offered);
    // The texts keep their last content while the count is not in play. During the offer they are
    // still updated behind the hidden panel.
    if (!playing || !enemies) return;
    const int alive = std::max(0, enemies->totalEnemies);
    const int stars = enemies->CheckStarsCount();
    // Soldiers to bring down before the next star: alive may be at most the next threshold.
    const float next = stars >= 3 ? static_cast<float>(alive) : stars == 2 ? enemies->threeStarVal : enemies->twoStarVal;
    // The threshold is rounded down because soldiers are whole: with 12 alive and a threshold of
    // 7.5, at most 7 may remain, so 5 are still to go. At three stars the threshold equals the
    // number alive, which gives 0.
    const int toNext = std::max(0, alive - static_cast<int>(std::floor(next)));
    say(enemiesText, "剩余敌人 " + std::to_string(alive));
    say(starsText, starLine(stars, toNext));
}

bool BossFightHud::writeState(nlohmann::ordered_json& out) const {
    out["enemiesShown"] = enemiesPanel && enemiesPanel->activeSelf();
    out["enemies"] = enemiesText ? enemiesText->text() : "";
    out["stars"] = starsText ? starsText->text() : "";
    out["crosshair"] = crosshair && crosshair->activeSelf();
    // -1 marks a hidden or missing bar, so it cannot be confused with a visible bar that is empty
    // at 0.
    out["planeHealth"] =
        planeHealthBar && planeHealthBar->activeSelf() && planeHealthFill ? planeHealthFill->fillAmount() : -1.0f;
    return true;
}
