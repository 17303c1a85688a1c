/*
 * Builds the boss fight scene from boss/stage.json and registers it with the engine.
 * BossStageContent parses the data into plain structs; buildBossStage then creates the managers,
 * HUD, plane with turret and camera, spawn templates, scrolling world and bosses, and joins them
 * through pointers. The order matters: basemanager exists before the plane, templates before the
 * groups that use them, and the bosses get their shop reference only after the shop is made. A
 * wiring check closes the build, and checkBossStageContent runs the same parsing without a scene.
 */
#include "scenes/BossStageScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryAssets.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryLoadout.h"
#include "game/base/metamanager.h"
#include "game/combat/AIBuilding.h"
#include "game/combat/AIManager.h"
#include "game/combat/Boss.h"
#include "game/combat/BossFightHud.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/barrel.h"
#include "game/combat/basemanager.h"
#include "game/combat/buildingbreak.h"
#include "game/combat/enemyManager.h"
#include "game/combat/enemySpawner.h"
#include "game/combat/enemyscript.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/combat/throwobjects.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "game/run/levelprogress.h"
#include "game/run/scrollBg.h"
#include "scenes/BootstrapScenes.h"
#include "scenes/BossFightHudBuilder.h"
#include "scenes/BuilderParts.h"
#include "scenes/LevelBase.h"
#include "scenes/Wiring.h"
#include "scenes/run/ArmoryBuilder.h"
#include "scenes/run/CoinShopBuilder.h"
#include "scenes/run/EconomyBuilder.h"
#include "scenes/run/HudBuilder.h"
#include "scenes/run/HudLayout.h"
#include "scenes/run/PlaneBuilder.h"
#include "scenes/run/ResultsBuilder.h"
#include "scenes/run/SettingsBuilder.h"
#include "scenes/run/ShopBuilder.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// These names are keys: buildBossStage registers the builders under them, enemyManager receives
// them as text, and buildBuilding instantiates its soldiers by them.
constexpr const char* kSoldierTemplate = "soldier";
constexpr const char* kBarrelTemplate = "barrel";

struct StageSky {
    std::string name;
    eng::Color sky, fog;
};

// After loading, exactly one of isKong and isGodzilla is set, and the choice decides where the
// boss starts and whether it gets walking targets. An absent health stays at 50 and an absent
// platformColor stays white.
struct StageBoss {
    std::string name;
    basespawner tuning;
    bool isKong = false, isGodzilla = false;
    float health = 50;
    std::string model, portrait, background, animation;
    eng::Color platformColor{1, 1, 1, 1};
};

struct StageSoldier {
    eng::Vec3 at;
    std::vector<eng::Vec3> roam;  // none: it stands
};

struct StageBuilding {
    eng::Vec3 at;
    int soldiers = 0;
};

// Soldiers and barrels become spawn points that are filled later, while buildings are built at
// once with their soldiers on them. The positions are local to the group's root.
struct StageGroup {
    std::vector<StageSoldier> soldiers;
    std::vector<eng::Vec3> barrels;
    std::vector<StageBuilding> buildings;
};

// Unlike the buildings of a group, these stand outside the scrolling world, so the position is a
// world position.
struct BreakableBuilding {
    eng::Vec3 at;
    int destroyNo = 1;
};

// Everything the stage reads from boss/stage.json, checked: every index a boss names is in range.
struct BossStageContent {
    std::vector<StageSky> skies;
    std::vector<StageBoss> bosses;
    int circlingAnimations = 1;
    eng::Vec3 bossPosition{0, 0, 40};
    float walkInFrom = 30;
    float endDistance = 75;
    std::vector<StageGroup> groups;
    int throwObjects = 4, bossThrows = 3;
    std::vector<BreakableBuilding> breakable;

    static BossStageContent load(eng::Content& content) {
        const ContentNode n = content.load(kBossStageFile);
        BossStageContent s;
        for (const ContentNode& k : n["skies"].elements())
            s.skies.push_back({k["name"].asString(), k["sky"].asColor(), k["fog"].asColor()});
        if (s.skies.empty()) n["skies"].fail("needs at least one sky");
        s.circlingAnimations = n.getInt("circlingAnimations", 1);
        if (s.circlingAnimations < 1 || s.circlingAnimations > 8) n["circlingAnimations"].fail("must be 1 to 8");
        for (const ContentNode& g : n["groups"].elements()) s.groups.push_back(group(g));
        if (s.groups.empty()) n["groups"].fail("needs at least one enemy group");
        const ContentNode bosses = n["bosses"];
        // Bosses are read after the skies, the circling animations and the groups because boss()
        // tests its indexes against them. Read earlier, a skyNo of 0 would already be past an
        // empty list.
        for (size_t i = 0; i < bosses.size(); ++i) s.bosses.push_back(boss(bosses[i], s));
        if (s.bosses.empty()) bosses.fail("needs at least one boss");
        // The background groups index the bosses, their portraits, throws and colours.
        for (size_t i = 0; i < s.bosses.size(); ++i)
            if (static_cast<size_t>(s.bosses[i].tuning.bgNo) >= s.bosses.size())
                bosses[i]["bgNo"].fail("is past the " + std::to_string(s.bosses.size()) + " bosses");
        if (n.has("bossPosition")) s.bossPosition = n["bossPosition"].asVec3();
        // The member's own initial value serves as the default, so a missing key leaves 30 here,
        // 75 for endDistance, 4 for throwObjects and 3 for bossThrows.
        s.walkInFrom = n.getFloat("walkInFrom", s.walkInFrom);
        s.endDistance = n.getFloat("endDistance", s.endDistance);
        if (s.endDistance <= 0) n["endDistance"].fail("must be more than 0");
        s.throwObjects = n.getInt("throwObjects", s.throwObjects);
        s.bossThrows = n.getInt("bossThrows", s.bossThrows);
        if (s.throwObjects < 0 || s.throwObjects > 16) n["throwObjects"].fail("must be 0 to 16");
        if (s.bossThrows < 0 || s.bossThrows > 16) n["bossThrows"].fail("must be 0 to 16");
        for (const ContentNode& b : n["breakableBuildings"].elements())
            s.breakable.push_back({b["at"].asVec3(), b.getInt("destroyNo", 1)});
        return s;
    }

    // A soldier without "roam" keeps an empty list, which buildGroup later turns into isRaoming =
    // false.
    static StageGroup group(const ContentNode& g) {
        StageGroup out;
        for (const ContentNode& s : g["soldiers"].elements()) {
            StageSoldier x{s["at"].asVec3(), {}};
            if (s.has("roam"))
                for (const ContentNode& p : s["roam"].elements()) x.roam.push_back(p.asVec3());
            out.soldiers.push_back(x);
        }
        for (const ContentNode& b : g["barrels"].elements()) out.barrels.push_back(b.asVec3());
        for (const ContentNode& b : g["buildings"].elements()) {
            StageBuilding x{b["at"].asVec3(), b.getInt("soldiers", 0)};
            if (x.soldiers < 0 || x.soldiers > 6) b["soldiers"].fail("must be 0 to 6");
            out.buildings.push_back(x);
        }
        return out;
    }

    // Takes the half-filled content only to test indexes against it, so s must already hold its
    // skies, groups and circlingAnimations.
    static StageBoss boss(const ContentNode& b, const BossStageContent& s) {
        StageBoss x;
        x.name = b["name"].asString();
        x.tuning.skyNo = b["skyNo"].asInt();
        x.tuning.bgNo = b["bgNo"].asInt();
        x.tuning.animNo = b.getInt("animNo", 0);
        x.tuning.bossNo = b.getInt("bossNo", 0);
        if (x.tuning.skyNo < 0 || static_cast<size_t>(x.tuning.skyNo) >= s.skies.size())
            b["skyNo"].fail("is past the " + std::to_string(s.skies.size()) + " skies");
        // This is the first of two limits on bgNo; load applies the second once the number of
        // bosses is known. With 5 groups and 3 bosses, a bgNo of 4 passes here and is refused
        // there. Negative values are stopped here, which the later unsigned comparison relies on.
        if (x.tuning.bgNo < 0 || static_cast<size_t>(x.tuning.bgNo) >= s.groups.size())
            b["bgNo"].fail("is past the " + std::to_string(s.groups.size()) + " enemy groups");
        if (x.tuning.animNo < 0 || x.tuning.animNo >= s.circlingAnimations)
            b["animNo"].fail("is past the " + std::to_string(s.circlingAnimations) + " circling animations");
        const std::string intro = b["intro"].asString();
        x.isKong = intro == "kong";
        x.isGodzilla = intro == "godzilla";
        // Without an intro there is no offer, so the fight could never start.
        if (!x.isKong && !x.isGodzilla) b["intro"].fail("must be \"kong\" or \"godzilla\"");
        x.health = b.getFloat("health", x.health);
        if (x.health <= 0) b["health"].fail("must be more than 0");
        x.model = b["model"].asString();
        x.portrait = b["portrait"].asString();
        x.background = b["background"].asString();
        x.animation = b["animation"].asString();
        if (b.has("platformColor")) x.platformColor = b["platformColor"].asColor();
        return x;
    }
};

// The body is kinematic, so the piece stays where it was placed until some other code releases it.
// The body is returned, not the object, because barrels collect bodies; the object is still
// reachable through it.
eng::RigidBody* fragment(Engine& e, SceneObject* parent, const std::string& name, const std::string& model, eng::Vec3 at) {
    SceneObject* p = modelled(e, name, parent, model);
    p->transform().setLocalPosition(at);
    p->setTag("pieces");
    p->addComponent<eng::BoxCollider>(eng::Vec3{0.6f, 0.6f, 0.6f}, true);
    auto* body = p->addComponent<eng::RigidBody>();
    body->setKinematic(true);
    return body;
}

// Run by the template registry for each soldier that is wanted. The dead material is passed in and
// shared by all of them, so changing its colour on one would show on the others.
SceneObject* buildSoldier(Engine& e, SceneObject* parent, const std::shared_ptr<eng::Material>& dead) {
    SceneObject* o = e.createObject(kSoldierTemplate, parent);
    o->setTag("zoom");
    // A trigger sphere of radius 1.6 around a point 1 above the feet reaches from -0.6 to 2.6 in
    // height, wider than a close fit to the model would need.
    o->addComponent<eng::SphereCollider>(1.6f, true)->setCenter({0, 1, 0});
    auto* s = o->addComponent<enemyscript>();
    s->mesh = o->addComponent<eng::Renderer>();
    s->mesh->setModel("Soldier");
    s->anim = o->addComponent<eng::Animator>();
    s->gunObj = modelled(e, "gunObj", o, "SoldierGun");
    s->DeadMat = dead;
    auto* body = o->addComponent<eng::RigidBody>();
    body->setKinematic(true);
    s->rb.emplace_back(body);
    return o;
}

// The whole barrel is under DeactiveObj and its fragments under pieces, so breaking it is a matter
// of hiding the one and showing the others.
SceneObject* buildBarrel(Engine& e, SceneObject* parent) {
    SceneObject* o = e.createObject(kBarrelTemplate, parent);
    o->setTag("drop");  // the turret's bullet stops on it
    o->addComponent<eng::SphereCollider>(1.0f, true)->setCenter({0, 0.6f, 0});
    auto* b = o->addComponent<barrel>();
    b->DeactiveObj = modelled(e, "DeactiveObj", o, "Barrel");
    SceneObject* pieces = e.createObject("pieces", o);
    b->pieces = pieces;
    for (int i = 0; i < 5; ++i) {
        eng::RigidBody* body =
            fragment(e, pieces, "piece" + std::to_string(i), "BarrelPiece", {0.3f * static_cast<float>(i - 2), 0.6f, 0});
        // Each piece is switched off by itself while their parent stays on, so code that shows
        // them must activate the pieces; in buildBuilding it is the parent that is off. The five
        // sit at x -0.6, -0.3, 0, 0.3 and 0.6.
        body->object().setActive(false);
        b->rbs.emplace_back(body);
    }
    return o;
}

// Makes the whole building, its hidden fragments and its soldiers in one go. The soldiers come
// from the soldier template, so that must be registered before a group with manned buildings is
// built.
SceneObject* buildBuilding(Engine& e, SceneObject* parent, const StageBuilding& at, const std::string& name) {
    SceneObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition(at.at);
    o->setTag("Buildings");
    o->addComponent<eng::BoxCollider>(eng::Vec3{4, 6, 4}, true)->setCenter({0, 3, 0});
    auto* b = o->addComponent<AIBuilding>();
    b->DeactiveObjects = modelled(e, "DeactiveObjects", o, "EnemyBuilding");
    SceneObject* pieces = e.createObject("PiecesParent", o);
    // Two columns and four rows: the remainder picks x -0.7 or 0.7, and the integer division picks
    // the row. Piece 5 has remainder 1 and row 2, so it sits at x 0.7 and y 0.8 + 2 * 1.4 = 3.6.
    for (int i = 0; i < 8; ++i)
        fragment(e, pieces, "piece" + std::to_string(i), "BuildingPiece",
                 {static_cast<float>(i % 2) * 1.4f - 0.7f, 0.8f + static_cast<float>(i / 2) * 1.4f, 0});
    // One switch on the parent hides all eight; the pieces themselves stay active, so turning the
    // parent on shows them together.
    pieces->setActive(false);
    b->PiecesParent = pieces;
    for (int i = 0; i < at.soldiers; ++i) {
        SceneObject* s = e.templates().instantiate(e, kSoldierTemplate, o);
        // Height 6 is the top of the building's box, which is 6 tall and centred at 3. Two
        // soldiers stand at x -0.75 and 0.75, evenly about the middle.
        s->transform().setLocalPosition({static_cast<float>(i) * 1.5f - 0.75f, 6, 0});
        b->enemies.emplace_back(s->getComponent<enemyscript>());
    }
    return o;
}

// One enemy group: the spawn points of its soldiers and barrels, and its buildings.
SceneObject* buildGroup(Engine& e, SceneObject* parent, const StageGroup& g, size_t no, enemyManager* eM) {
    // The groups are created in the order of the file under gatesParent, so a group's place among
    // the children equals the index that bgNo was checked against.
    SceneObject* root = e.createObject("group" + std::to_string(no), parent);
    for (size_t i = 0; i < g.soldiers.size(); ++i) {
        const StageSoldier& s = g.soldiers[i];
        SceneObject* point = e.createObject("enemySpawner" + std::to_string(i), root);
        point->transform().setLocalPosition(s.at);
        auto* spawner = point->addComponent<enemySpawner>();
        spawner->spawn = enemySpawner::enemy;
        spawner->eM = eM;
        spawner->isRaoming = !s.roam.empty();
        for (size_t k = 0; k < s.roam.size(); ++k) {
            // The roaming points hang on the group's root and not on the spawn point, so they keep
            // their place in the group if the spawn point moves. Their names repeat between
            // soldiers; the spawner holds them by reference, not by name.
            SceneObject* p = e.createObject("movePos" + std::to_string(k), root);
            p->transform().setLocalPosition(s.roam[k]);
            spawner->movePos.emplace_back(p);
        }
    }
    for (size_t i = 0; i < g.barrels.size(); ++i) {
        SceneObject* point = e.createObject("barrelSpawner" + std::to_string(i), root);
        point->transform().setLocalPosition(g.barrels[i]);
        auto* spawner = point->addComponent<enemySpawner>();
        spawner->spawn = enemySpawner::barrel;
        spawner->eM = eM;
    }
    for (size_t i = 0; i < g.buildings.size(); ++i) buildBuilding(e, root, g.buildings[i], "AIBuilding" + std::to_string(i));
    // Switched off last, after the spawners and buildings are in place, so the group starts as a
    // complete but idle set.
    root->setActive(false);
    return root;
}

// Used both for the rockets in a boss's hand and for the props it picks up; rocket tells them
// apart. The component starts disabled, so the object merely hangs in place until something
// enables it.
SceneObject* thrownObject(Engine& e, SceneObject* parent, const std::string& name, const std::string& model, bool rocket,
                          SceneObject* plane, ShooterCntrl* turret, planeCntrlr* pC) {
    SceneObject* o = modelled(e, name, parent, model);
    o->setTag("obs");
    o->addComponent<eng::SphereCollider>(0.9f, true);
    auto* t = o->addComponent<throwobjects>();
    t->isRoket = rocket;
    t->playerPos = plane;
    t->sC = turret;
    t->pC = pC;
    t->setEnabled(false);
    return o;
}

// Starts full. The Filled type makes the amount, not the rectangle, decide how much is seen, so
// both fills of the boss bar can share one stretched area.
eng::Image* healthFill(Engine& e, SceneObject* bar, const char* name, eng::Color color) {
    SceneObject* o = e.createObject(name, bar);
    o->addComponent<eng::RectTransform>()->stretch();
    auto* fill = o->addComponent<eng::Image>("bar_plain");
    fill->type = eng::ImageType::Filled;
    fill->color = color;
    fill->setFillAmount(1);
    return fill;
}

// Carries out of buildHud what the later steps need but cannot reach by a simpler route. The
// pointers refer to objects of the scene, so copying or dropping a Hud changes nothing in it.
struct Hud {
    IngameUI* UI = nullptr;
    SceneObject* menu = nullptr;
    SceneObject* bosspanel = nullptr;
    eng::Image *firstSlider = nullptr, *secoundSlider = nullptr;
};

Hud buildHud(Engine& e, SceneObject* canvas) {
    Hud h;
    IngameUI* UI = h.UI = canvas->addComponent<IngameUI>();
    const HudLayout hud = HudLayout::load(*e.content());
    // Must come before the lines below: UI was only just created, and menuPanel and cashText are
    // read from it straight after this call.
    UI->lP = buildTopHud(e, canvas, UI, hud, false);
    h.menu = UI->menuPanel.get();
    UI->cashUIObj = UI->cashText->object().addComponent<eng::Animator>();
    buildResultShells(e, canvas, UI, hud);
    UI->loadingPanel = hudPanel(e, canvas, "loadingPanel", false);
    UI->bossFightRvPanel = hudPanel(e, canvas, "bossFightRvPanel", false);
    UI->bossNormalButton = hudPanel(e, UI->bossFightRvPanel.get(), "bossNormalButton", false);
    UI->bossFightActivePanel = hudPanel(e, canvas, "bossFightActivePanel", false);
    // The boss's health: a bar under the top line, the lagging second fill showing what a hit took.
    h.bosspanel = hudPanel(e, canvas, "bosspanel", false);
    SceneObject* bar = placedObject(e, h.bosspanel, "bossBar", hud[HudPiece::bossBar]);
    bar->addComponent<eng::Image>("bar_back");
    // The white fill is created before the red one, so the red covers it while both are full; it
    // shows only where the red has shrunk further.
    h.secoundSlider = healthFill(e, bar, "secoundSlider", {1, 1, 1, 0.85f});
    h.firstSlider = healthFill(e, bar, "firstSlider", {0.92f, 0.22f, 0.18f, 1});
    return h;
}

// The fight offer: the boss's portrait and name on a card, the fight button and the skip button.
void buildFightOffer(Engine& e, IngameUI& UI, planeCntrlr& pC) {
    const HudLayout hud = HudLayout::load(*e.content());
    SceneObject* offer = UI.bossFightRvPanel.get();
    offer->addComponent<eng::Image>("shade");
    placedObject(e, offer, "card", hud[HudPiece::card])->addComponent<eng::Image>("panel");
    pC.BossImg = placedObject(e, offer, "BossImg", hud[HudPiece::BossImg])->addComponent<eng::Image>();
    pC.bossNameText = placedText(e, offer, "bossNameText", hud[HudPiece::bossNameText]);
    // Both buttons take the same place from the layout and start the same operation, so just one
    // of them should be active at a time. RVSkinButton is the one left on; the free one is
    // switched off after the loop.
    for (const char* name : {"RVSkinButton", "FreeSkinButton"}) {
        SceneObject* b = placedObject(e, offer, name, hud[HudPiece::RVSkinButton]);
        b->addComponent<eng::Image>("button");
        b->addComponent<eng::Button>()->onClick.addOperation(&pC, "RvBossAttack");
        hudLabel(e, b, "label", {0, 0}, "挑战")->fontSize = 56;
        (std::string(name) == "RVSkinButton" ? pC.RVSkinButton : pC.FreeSkinButton) = b;
    }
    pC.FreeSkinButton->setActive(false);
    // A child of RVSkinButton, so it disappears with that button, and it has its own switch as
    // well.
    UI.bossVideoIcon = placedObject(e, pC.RVSkinButton.get(), "bossVideoIcon", hud[HudPiece::bossVideoIcon]);
    UI.bossVideoIcon->addComponent<eng::Image>("icon_video");
    UI.bossVideoIcon->setActive(false);
    SceneObject* normal = UI.bossNormalButton.get();
    auto* rect = normal->getComponent<eng::RectTransform>();
    // The button was made as a panel by hudPanel. Putting both anchors on the centre makes its
    // size independent of the parent, which is what a button placed from the layout needs.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    place(*rect, hud[HudPiece::bossNormalButton]);
    normal->addComponent<eng::Image>("button_plain");
    // The operation is addressed by its text, so renaming it in planeCntrlr needs the same change
    // here.
    normal->addComponent<eng::Button>()->onClick.addOperation(&pC, "StopBossFight");
    hudLabel(e, normal, "label", {0, 0}, "跳过")->fontSize = 44;
}

void buildAIManagerHud(Engine& e, AIManager& ai, SceneObject* canvas, IngameUI& UI) {
    // Four steps from white through yellow and orange to red, in rising order of heat; their
    // position in the list is what selects them.
    ai.bonusColors = {{1, 1, 1, 1}, {1, 0.9f, 0.2f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.15f, 0.15f, 1}};
    const HudLayout hud = HudLayout::load(*e.content());
    ai.killcountText = placedText(e, UI.gameplayPanel.get(), "killcountText", hud[HudPiece::killcountText]);
    ai.killcountCanvasText = placedText(e, UI.gameplayPanel.get(), "killcountCanvasText", hud[HudPiece::killcountCanvasText]);
    ai.killcountAnim = ai.killcountText->object().addComponent<eng::Animator>();
    // The pop-ups draw under the result panels, so a late hit's number never lands on the win panel.
    auto underResults = [&](SceneObject* o) {
        // Takes over the win panel's place among the children, which pushes that panel one back.
        // The index is read anew for each object: with the panel at 7, the first pop-up goes to 7
        // and the next to 8. The win panel must therefore exist already, as buildHud sees to;
        // without one the order is left alone.
        if (UI.winPanel) o->transform().setSiblingIndex(UI.winPanel->transform().siblingIndex());
        return o;
    };
    SceneObject* combo = underResults(hudPanel(e, canvas, "ComboTextParent", true));
    ai.ComboTextParent = combo->getComponent<eng::RectTransform>();
    // The streak reads above the kill, clear of the crosshair, with a word saying what it counts;
    // hidden until the first kill of a streak.
    ai.CombocountText = hudLabel(e, combo, "CombocountText", {0, 170});
    ai.CombocountText->outline = true;
    ai.CombocountAnim = ai.CombocountText->object().addComponent<eng::Animator>();
    eng::Text* streak = hudLabel(e, combo, "comboCaption", {0, 235}, "连杀");
    streak->fontSize = 36;
    streak->outline = true;
    // Switched off only after its texts and animator are attached; both the count and its caption
    // are below it, so one switch shows them together.
    combo->setActive(false);
    for (int i = 0; i < 5; ++i) {
        SceneObject* pop = underResults(hudPanel(e, canvas, ("bosshealthTextParent" + std::to_string(i)).c_str(), true));
        // Three lists grow in step here: parent, text and animator at the same index belong to one
        // pop-up. Five of them let several hit numbers be on the screen at once.
        ai.bosshealthTextParent.emplace_back(pop->getComponent<eng::RectTransform>());
        eng::Text* t = hudLabel(e, pop, ("bosshealthText" + std::to_string(i)).c_str(), {0, 0});
        ai.bosshealthText.emplace_back(t);
        ai.bossHealthAnim.emplace_back(t->object().addComponent<eng::Animator>());
    }
    // Sparks where a bullet hits, a fireball where something blows up: short, small and hot.
    auto burst = [&](const char* name, int count, eng::Color color, float size) {
        auto* p = e.createObject(name, &ai.object())->addComponent<eng::ParticleSystem>();
        p->looping = false;
        p->duration = 0.5f;
        // With no steady rate and no looping, the single burst at time 0 is all that comes out, so
        // each play gives count particles and then stops. A size of 0.35 yields particles between
        // 0.175 and 0.35.
        p->rateOverTime = 0;
        p->bursts = {{0, count}};
        p->startLifetime = {0.25f, 0.6f};
        p->startSpeed = {2, 6};
        p->startSize = {size * 0.5f, size};
        p->startColor = color;
        p->shape = eng::ParticleShape::Sphere;
        p->shapeRadius = 0.3f;
        // World space leaves sparks where they were emitted, even when the emitter is moved on to
        // the next hit.
        p->simulationSpace = eng::SimulationSpace::World;
        return p;
    };
    ai.gunHitParticle.emplace_back(burst("gunHitParticle", 8, {1, 0.85f, 0.35f, 1}, 0.35f));
    ai.gunExplodeParticle.emplace_back(burst("gunExplodeParticle", 14, {1, 0.5f, 0.15f, 1}, 1.2f));
    ai.RocketBlastParticle = burst("RocketBlastParticle", 20, {1, 0.4f, 0.1f, 1}, 1.6f);
}

// The turret's own view rides on it, so what the centre ray meets is what the turret faces; the
// main camera's brain shows that view, or the boss camera while the boss code switches it on.
eng::CameraBrain* mountCamera(Engine& e, ShooterCntrl& turret) {
    // With the turret at its mount's origin, the mount's 1 and the camera's 0.5 put the eye 1.5
    // above the plane's origin, outside the plane's trigger of radius 1.
    SceneObject* cam = e.createObject("turretCam", &turret.object());
    cam->addComponent<eng::VirtualCamera>();
    // Above the plane's own trigger, so the ray starts clear of it.
    cam->transform().setLocalPosition({0, 0.5f, 0});
    turret.mainCam = cam;
    // Has no parent: it does not ride on the turret but is led by its brain to whichever virtual
    // camera is chosen. The brain is returned because gamemanager and the shop need it.
    SceneObject* main = e.createObject("Main Camera");
    main->setTag(eng::Camera::kMainTag);
    main->addComponent<eng::Camera>();
    auto* brain = main->addComponent<eng::CameraBrain>();
    brain->defaultBlendTime = 1;
    return brain;
}

void buildBossStage(Engine& e) {
    eng::Content& content = *e.content();
    // The stage and armory data are read first, so bad content is reported before an object of the
    // scene has been made.
    const BossStageContent stage = BossStageContent::load(content);
    const ArmoryAssets armory = loadArmoryAssets(content);

    std::vector<LevelSky> skies;
    for (const StageSky& s : stage.skies) skies.push_back({s.name, s.sky, s.fog, s.fog, std::nullopt});
    const LevelBase base = buildLevelBase(e, skies);
    SceneObject* managers = base.managers;
    gamemanager* gM = base.gM;
    gM->isBaseLevel = true;
    gM->isRocketGame = false;

    auto* eM = e.createObject("enemyManager", managers)->addComponent<enemyManager>();
    auto* ai = e.createObject("AIManager", managers)->addComponent<AIManager>();
    // This eM is the enemyManager. The eM that IngameUI gets further down is the economy's, so the
    // same field name stands for two different managers.
    ai->eM = eM;
    // Before the plane: the plane asks it for this level's boss when it is created.
    auto* bM = e.createObject("basemanager", managers)->addComponent<basemanager>();

    SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    const Hud hud = buildHud(e, canvas);
    IngameUI* UI = hud.UI;
    buildAIManagerHud(e, *ai, canvas, *UI);

    // The plane carries the turret; the world scrolls at it.
    SceneObject* controllers = e.createObject("Controllers");
    // The plane and the circling animators are built under this one object, so a single entry in
    // the list reaches them all.
    gM->disableObjs.push_back(controllers);
    const PlaneContent planeContent = PlaneContent::load(content);
    const PlaneParts plane = buildPlane(e, controllers, nullptr, planeContent);
    planeCntrlr* pC = plane.plane;
    SceneObject* planeObj = &pC->object();
    planeObj->setTag("Player");
    planeObj->addComponent<eng::SphereCollider>(1.0f, true);
    // In this scene the turret does the shooting, so the plane's own gun is silenced and hidden.
    // It still has to exist, because addArmoryLoadout is given it below.
    plane.gun->canShoot = false;
    plane.gunObj->setActive(false);
    // The boss code moves the turret about its mount's origin (back for the wide views, home for
    // the fight), so the mount keeps it above the plane's body.
    SceneObject* mount = e.createObject("gunMount", planeObj);
    mount->transform().setLocalPosition({0, 1, 0});
    ShooterCntrl* turret = buildTurret(e, mount, planeContent);
    // The turret's smoke and shells come out past the barrels, not over the eye riding on it, and
    // its muzzle flashes stay small so close under the eye.
    for (eng::ParticleSystem* p : {turret->smokePart.get(), turret->bulletPart.get()})
        if (p) p->transform().setLocalPosition({0, -0.6f, 2.2f});
    for (auto* flashes : {&turret->gmuzzle, &turret->dgmuzzle1, &turret->dgmuzzle2})
        for (auto& flash : *flashes)
            if (eng::ParticleSystem* p = flash.get()) p->startSize = {0.03f, 0.08f};
    gM->cB = mountCamera(e, *turret);
    turret->gM = gM;
    turret->aM = ai;
    ai->sC = turret;
    gM->sC = turret;
    gM->pC = pC;
    gM->gunObj = &turret->object();

    // Templates the spawn points use.
    auto dead = eng::Material::create(e, "DeadSoldier");
    dead->setColor({0.3f, 0.3f, 0.3f, 1});
    // The material is captured by value, so the template shares ownership and the colour set above
    // outlives this function. Registration comes before buildGroup, which instantiates soldiers
    // for manned buildings.
    e.templates().add(kSoldierTemplate,
                      [dead](Engine& engine, SceneObject* parent) { return buildSoldier(engine, parent, dead); });
    e.templates().add(kBarrelTemplate, [](Engine& engine, SceneObject* parent) { return buildBarrel(engine, parent); });
    for (const StageBoss& b : stage.bosses) {
        // Copied so that the lambda owns its text: stage, which b refers to, is gone when this
        // function returns, while the template may be used later.
        const std::string model = b.background;
        e.templates().add("bg_" + b.name, [model](Engine& engine, SceneObject* parent) {
            SceneObject* root = modelled(engine, "bg", parent, model);
            // The last child is the barrier the level starts behind, low enough for the arena to show
            // over it; it opens as the world starts moving.
            SceneObject* gate = modelled(engine, "MovebgObj", root, "BossGate");
            gate->transform().setLocalPosition({0, 0, 12});
            return root;
        });
    }

    // The scrolling world: background, enemies and the end of the approach.
    SceneObject* world = e.createObject("BgMove");
    auto* scroller = world->addComponent<scrollBg>();
    scroller->speed = 0;  // until the start sequence moves it
    // Both the background and the enemies hang below the scrolling object, so moving that one
    // object carries them towards the plane together.
    SceneObject* bgParent = e.createObject("bgParent", world);
    SceneObject* enemyHolder = e.createObject("enemyHolder", world);
    SceneObject* enemiesParent = e.createObject("enemiesParent", enemyHolder);
    eM->enemiesParent = enemiesParent;
    // Names, not objects: they must be equal to the keys registered above for a spawn to find its
    // builder.
    eM->enemies = kSoldierTemplate;
    eM->barrels = kBarrelTemplate;
    SceneObject* gatesParent = e.createObject("gatesParent", enemyHolder);
    for (size_t i = 0; i < stage.groups.size(); ++i) buildGroup(e, gatesParent, stage.groups[i], i, eM);
    SceneObject* end = e.createObject("End", world);
    end->setTag("End");
    // Below the turret's line of sight, so its aim never stops on it.
    end->transform().setLocalPosition({0, -2, stage.endDistance});
    // Four tall and centred at -2, the trigger fills heights from -4 to 0. It is 30 wide, so
    // passing it does not depend on how far the plane has drifted sideways.
    end->addComponent<eng::BoxCollider>(eng::Vec3{30, 4, 1}, true);
    pC->enemyHolder = enemyHolder;

    // The bosses on their platform ahead, and the objects they throw.
    auto platform = eng::Material::create(e, "Platform");
    SceneObject* arena = e.createObject("arena");
    arena->transform().setPosition(stage.bossPosition);
    // Replaces the model's own material with the one later given to basemanager as platColr, so
    // recolouring that material for a boss recolours this platform.
    modelled(e, "platform", arena, "BossPlatform")->getComponent<eng::Renderer>()->setSharedMaterial(platform);
    SceneObject* rotParent = e.createObject("rotParent");
    for (size_t i = 0; i < stage.breakable.size(); ++i) {
        const BreakableBuilding& k = stage.breakable[i];
        SceneObject* o = e.createObject("buildingbreak" + std::to_string(i));
        o->transform().setPosition(k.at);
        auto* house = o->addComponent<buildingbreak>();
        house->destroyNo = k.destroyNo;
        house->gM = gM;
        house->DeactiveObj = modelled(e, "DeactiveObj", o, "EnemyBuilding");
        SceneObject* pieces = e.createObject("pieces", o);
        // The same two by four arrangement as in buildBuilding, but here the pieces are switched
        // off one by one and their parent stays active, as with the barrel.
        for (int p = 0; p < 8; ++p)
            fragment(e, pieces, "piece" + std::to_string(p), "BuildingPiece",
                     {static_cast<float>(p % 2) * 1.4f - 0.7f, 0.8f + static_cast<float>(p / 2) * 1.4f, 0})
                ->object()
                .setActive(false);
        house->pieces.emplace_back(pieces);
    }
    for (size_t i = 0; i < stage.bosses.size(); ++i) {
        const StageBoss& b = stage.bosses[i];
        SceneObject* o = e.createObject("Boss" + std::to_string(i));
        // With the default numbers a godzilla starts at z 40 + 30 = 70 and walks in, while a kong
        // starts on the platform at z 40.
        const eng::Vec3 at = stage.bossPosition + eng::Vec3{0, 0, b.isGodzilla ? stage.walkInFrom : 0.0f};
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, 180, 0});  // facing the plane
        o->setTag("enemy");
        // Nine tall with its centre at 4.5, the trigger stands on the boss's origin and covers
        // heights 0 to 9.
        o->addComponent<eng::BoxCollider>(eng::Vec3{6, 9, 4}, true)->setCenter({0, 4.5f, 0});
        auto* boss = o->addComponent<Boss>();
        boss->anim = o->addComponent<eng::Animator>();
        boss->anim->setController(eng::AnimatorController::load(content, b.animation));
        boss->health = b.health;
        boss->isKong = b.isKong;
        boss->isGodzilla = b.isGodzilla;
        boss->gM = gM;
        boss->aM = ai;
        boss->pC = pC;
        boss->UI = UI;
        boss->playerPos = planeObj;
        boss->rotParent = rotParent;
        boss->gameplaypanel = UI->gameplayPanel;
        boss->bosspanel = hud.bosspanel;
        boss->firstSlider = hud.firstSlider;
        boss->secoundSlider = hud.secoundSlider;
        SceneObject* skin = modelled(e, "BossSkin", o, b.model);
        // The skin has its own switch besides the boss's, so activating the boss alone does not
        // yet show its model.
        skin->setActive(false);
        boss->BossSkin = skin;
        SceneObject* hand = e.createObject("handPos", o);
        hand->transform().setLocalPosition({3, 6, 1});
        boss->handPos = hand;
        SceneObject* hip = e.createObject("bossHipPos", o);
        hip->transform().setLocalPosition({0, 3, 0});
        boss->bossHipPos = hip;
        SceneObject* cam = e.createObject("bossCam", o);
        // The boss is turned by 180 degrees, so local +z points back at the plane: for a boss at z
        // 40 the camera stands at z 22, in front of it and looking at its face.
        cam->transform().setLocalPosition({0, 6, 18});
        auto* view = cam->addComponent<eng::VirtualCamera>();
        view->priority = 20;  // over the turret's view while it is on
        // The point the camera looks at follows the falling boss's hip; the camera keeps its distance.
        SceneObject* camPoint = e.createObject("bossCamPos", o);
        camPoint->transform().setLocalPosition(hip->transform().localPosition());
        view->lookAt = camPoint;
        cam->setActive(false);
        boss->bossCam = cam;
        boss->bossCamPos = camPoint;
        if (b.isGodzilla) {
            // These targets have no parent, so they stay put while the boss walks. By default they
            // lie at z 40 + 30 * 0.3 = 49 and at z 40, between the start at 70 and the platform. A
            // kong gets neither.
            SceneObject* move = e.createObject("movePos");
            move->transform().setPosition(stage.bossPosition + eng::Vec3{0, 0, stage.walkInFrom * 0.3f});
            boss->movePos = move;
            SceneObject* reach = e.createObject("reachPos");
            reach->transform().setPosition(stage.bossPosition);
            boss->reachPos = reach;
        }
        // Created as children of the hand, so the rockets follow it as it moves. Each is switched
        // off as an object in addition to its disabled component, so a launch has both to undo.
        for (int k = 0; k < stage.bossThrows; ++k) {
            SceneObject* t = thrownObject(e, hand, "tO" + std::to_string(k), "ThrowRocket", true, planeObj, turret, pC);
            t->setActive(false);
            boss->tO.emplace_back(t);
        }
        o->setActive(false);
        // From here on one entry per boss goes into each of these lists, and into throwObjects
        // below, so the same index means the same boss in all of them. A new list needs its push
        // in this loop too, or its indexes stop matching.
        bM->bossList.emplace_back(boss);
        bM->baseLevels.push_back(b.tuning);
        // Must be put together exactly as the key under which the background template was
        // registered above.
        bM->bg.push_back("bg_" + b.name);
        bM->bossPrite.push_back(b.portrait);
        bM->platFormColor.push_back(b.platformColor);
        pC->bossName.push_back(b.name);
        // The props this boss picks up, beside its hand.
        SceneObject* props = e.createObject("throwObjects" + std::to_string(i), o);
        for (int k = 0; k < stage.throwObjects; ++k) {
            SceneObject* t = thrownObject(e, props, "throwObject" + std::to_string(k), "ThrowCrate", false, planeObj, turret, pC);
            t->transform().setLocalPosition({3, 6, 1});
        }
        // One switch on the parent hides all the props of this boss; the props themselves stay
        // active under it.
        props->setActive(false);
        bM->throwObjects.emplace_back(props);
    }
    // The loader has made sure that each boss's animNo is below this count, so every animNo has an
    // animator in rotAnim. They start disabled and so do not turn anything yet.
    for (int i = 0; i < stage.circlingAnimations; ++i) {
        auto* circling = e.createObject("rotAnim" + std::to_string(i), controllers)->addComponent<eng::Animator>();
        circling->setEnabled(false);
        bM->rotAnim.emplace_back(circling);
    }
    bM->rotObj = e.createObject("rotObj");
    bM->bgParent = bgParent;
    bM->BgMove = scroller;
    bM->gM = gM;
    bM->gatesParent = gatesParent;
    bM->platColr = platform;
    bM->bossImg =
        placedObject(e, hud.bosspanel, "bossImg", HudLayout::load(content)[HudPiece::bossImg])->addComponent<eng::Image>();
    gM->bM = bM;

    // The fight offer: the video (or, the first time, free) button, and the normal one.
    buildFightOffer(e, *UI, *pC);

    // Needs the win panel and the menu, which is why it runs after buildHud; the managers it
    // returns are joined to the UI further down.
    const LevelEconomy economy = buildEconomy(e, managers, canvas, UI->winPanel.get(), hud.menu);
    buildSettings(e, canvas, UI);
    buildCoinShop(e, canvas, UI->menuPanel.get());
    // Comes before the result panels, the armory screen and the shop because they are given its ui
    // or the loadout itself. The saver is then shared by the turret, the shop, gamemanager and the
    // UI, so they all work on the same armory data.
    const ArmoryLoadout loadout = addArmoryLoadout(e, managers, armory, pC, nullptr, plane.gun);
    ArmoryDataSaver* saver = loadout.saver;
    turret->armorData = saver;
    UI->bosspanel = hud.bosspanel;
    buildResultPanels(e, canvas, UI, loadout.ui);
    buildArmoryScreen(e, canvas, UI, loadout, gM);
    auto* shop = e.createObject("shopmanager", managers)->addComponent<shopmanager>();
    shop->armoryData = saver;
    shop->pC = pC;
    // Reads gM->cB, so mountCamera must have run by now; the reference is followed here without a
    // test.
    buildShop(e, {canvas, &gM->cB->object(), UI, shop, pC, &planeContent, loadout.ui}, ShopContent::load(content));
    shop->unlockObj = hudPanel(e, UI->commonPanel.get(), "unlockObj", false);

    gM->UI = UI;
    gM->gameplayPanel = UI->gameplayPanel;
    gM->armoryData = saver;
    UI->gM = gM;
    // The economy's manager, not the local eM: that one is the enemyManager and goes to AIManager
    // and the fight HUD.
    UI->eM = economy.eM;
    UI->metaM = economy.metaM;
    UI->armorySave = saver;
    UI->sM = shop;
    economy.eM->UI = UI;
    economy.eM->gM = gM;
    economy.metaM->UI = UI;
    pC->gM = gM;
    pC->UI = UI;
    pC->sM = shop;
    pC->sC = turret;
    pC->bM = bM;
    pC->isFightLevel = true;
    // A second pass over the bosses, because the shop did not exist yet when they were built.
    for (auto& boss : bM->bossList) boss->sM = shop;
    BossFightHud* fightHud = buildBossFightHud(e, canvas);
    // Here the enemyManager is meant again, since this HUD counts enemies.
    fightHud->eM = eM;
    fightHud->sC = turret;
    fightHud->pC = pC;
    fightHud->UI = UI;

    // Stands last because the fields it names are set in steps all through this function. A new
    // reference that the scene cannot do without belongs in this list, so that forgetting it shows
    // at load and not in the middle of a fight.
    Wiring wiring;
    requireLevelBase(wiring);
    SKYSWARM_REQUIRE(wiring, gamemanager, sC);
    SKYSWARM_REQUIRE(wiring, gamemanager, bM);
    SKYSWARM_REQUIRE(wiring, planeCntrlr, sC);
    SKYSWARM_REQUIRE(wiring, planeCntrlr, bM);
    SKYSWARM_REQUIRE(wiring, BossFightHud, sC);
    SKYSWARM_REQUIRE(wiring, BossFightHud, pC);
    wiring.check(e);
}

}  // namespace

// Passes the builder without running it, so the stage's content is read when the scene is built,
// not at registration.
void registerBossStage(Engine& engine) { engine.scenes().add(SceneIndex::kBossStage, buildBossStage); }

// Goes through the same loader as the scene, so the two cannot disagree on what is valid. The
// animation files are loaded as well because the loader only reads their names; the scene would
// otherwise be the first to open them.
void checkBossStageContent(eng::Content& content) {
    const BossStageContent stage = BossStageContent::load(content);
    for (const StageBoss& b : stage.bosses) eng::AnimatorController::load(content, b.animation);
}

}  // namespace scenes
