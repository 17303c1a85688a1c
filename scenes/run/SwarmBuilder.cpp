/*
 * Loads the missile swarm's settings and builds the swarm from them. SwarmContent::load checks the
 * tables against the armory catalogue, so that the equipped plane and missile can be used as
 * indices later. buildSwarm then creates the controller, its steering hierarchy, the level
 * display, the particle bursts, the rocketmanager and the HUD, and ties them together through
 * pointers. The missiles themselves are not created here: a template is registered under a name,
 * and the controller keeps that name.
 */
#include "scenes/run/SwarmBuilder.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/run/EvolutionBar.h"
#include "game/run/RocketAbs.h"
#include "game/run/meshRocket.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/rocketmanager.h"
#include "scenes/BuilderParts.h"
#include "scenes/run/HudLayout.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// The least number of models a missile type may have. The icon check builds on it, but the wording
// of both error messages has the number written out.
constexpr int kStages = 3;
constexpr const char* kCatalogueFile = "armory/ArmoryDataStorage.json";

// `atLeast` is a minimum, and further colours are kept. For the effects that matters: five
// "collect" colours give five bursts, of which the first four have the set meanings.
std::vector<eng::Color> colours(const ContentNode& n, size_t atLeast, const char* what) {
    std::vector<eng::Color> out;
    for (const ContentNode& c : n.elements()) out.push_back(c.asColor());
    if (out.size() < atLeast) n.fail("needs " + std::to_string(atLeast) + " colours: " + what);
    return out;
}

// A per-plane table must cover every plane the armory can equip.
void coverPlanes(const ContentNode& n, size_t planes) {
    // A longer table is accepted, so entries can be prepared for planes the catalogue does not
    // list yet.
    if (n.size() < planes)
        n.fail("has " + std::to_string(n.size()) + " entries but the armory catalogue has " + std::to_string(planes) + " planes");
}

using ModelsByName = std::map<std::string, std::shared_ptr<const eng::Model>>;

// A stage's model is a name under content/models/, or the model itself.
SwarmMissileType missileType(const ContentNode& n, size_t index, const ModelsByName& library) {
    SwarmMissileType m;
    // A type without a name is called by its index, such as "missile 2". The name also goes into
    // the models written inline, the mesh list and the icon list.
    m.name = n.getString("name", "missile " + std::to_string(index));
    const ContentNode models = n["models"];
    // All the listed models are loaded, including those past the third, so each one must be valid.
    if (models.size() < kStages) models.fail("needs a model for each of the 3 stages");
    for (size_t s = 0; s < models.size(); ++s) {
        // A model given by name is shared with the library, so types that name the same one point
        // at a single copy. One written inline becomes a new model, named like "missile 2 stage 1"
        // with stages counted from 0.
        if (models[s].json().is_string()) {
            const auto it = library.find(models[s].asString());
            if (it == library.end()) models[s].fail("no model \"" + models[s].asString() + "\" under content/models/");
            m.models.push_back(it->second);
            continue;
        }
        m.models.push_back(
            std::make_shared<const eng::Model>(eng::Model::fromContent(models[s], m.name + " stage " + std::to_string(s))));
    }
    const ContentNode icons = n["icons"];
    // The last stage shows the icon of the stage after it.
    if (icons.size() < kStages + 1) icons.fail("needs 4 icons: one per stage and one past the last");
    for (const ContentNode& i : icons.elements()) m.icons.push_back(i.asString());
    return m;
}

// With this scale the display's 400 by 200 canvas measures 4 by 2 in the world.
constexpr float kLevelDisplayScale = 0.01f;  // world units a canvas unit of the level display

SceneObject* uiObject(Engine& e, const std::string& name, SceneObject* parent, eng::Vec2 at, eng::Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return o;
}

// A text in a fixed box of 300 by 90. The value may be left out when the owner writes the text
// later.
eng::Text* text(Engine& e, const std::string& name, SceneObject* parent, eng::Vec2 at, std::string value = {}) {
    return uiObject(e, name, parent, at, {300, 90})->addComponent<eng::Text>(std::move(value));
}

// A one-shot effect: all `count` particles leave at time 0 and none follow. They are simulated in
// world space, so those already in the air stay put when the emitter is moved to the next hit, and
// the last is gone after 0.8 s.
eng::ParticleSystem* burst(Engine& e, const std::string& name, SceneObject* parent, const eng::Color& c, int count) {
    SceneObject* o = e.createObject(name, parent);
    auto* p = o->addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.6f;
    p->rateOverTime = 0;
    p->bursts = {{0, count}};
    p->startLifetime = {0.4f, 0.8f};
    p->startSpeed = {2, 5};
    p->startSize = {0.15f, 0.35f};
    p->startColor = c;
    p->shape = eng::ParticleShape::Sphere;
    p->shapeRadius = 0.3f;
    p->simulationSpace = eng::SimulationSpace::World;
    return p;
}

void registerMissileTemplate(Engine& e) {
    // Runs each time a missile is made from the template. It captures nothing, so it stays valid
    // after buildSwarm returns. The renderer is given no model here, because the model depends on
    // the missile's type and stage.
    e.templates().add(kMissileTemplate, [](Engine& engine, SceneObject* parent) {
        SceneObject* o = engine.createObject(kMissileTemplate, parent);
        o->setTag("Player");
        auto* m = o->addComponent<meshRocket>();
        m->mF = o->addComponent<eng::Renderer>();
        auto* anim = o->addComponent<eng::Animator>();
        anim->setEnabled(false);  // plays once the swarm falls
        m->rocketAnim = anim;
        return o;
    });
}

}  // namespace

SwarmContent SwarmContent::load(eng::Content& content) {
    // The catalogue comes first since its counts of planes and missile types are the yardstick for
    // the tables below. Adding a plane or missile to the armory therefore means extending the
    // swarm file too, or loading fails.
    const ContentNode catalogue = content.load(kCatalogueFile);
    const size_t planes = catalogue["planes"].size();
    const size_t missileTypes = catalogue["rockets"].size();

    const ContentNode n = content.load(kSwarmFile);
    SwarmContent s;
    // Settings read this way are optional: the member's own default is passed as the fallback, so
    // a key left out of the file keeps it.
    s.swipeSpeed = n.getFloat("swipeSpeed", s.swipeSpeed);
    s.xMin = n.getFloat("xMin", s.xMin);
    s.xMax = n.getFloat("xMax", s.xMax);
    // Checked after both are read, so a single given value is also compared with the other's
    // default. Equal limits pass and pin the swarm to one x.
    if (s.xMin > s.xMax) n["xMin"].fail("xMin lies right of xMax");
    s.moveSpeed = n.getFloat("moveSpeed", s.moveSpeed);
    s.isForward = n.getBool("isForward", s.isForward);
    s.MultiplyBombCount = n.getInt("MultiplyBombCount", s.MultiplyBombCount);
    if (s.MultiplyBombCount < 1) n["MultiplyBombCount"].fail("the innermost ring needs at least one missile");
    s.radiusClamp = n.getFloat("radiusClamp", s.radiusClamp);
    s.rocketDownDecrease = n.getFloat("rocketDownDecrease", s.rocketDownDecrease);
    s.planeRotSpeed = n.getFloat("planeRotSpeed", s.planeRotSpeed);
    s.rotLerpValue = n.getFloat("rotLerpValue", s.rotLerpValue);
    if (n.has("rotationClamp")) {
        const ContentNode r = n["rotationClamp"];
        // Exactly two numbers are needed, as a vector with x as the minimum tilt and y as the
        // maximum.
        if (!r.json().is_array() || r.size() != 2) r.fail("expected [minimum, maximum]");
        s.rotationClamp = {r[0].asFloat(), r[1].asFloat()};
        if (s.rotationClamp.x > s.rotationClamp.y) r.fail("the minimum tilt is above the maximum");
    }

    // These four tables have one entry per plane, in catalogue order. Their lengths are checked
    // before any is copied, so an index valid in the catalogue is valid in all of them.
    for (const char* key : {"rightRocketPosList", "leftRocketPosList", "RocketDefaultZ", "RocketMaxZ"})
        coverPlanes(n[key], planes);
    for (const ContentNode& p : n["rightRocketPosList"].elements()) s.rightRocketPosList.push_back(p.asVec3());
    for (const ContentNode& p : n["leftRocketPosList"].elements()) s.leftRocketPosList.push_back(p.asVec3());
    s.RocketDefaultZ = n.floatList("RocketDefaultZ");
    s.RocketMaxZ = n.floatList("RocketMaxZ");

    // The set-up reads the entry of the equipped missile and of the one after it.
    s.upgradeValList = n.intList("upgradeValList");
    // With 6 missile types the list needs 7 entries; the extra one serves as the "next" value for
    // the last type.
    if (s.upgradeValList.size() < missileTypes + 1)
        n["upgradeValList"].fail("needs " + std::to_string(missileTypes + 1) + " entries: one per missile type and one more");

    const ContentNode missiles = n["missiles"];
    // Missile types are matched to the catalogue by position as well, and extra ones at the end
    // are allowed.
    if (missiles.size() < missileTypes)
        missiles.fail("has " + std::to_string(missiles.size()) + " missile types but the armory catalogue has " +
                      std::to_string(missileTypes));
    // The whole library is read once, before the loop, so that each type can look its stage models
    // up by name.
    const ModelsByName library = eng::ModelLibrary::readAll(content);
    for (size_t i = 0; i < missiles.size(); ++i) s.missiles.push_back(missileType(missiles[i], i, library));

    // Order gives the meaning: entry 0 is for a gain and entry 1 for a loss.
    s.textColors = colours(n["textColors"], 2, "gain and loss");
    if (n.has("disableColor")) s.disableColor = n["disableColor"].asColor();
    s.Maxsprite = n.getString("Maxsprite", s.Maxsprite);
    s.NoMaxSprite = n.getString("NoMaxSprite", s.NoMaxSprite);
    s.colliderRadius = n.getFloat("colliderRadius", s.colliderRadius);
    if (n.has("rocketObjPosition")) s.rocketObjPosition = n["rocketObjPosition"].asVec3();
    if (n.has("levelDisplayPosition")) s.levelDisplayPosition = n["levelDisplayPosition"].asVec3();
    if (n.has("midDisplayPosition")) s.midDisplayPosition = n["midDisplayPosition"].asVec3();
    if (n.has("midDisplayRotation")) s.midDisplayRotation = n["midDisplayRotation"].asVec3();
    if (n.has("powerDisplayPosition")) s.powerDisplayPosition = n["powerDisplayPosition"].asVec3();
    if (n.has("bigCamDisplayPosition")) s.bigCamDisplayPosition = n["bigCamDisplayPosition"].asVec3();
    s.bigCamDisplayScale = n.getFloat("bigCamDisplayScale", s.bigCamDisplayScale);
    // The negated range also turns away a value that is not a number. A scale of 0 would make the
    // display vanish.
    if (!(s.bigCamDisplayScale > 0 && s.bigCamDisplayScale <= 1)) n["bigCamDisplayScale"].fail("must lie above 0, at most 1");
    s.damageTexts = n.getInt("damageTexts", s.damageTexts);
    if (s.damageTexts < 1) n["damageTexts"].fail("needs at least one damage text");

    const ContentNode fx = n["effects"];
    // The position fixes each colour's use: 0 gain, 1 loss, 2 evolve, 3 missiles. buildSwarm keeps
    // this order in collectParticles.
    s.collectColors = colours(fx["collect"], 4, "gain, loss, evolve and missiles");
    // Obstacles hit with kinds 0 and 1.
    s.breakColors = colours(fx["break"], 2, "one per obstacle kind, at least kinds 0 and 1");
    s.hitColor = fx["hit"].asColor();
    s.smokeColor = fx["smoke"].asColor();
    s.smokeBursts = fx.getInt("smokeBursts", s.smokeBursts);
    if (s.smokeBursts < 1) fx["smokeBursts"].fail("needs at least one smoke burst");
    return s;
}

// A shortcut that reads the swarm file first. It needs the engine's content to be set, and a bad
// file throws before any object is created.
newrocketContrlr* buildSwarm(Engine& e, SceneObject* parent, SceneObject* hud) {
    return buildSwarm(e, parent, hud, SwarmContent::load(*e.content()));
}

newrocketContrlr* buildSwarm(Engine& e, SceneObject* parent, SceneObject* hud, const SwarmContent& c) {
    // Registered before the controller receives the template's name as rocketPrefab, so the name
    // can be resolved from then on.
    registerMissileTemplate(e);
    eng::Content* content = e.content();

    // The controller sits on the root and steers through its children, in the chain root,
    // moveParent, rotObj, rocketObj. Each level adds its own motion, so turning rotObj tilts the
    // missiles without touching the contact collider.
    SceneObject* root = e.createObject("newrocketContrlr", parent);
    root->setTag("Player");
    auto* rC = root->addComponent<newrocketContrlr>();
    rC->swipeSpeed = c.swipeSpeed;
    rC->xMin = c.xMin;
    rC->xMax = c.xMax;
    rC->moveSpeed = c.moveSpeed;
    rC->isForward = c.isForward;
    rC->MultiplyBombCount = c.MultiplyBombCount;
    rC->radiusClamp = c.radiusClamp;
    rC->rocketDownDecrease = c.rocketDownDecrease;
    rC->planeRotSpeed = c.planeRotSpeed;
    rC->rotLerpValue = c.rotLerpValue;
    rC->rotationClamp = c.rotationClamp;
    rC->rightRocketPosList = c.rightRocketPosList;
    rC->leftRocketPosList = c.leftRocketPosList;
    rC->RocketDefaultZ = c.RocketDefaultZ;
    rC->RocketMaxZ = c.RocketMaxZ;
    rC->upgradeValList = c.upgradeValList;
    rC->textColors = c.textColors;
    rC->Maxsprite = c.Maxsprite;
    rC->NoMaxSprite = c.NoMaxSprite;
    rC->rocketPrefab = kMissileTemplate;
    if (content) rC->rocketData = RocketAbs::load(content->load(RocketAbs::kFile));

    // Steering parent with the swarm's contact collider; the plane holder under it, the missiles under the plane.
    SceneObject* moveParent = e.createObject("moveParent", root);
    moveParent->setTag("Player");
    moveParent->addComponent<eng::SphereCollider>(c.colliderRadius, true);
    // Placed on the object that has the collider, with a pointer back to the controller one level
    // up on the root.
    moveParent->addComponent<SwarmContacts>()->swarm = rC;
    rC->moveParent = moveParent;
    SceneObject* plane = e.createObject("rotObj", moveParent);
    auto* planeAnim = plane->addComponent<eng::Animator>();
    planeAnim->setEnabled(false);  // the plane flies off once the swarm is dropped
    rC->rotObj = plane;
    rC->planeAnim = planeAnim;
    SceneObject* rocketObj = e.createObject("rocketObj", plane);
    rocketObj->transform().setLocalPosition(c.rocketObjPosition);
    rC->rocketObj = rocketObj;
    // Both side holders start at rocketObj's origin. The offsets for each plane are in the
    // controller's lists, as the plane is not known here.
    rC->rightRocketPos = e.createObject("rightRocketPos", rocketObj);
    rC->leftRocketPos = e.createObject("leftRocketPos", rocketObj);
    SceneObject* endCollider = e.createObject("playerEndCollider", moveParent);
    endCollider->setTag("Player");
    // Twice the normal contact radius, so 0.5 would become 1. It starts disabled, leaving only the
    // smaller sphere at work during the run.
    auto* endSphere = endCollider->addComponent<eng::SphereCollider>(c.colliderRadius * 2, true);
    endSphere->setEnabled(false);
    rC->playerEndCollider = endSphere;
    SceneObject* mid = e.createObject("midDisplayPos", moveParent);
    mid->transform().setLocalPosition(c.midDisplayPosition);
    mid->transform().setLocalScale(eng::Vec3(kLevelDisplayScale));  // the display takes this pose at the drop
    mid->transform().setLocalEulerAngles(c.midDisplayRotation);
    rC->midDisplayPos = mid;
    // This and BigCamDisplayPos are empty markers that hold a pose for the display. As children of
    // moveParent they follow the swarm from side to side.
    rC->PowerDisplayPos = e.createObject("PowerDisplayPos", moveParent);
    rC->PowerDisplayPos->transform().setLocalPosition(c.powerDisplayPosition);
    rC->BigCamDisplayPos = e.createObject("BigCamDisplayPos", moveParent);
    rC->BigCamDisplayPos->transform().setLocalPosition(c.bigCamDisplayPosition);
    rC->BigCamDisplayPos->transform().setLocalScale(eng::Vec3(c.bigCamDisplayScale));

    // The level display over the swarm, shown once the run starts.
    SceneObject* display = e.createObject("LevelDisplayObj", root);
    display->addComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    display->addComponent<eng::RectTransform>()->sizeDelta = {400, 200};
    display->transform().setLocalPosition(c.levelDisplayPosition);
    display->transform().setLocalScale(eng::Vec3(kLevelDisplayScale));
    rC->LevelDisplayObj = display;
    rC->LevelNoText = text(e, "LevelNoText", display, {0, 30}, "0");
    rC->LevelNoText->fontSize = 72;
    rC->LevelNoText->outline = true;
    rC->levelIndiSlider = hudSlider(e, "levelIndiSlider", display, {0, -40}, {300, 24});
    // The power text stands exactly where the level number does and is hidden, so the two must
    // never be shown together.
    eng::Text* power = text(e, "powerNoText", display, {0, 30});
    power->fontSize = 72;
    power->outline = true;
    power->object().setActive(false);
    rC->powerNoText = power;
    rC->nextRocketText = text(e, "nextRocketText", display, {0, 90});
    // An object with nothing but an animator; it draws nothing itself.
    SceneObject* upgrade = e.createObject("upgradeUIAnim", display);
    rC->upgradeUIAnim = upgrade->addComponent<eng::Animator>();
    display->setActive(false);

    // Feedback bursts live in the world, not on the moving swarm.
    SceneObject* fx = e.createObject("SwarmEffects", parent);
    // One burst per colour, in the same order, so the index of a colour is the index of its burst.
    // The same holds for obsBreakParticle, where the index is the obstacle kind.
    for (size_t i = 0; i < c.collectColors.size(); ++i)
        rC->collectParticles.emplace_back(burst(e, "collectParticles" + std::to_string(i), fx, c.collectColors[i], 24));
    // These are identical copies rather than different effects, so several puffs can be in the air
    // at once.
    for (int i = 0; i < c.smokeBursts; ++i)
        rC->smokePart.emplace_back(burst(e, "smokePart" + std::to_string(i), fx, c.smokeColor, 16));
    rC->obsHitParticle = burst(e, "obsHitParticle", fx, c.hitColor, 12);
    for (size_t i = 0; i < c.breakColors.size(); ++i)
        rC->obsBreakParticle.emplace_back(burst(e, "obsBreakParticle" + std::to_string(i), fx, c.breakColors[i], 30));

    // Models, thresholds and the floating texts.
    SceneObject* managerObj = e.createObject("rocketmanager", parent);
    auto* rocketM = managerObj->addComponent<rocketmanager>();
    // Meshes go in by missile type and then stage, the same order as the icons given to the
    // evolution bar below. The two lists have to match for the bar to show the right missile.
    for (const SwarmMissileType& m : c.missiles) rocketM->rocketMesh.push_back({m.name, m.models});
    rocketM->disableColor = c.disableColor;
    SceneObject* info = e.createObject("infoText", managerObj);
    // The text is both scaled to nothing and inactive. Switching it on is not enough to see it: it
    // also has to be scaled up, which lets it grow into view.
    info->transform().setLocalScale(eng::Vec3(0));
    rocketM->infoText = info->addComponent<eng::TextLabel>();
    rocketM->infoText->outline = true;
    info->setActive(false);
    // A fixed set of texts made in advance, so showing damage creates no objects. The count limits
    // how many can be seen at once.
    for (int i = 0; i < c.damageTexts; ++i) {
        SceneObject* d = e.createObject("DamageText" + std::to_string(i), managerObj);
        d->transform().setLocalScale(eng::Vec3(0));
        auto* damage = d->addComponent<eng::TextLabel>();
        damage->outline = true;
        rocketM->DamageText.emplace_back(damage);
        d->setActive(false);
    }
    rC->rocketM = rocketM;

    // HUD: count, evolution bar, loss popup.
    if (!hud) {
        // With no HUD passed in, the swarm makes its own canvas, so a scene without one still gets
        // the counter and bar.
        hud = e.createObject("SwarmHud", parent);
        hud->addComponent<eng::Canvas>();
        hud->addComponent<eng::RectTransform>();
    }
    const HudLayout layout = HudLayout::load(*e.content());
    // Creates a piece at the place the layout file gives it. It holds references to local
    // variables, so it must not be kept beyond this function.
    auto at = [&](const char* name, SceneObject* parent, HudPiece piece) { return placedObject(e, parent, name, layout[piece]); };
    SceneObject* count = at("RocketCount", hud, HudPiece::RocketCount);
    // Starts with the sprite for a swarm that is not full, in line with the count of "0" and the
    // hidden "MAX" text.
    rC->RocketCountImg = count->addComponent<eng::Image>(c.NoMaxSprite);
    at("RocketCountIcon", count, HudPiece::RocketCountIcon)->addComponent<eng::Image>("icon_missile");
    rC->RocketNoText = placedText(e, count, "RocketNoText", layout[HudPiece::RocketNoText], "0");
    rC->RocketIndiSlider = hudSlider(e, "RocketIndiSlider", count, {0, -70}, {320, 24});
    SceneObject* full = &text(e, "maxCapacityObj", count, {0, 70}, "MAX")->object();
    full->setActive(false);
    rC->maxCapacityObj = full;

    SceneObject* barObj = at("EvolutionBar", hud, HudPiece::EvolutionBar);
    auto* bar = barObj->addComponent<EvolutionBar>();
    bar->rC = rC;
    bar->EvolutionSlider = hudSlider(e, "EvolutionSlider", barObj, {0, 0}, {480, 30});
    // The present stage stands at the left end of the bar and the next one at the right. Each icon
    // sits in a slightly larger holder, and the bar gets both, so holder and picture can be
    // changed separately.
    SceneObject* current = uiObject(e, "currentRocketParent", barObj, {-300, 0}, {110, 110});
    bar->currentRocketParent = current->getComponent<eng::RectTransform>();
    bar->currentRocket = uiObject(e, "currentRocket", current, {0, 0}, {100, 100})->addComponent<eng::Image>();
    SceneObject* next = uiObject(e, "NextRocketParent", barObj, {300, 0}, {110, 110});
    bar->NextRocketParent = next->getComponent<eng::RectTransform>();
    bar->NextRocket = uiObject(e, "NextRocket", next, {0, 0}, {100, 100})->addComponent<eng::Image>();
    bar->currentEvolveText = text(e, "currentEvolveText", barObj, {-240, -50});
    bar->nextEvolveText = text(e, "nextEvolveText", barObj, {240, -50});
    bar->currentEvolveText->outline = bar->nextEvolveText->outline = true;
    // Each type has at least one icon more than the three required stages. At stage index 2 the
    // right side can therefore show icon 3 without running off the list.
    for (const SwarmMissileType& m : c.missiles) bar->RocketImages.push_back({m.name, m.icons});
    // Set only now because the manager is created before the bar. Both the manager and the
    // controller reach the bar's data through these links, so the bar has to exist before
    // buildSwarm returns.
    rocketM->evolveBar = bar;

    // The text is a child of the animated object, so it moves with the popup. The controller keeps
    // both, one to play and one to write the loss into.
    SceneObject* popup = at("reduceLevelAnim", hud, HudPiece::reduceLevelAnim);
    rC->reduceLevelAnim = popup->addComponent<eng::Animator>();
    rC->reduceLevelText = text(e, "reduceLevelText", popup, {0, 0});
    return rC;
}

}  // namespace scenes
