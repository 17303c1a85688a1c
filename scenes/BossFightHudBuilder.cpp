/*
 * Creates the HUD pieces used in the boss fight and stores them in a BossFightHud component.
 * Positions come from HudLayout, apart from the crosshair's strokes, which are fixed here. The
 * enemies panel, crosshair and plane health bar are all left inactive, so they appear only when
 * something switches them on through the stored references.
 */
#include "scenes/BossFightHudBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/BossFightHud.h"
#include "scenes/run/HudLayout.h"

namespace scenes {

namespace {

eng::SceneObject* box(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size,
                      const char* sprite, eng::Color color = {1, 1, 1, 1}) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    o->addComponent<eng::Image>(sprite)->color = color;
    return o;
}

}  // namespace

// The component goes on the canvas itself, so hiding the pieces does not switch it off. The caller
// still has to set its eM, sC, pC and UI.
BossFightHud* buildBossFightHud(eng::Engine& e, eng::SceneObject* canvas) {
    auto* hud = canvas->addComponent<BossFightHud>();
    const HudLayout layout = HudLayout::load(*e.content());

    // Under the boss's health bar: who is still standing, and the stars that leaves.
    eng::SceneObject* enemies = placedObject(e, canvas, "bossEnemiesPanel", layout[HudPiece::bossEnemiesPanel]);
    enemies->addComponent<eng::Image>("count");
    hud->enemiesPanel = enemies;
    hud->enemiesText = placedText(e, enemies, "bossEnemiesText", layout[HudPiece::bossEnemiesText]);
    hud->starsText = placedText(e, enemies, "bossStarsText", layout[HudPiece::bossStarsText]);
    hud->starsText->color = {1, 0.84f, 0.25f, 1};
    enemies->setActive(false);

    // Where the turret's bullets go: the middle of the screen.
    eng::SceneObject* cross = placedObject(e, canvas, "bossCrosshair", layout[HudPiece::bossCrosshair]);
    const eng::Color white{1, 1, 1, 0.9f};
    // Each stroke is 44 long and centred 44 from the middle, so it covers 22 to 66. The dot
    // reaches 6, which leaves 16 clear on each side for the target to show through.
    box(e, cross, "left", {-44, 0}, {44, 8}, "bar_plain", white);
    box(e, cross, "right", {44, 0}, {44, 8}, "bar_plain", white);
    box(e, cross, "up", {0, 44}, {8, 44}, "bar_plain", white);
    box(e, cross, "down", {0, -44}, {8, 44}, "bar_plain", white);
    box(e, cross, "dot", {0, 0}, {12, 12}, "handle", white);
    cross->setActive(false);
    hud->crosshair = cross;

    // The plane's health in the fight, at the bottom.
    eng::SceneObject* bar = placedObject(e, canvas, "bossPlaneHealth", layout[HudPiece::bossPlaneHealth]);
    bar->addComponent<eng::Image>("bar_back");
    hud->planeHealthBar = bar;
    eng::SceneObject* fill = e.createObject("fill", bar);
    fill->addComponent<eng::RectTransform>()->stretch();
    hud->planeHealthFill = fill->addComponent<eng::Image>("bar_plain");
    // Filled lets the bar shorten by its fill amount while its rectangle stays stretched over the
    // background.
    hud->planeHealthFill->type = eng::ImageType::Filled;
    hud->planeHealthFill->color = {0.35f, 0.85f, 0.35f, 1};
    placedText(e, bar, "bossPlaneHealthLabel", layout[HudPiece::bossPlaneHealthLabel], "飞机耐久");
    bar->setActive(false);
    return hud;
}

}  // namespace scenes
