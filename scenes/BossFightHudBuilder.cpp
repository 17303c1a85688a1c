#include "scenes/BossFightHudBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/BossFightHud.h"
#include "scenes/BuilderParts.h"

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

BossFightHud* buildBossFightHud(eng::Engine& e, eng::SceneObject* canvas) {
    auto* hud = canvas->addComponent<BossFightHud>();

    // Under the boss's health bar: who is still standing, and the stars that leaves.
    eng::SceneObject* enemies = box(e, canvas, "bossEnemiesPanel", {0, 540}, {720, 170}, "count");
    hud->enemiesPanel = enemies;
    hud->enemiesText = hudLabel(e, enemies, "bossEnemiesText", {0, 36});
    hud->enemiesText->fontSize = 48;
    hud->starsText = hudLabel(e, enemies, "bossStarsText", {0, -40});
    hud->starsText->fontSize = 38;
    hud->starsText->color = {1, 0.84f, 0.25f, 1};
    enemies->setActive(false);

    // Where the turret's bullets go: the middle of the screen.
    eng::SceneObject* cross = hudPanel(e, canvas, "bossCrosshair", false);
    const eng::Color white{1, 1, 1, 0.9f};
    box(e, cross, "left", {-44, 0}, {44, 8}, "bar_plain", white);
    box(e, cross, "right", {44, 0}, {44, 8}, "bar_plain", white);
    box(e, cross, "up", {0, 44}, {8, 44}, "bar_plain", white);
    box(e, cross, "down", {0, -44}, {8, 44}, "bar_plain", white);
    box(e, cross, "dot", {0, 0}, {12, 12}, "handle", white);
    hud->crosshair = cross;

    // The plane's health in the fight, at the bottom.
    eng::SceneObject* bar = box(e, canvas, "bossPlaneHealth", {0, -780}, {640, 44}, "bar_back");
    hud->planeHealthBar = bar;
    eng::SceneObject* fill = e.createObject("fill", bar);
    fill->addComponent<eng::RectTransform>()->stretch();
    hud->planeHealthFill = fill->addComponent<eng::Image>("bar_plain");
    hud->planeHealthFill->type = eng::ImageType::Filled;
    hud->planeHealthFill->color = {0.35f, 0.85f, 0.35f, 1};
    eng::Text* label = hudLabel(e, bar, "bossPlaneHealthLabel", {0, 62}, "飞机耐久");
    label->fontSize = 36;
    bar->setActive(false);
    return hud;
}

}  // namespace scenes
