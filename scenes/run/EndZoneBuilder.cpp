/*
 * Loads the end zone's settings and builds the zone from them: a tilted row of buildings with a
 * boss last, pools of explosions and decals, two cameras and the templates for flying missiles and
 * trails. EndZoneContent::load checks the settings, and buildEndZone hands them to one endPart,
 * which every building points back to. Lists indexed by missile type are checked against the
 * armory catalogue, so that each type has a clip, a blast colour and a trail. addJackpotHud is
 * separate and adds the chest, boss reward and coin effect to a canvas.
 */
#include "scenes/run/EndZoneBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/ParticleControlScript.h"
#include "game/run/endPart.h"
#include "game/run/explosion.h"
#include "game/run/explosionParent.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/partrocket.h"
#include "game/run/partsDestroyer.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// Read only for the number of its "rockets" entries.
constexpr const char* kEndZoneCatalogue = "armory/ArmoryDataStorage.json";

// Equal ends are accepted: [3, 3] is a fixed value, while [5, 3] fails.
eng::Vec2 endRange(const ContentNode& n, const char* what) {
    if (!n.json().is_array() || n.size() != 2) n.fail(std::string("expected [minimum, maximum] of the ") + what);
    const eng::Vec2 r{n[0].asFloat(), n[1].asFloat()};
    if (r.x > r.y) n.fail(std::string("the minimum ") + what + " is above the maximum");
    return r;
}

// The offset has no default; the field of view falls back to 60.
EndCameraContent endCamera(const ContentNode& n) { return {n["offset"].asVec3(), n.getFloat("fieldOfView", 60)}; }

// A table indexed by missile type must cover every missile the armory can equip.
void coverEndMissiles(const ContentNode& n, size_t types) {
    // Only a shortage fails. With 8 missile types, 7 entries are refused, 8 fit, and 10 pass with
    // the last two as spares.
    if (n.size() < types)
        n.fail("has " + std::to_string(n.size()) + " entries but the armory catalogue has " + std::to_string(types) +
               " missile types");
}

// The common recipe for the zone's effects: with a rate of 0, the burst at time 0 is the sole
// source of particles. They are simulated in world space, so those already in flight do not follow
// the object when it moves. Pass active as false for an entry that should wait switched off.
eng::ParticleSystem* endBurst(Engine& e, const std::string& name, SceneObject* parent, const eng::Color& c, int count,
                              bool active) {
    SceneObject* o = e.createObject(name, parent);
    auto* p = o->addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.8f;
    p->rateOverTime = 0;
    p->bursts = {{0, count}};
    p->startLifetime = {0.3f, 0.7f};
    p->startSpeed = {3, 8};
    p->startSize = {0.4f, 1.2f};
    p->startColor = c;
    p->shape = eng::ParticleShape::Sphere;
    p->shapeRadius = 0.5f;
    p->simulationSpace = eng::SimulationSpace::World;
    o->setActive(active);
    return p;
}

// An empty model name gives a bare object with no renderer, which lets optional models be left out
// of the content without the callers having to test for it.
SceneObject* endModel(Engine& e, const std::string& name, SceneObject* parent, const std::string& modelName) {
    SceneObject* o = e.createObject(name, parent);
    if (!modelName.empty()) o->addComponent<eng::Renderer>()->setModel(modelName);
    return o;
}

// The intact model stands upright in the tilted row; the pieces sit where it stood.
SceneObject* endPieces(Engine& e, SceneObject* parent, const EndZoneContent& c, float tilt,
                       std::vector<eng::Ref<eng::RigidBody>>& bodies) {
    SceneObject* holder = e.createObject("PartParent", parent);
    // The row is turned by tilt about x, so the opposite turn here brings the pieces level again.
    holder->transform().setLocalEulerAngles({-tilt, 0, 0});
    for (int k = 0; k < c.pieces; ++k) {
        SceneObject* piece = endModel(e, "piece" + std::to_string(k), holder, c.pieceModel);
        // Two columns, filled row by row; k / 2 is a whole-number division on purpose. Pieces 0
        // and 1 stand at height 1.5 on the left and right, pieces 2 and 3 at 4.0.
        piece->transform().setLocalPosition({k % 2 == 0 ? -1.5f : 1.5f, 1.5f + 2.5f * static_cast<float>(k / 2), 0});
        auto* body = piece->addComponent<eng::RigidBody>();
        // A kinematic body is not moved by gravity or collisions, so the pieces keep their places
        // until other code releases them through the bodies list.
        body->setKinematic(true);
        bodies.emplace_back(body);
    }
    holder->setActive(false);
    return holder;
}

// Builds entry i of the row, where i equal to the number of buildings means the boss. That index
// lies one past the end of c.buildings, so each use of c.buildings[i] must stay behind the boss
// test.
partsDestroyer* endBuilding(Engine& e, SceneObject* row, size_t i, const EndZoneContent& c, endPart* eP,
                            newrocketContrlr* swarm) {
    const bool boss = i == c.buildings.size();
    SceneObject* o = e.createObject(boss ? "boss" : "building" + std::to_string(i), row);
    // Buildings start at height riseFrom and follow each other along the row's z axis: entry 0 at
    // 0, entry 2 at twice the spacing.
    o->transform().setLocalPosition({0, c.riseFrom, c.spacing * static_cast<float>(i)});
    auto* d = o->addComponent<partsDestroyer>();
    d->eP = eP;
    if (swarm) d->rM = swarm->rocketM;
    d->isBoss = boss;
    d->totalHealth = boss ? c.bossHealth : c.buildings[i].health;
    // An ordinary building has the single factor 1; only the boss takes its list from the content.
    d->multiplier = boss ? c.bossMultiplier : std::vector<float>{1};
    d->boxColls = o->addComponent<eng::BoxCollider>(c.buildingTrigger, true);

    const float tilt = c.rowTilt;
    SceneObject* intact = e.createObject("mainBuilding", o);
    // Undoes the row's tilt for everything below this object, which is why the marker points,
    // health bar and number are its children and can use upright coordinates.
    intact->transform().setLocalEulerAngles({-tilt, 0, 0});
    d->mainBuilding = intact;
    if (boss) {
        // Holder, animator and sound are added together, so index m means the same boss model in
        // bossParent, Anims and BossAudio. The audio source is added even with no clip configured,
        // which keeps the third list as long as the others.
        for (size_t m = 0; m < c.bossModels.size(); ++m) {
            SceneObject* holder = endModel(e, "bossParent" + std::to_string(m), intact, c.bossModels[m]);
            d->bossParent.emplace_back(holder);
            d->Anims.emplace_back(holder->addComponent<eng::Animator>());
            auto* sound = holder->addComponent<eng::AudioSource>();
            if (!c.bossSound.empty()) sound->setClip(c.bossSound);
            d->BossAudio.emplace_back(sound);
        }
    } else {
        endModel(e, "model", intact, c.buildings[i].model);
    }
    // The pieces hang from the building's root and not from mainBuilding, so the intact model and
    // its pieces can be switched on and off independently.
    d->PartParent = endPieces(e, o, c, tilt, d->rbs);

    auto place = [&](const char* name, eng::Vec3 at) {
        SceneObject* p = e.createObject(name, intact);
        p->transform().setLocalPosition(at);
        return p;
    };
    d->infoPos = place("infoPos", {0, 18, 0});
    d->particlepos = place("particlepos", {0, 8, 0});
    d->HighScoreBoardPos = place("HighScoreBoardPos", {6, 0, 0});
    // The joined name is a temporary that lives until the end of the whole statement, so the
    // pointer from c_str stays valid during the call to place.
    for (size_t k = 0; k < c.miss.size(); ++k)
        d->missPosList.emplace_back(place(("miss" + std::to_string(k)).c_str(), c.miss[k]));

    // Health bar and count in front of the building, upright with it: the bar is a canvas of
    // 400 by 60 units at a fiftieth of a world unit each, its "left/start" text over it.
    constexpr float kBarScale = 0.02f;
    SceneObject* bar = e.createObject("healthBarUI", intact);
    bar->transform().setLocalPosition({0, 3.2f, -5});
    // At this scale the bar measures 400 * 0.02 = 8 by 60 * 0.02 = 1.2 world units.
    bar->transform().setLocalScale(eng::Vec3(kBarScale));
    bar->addComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    bar->addComponent<eng::RectTransform>()->sizeDelta = {400, 60};
    SceneObject* back = e.createObject("back", bar);
    back->addComponent<eng::RectTransform>()->stretch();
    back->addComponent<eng::Image>("bar_back");
    SceneObject* fill = e.createObject("HealthFiller", bar);
    fill->addComponent<eng::RectTransform>()->stretch();
    auto* filler = fill->addComponent<eng::Image>("bar_fill");
    // A filled image can show a fraction of itself, so the bar can shrink without its rectangle
    // being changed.
    filler->type = eng::ImageType::Filled;
    d->HealthFiller = filler;
    SceneObject* text = e.createObject("healthText", bar);
    // In canvas units: 70 * 0.02 puts the text 1.4 world units above the bar's centre, clear of
    // its upper edge at 0.6.
    text->transform().setLocalPosition({0, 70, 0});
    // Scaling by 1 / 0.02 = 50 cancels the bar's own scale, so the label's size is in world units
    // like that of CountText.
    text->transform().setLocalScale(eng::Vec3(1 / kBarScale));
    d->healthText = text->addComponent<eng::TextLabel>();
    d->healthText->size = 2;
    d->healthText->outline = true;
    d->healthText->minScreenHeight = 0.022f;
    bar->setActive(false);
    d->healthBarUI = bar;
    SceneObject* count = e.createObject("CountText", intact);
    count->transform().setLocalPosition({0, 1, -5});
    d->CountText = count->addComponent<eng::TextLabel>();
    // The building's number, large and ringed so it reads over the row; far ones shrink with the
    // distance, so the row's numbers do not pile on each other.
    d->CountText->size = 3.2f;
    d->CountText->outline = true;
    // Players count from one, so entry 0 shows "1".
    d->CountText->setText(boss ? "BOSS" : std::to_string(i + 1));
    return d;
}

// Registers functions that build a missile or a trail on demand; no missile exists yet after this
// call. There is one trail template per entry of trailColors, named by its index.
void registerFlyingMissile(Engine& e, const EndZoneContent& c) {
    e.templates().add(kFlyingMissileTemplate, [](Engine& engine, SceneObject* parent) {
        SceneObject* o = engine.createObject(kFlyingMissileTemplate, parent);
        o->addComponent<partrocket>();
        return o;
    });
    for (size_t t = 0; t < c.trailColors.size(); ++t) {
        const eng::Color colour = c.trailColors[t];
        // The colour is captured by value because the function runs later, when the loop variable
        // and possibly the content are gone.
        e.templates().add("RocketTrail" + std::to_string(t), [colour](Engine& engine, SceneObject* parent) {
            SceneObject* o = engine.createObject("RocketTrail", parent);
            auto* trail = o->addComponent<eng::TrailRenderer>();
            trail->time = 0.4f;
            trail->startWidth = 0.5f;
            trail->startColor = colour;
            return o;
        });
    }
}

}  // namespace

// Reads the catalogue first, since the per-missile lists further down are measured against it.
// Optional fields keep the value the struct already holds, so its defaults are written in one
// place.
EndZoneContent EndZoneContent::load(eng::Content& content) {
    const size_t missileTypes = content.load(kEndZoneCatalogue)["rockets"].size();
    const ContentNode n = content.load(kEndZoneFile);
    EndZoneContent c;
    if (n.has("trigger")) c.trigger = n["trigger"].asVec3();
    c.trajectoryHeight = endRange(n["trajectoryHeight"], "arc height");
    c.trajectoryWidth = endRange(n["trajectoryWidth"], "arc width");
    c.rateofFire = n.getFloat("rateofFire", c.rateofFire);
    // Indexed by how many buildings the power can clear: 0 up to every building of the row.
    c.lastMoveSpeed = n.floatList("lastMoveSpeed");
    for (const ContentNode& b : n["bossNames"].elements()) c.bossNames.push_back(b.asString());

    const ContentNode row = n["row"];
    c.rowPosition = row["position"].asVec3();
    c.rowTilt = row.getFloat("tilt", c.rowTilt);
    c.spacing = row.getFloat("spacing", c.spacing);
    // Zero would put all the buildings on one spot and a negative value would run the row
    // backwards.
    if (c.spacing <= 0) row["spacing"].fail("buildings need room between them");
    c.riseFrom = row.getFloat("riseFrom", c.riseFrom);
    if (row.has("trigger")) c.buildingTrigger = row["trigger"].asVec3();

    const ContentNode p = n["pieces"];
    c.pieceModel = p["model"].asString();
    c.pieces = p.getInt("count", c.pieces);
    if (c.pieces < 1 || c.pieces > 64) p["count"].fail("needs 1 to 64 pieces");
    for (const ContentNode& m : n["miss"].elements()) c.miss.push_back(m.asVec3());

    for (const ContentNode& b : n["buildings"].elements()) {
        EndBuildingContent d{b["model"].asString(), b["health"].asInt()};
        // Health must be at least 1 for buildings and boss alike, so none starts out already
        // destroyed.
        if (d.health < 1) b["health"].fail("a building needs health");
        c.buildings.push_back(d);
    }
    if (c.buildings.empty()) n["buildings"].fail("the row needs at least one building before the boss");
    const ContentNode boss = n["boss"];
    for (const ContentNode& m : boss["models"].elements()) c.bossModels.push_back(m.asString());
    if (c.bossModels.empty()) boss["models"].fail("the boss needs at least one model");
    c.bossHealth = boss["health"].asInt();
    if (c.bossHealth < 1) boss["health"].fail("the boss needs health");
    c.bossMultiplier = boss.floatList("multiplier");
    // Written as a negated test so that NaN, which is not above 0, is refused too; infinity falls
    // to the upper limit.
    for (size_t i = 0; i < c.bossMultiplier.size(); ++i)
        if (!(c.bossMultiplier[i] > 0) || c.bossMultiplier[i] > 1000)
            boss["multiplier"][i].fail("needs a multiplier above 0, at most 1000");
    c.bossSound = boss.getString("sound", "");
    // Without this entry the model name stays as the struct has it, and buildEndZone still creates
    // the board object.
    if (n.has("highScoreBoard")) c.boardModel = n["highScoreBoard"]["model"].asString();
    if (n.has("ground")) {
        c.groundModel = n["ground"]["model"].asString();
        if (n["ground"].has("position")) c.groundPosition = n["ground"]["position"].asVec3();
    }

    const ContentNode fx = n["explosions"];
    c.explosionPool = fx.getInt("pool", c.explosionPool);
    c.decalPool = fx.getInt("decals", c.decalPool);
    if (c.explosionPool < 1 || c.explosionPool > 256) fx["pool"].fail("needs 1 to 256 explosions");
    if (c.decalPool < 1 || c.decalPool > 256) fx["decals"].fail("needs 1 to 256 decals");
    // Clips, colours and trails are separate lists but share the missile type as index, so adding
    // a missile to the armory means extending all three.
    coverEndMissiles(fx["clips"], missileTypes);
    for (const ContentNode& s : fx["clips"].elements()) c.clips.push_back(s.asString());
    coverEndMissiles(fx["colors"], missileTypes);
    for (const ContentNode& s : fx["colors"].elements()) c.blastColors.push_back(s.asColor());
    coverEndMissiles(n["trails"], missileTypes);
    for (const ContentNode& s : n["trails"].elements()) c.trailColors.push_back(s.asColor());
    c.wideCamera = endCamera(n["cameras"]["wide"]);
    c.bossCamera = endCamera(n["cameras"]["boss"]);
    return c;
}

// Creates the endPart before the row, since the buildings store a pointer to it, and the cameras
// after the row, since one looks at the last building. The swarm link may be null: the buildings
// then get no rocketM and the cameras no follow target.
endPart* buildEndZone(Engine& e, SceneObject& zone, const EndZoneContent& c, const EndZoneLinks& links) {
    registerFlyingMissile(e, c);
    auto* eP = zone.addComponent<endPart>();
    zone.addComponent<eng::BoxCollider>(c.trigger, true);
    eP->rC = links.swarm;
    eP->gM = links.gM;
    eP->eM = links.eM;
    eP->cB = links.brain;
    eP->trajectoryHeight = c.trajectoryHeight;
    eP->trajectoryWidth = c.trajectoryWidth;
    eP->rateofFire = c.rateofFire;
    eP->lastMoveSpeed = c.lastMoveSpeed;
    eP->bossNames = c.bossNames;
    eP->pRocketPrefab = kFlyingMissileTemplate;
    // These names must match the ones registerFlyingMissile gave its trail templates, index by
    // index.
    for (size_t t = 0; t < c.trailColors.size(); ++t) eP->RocketTrails.push_back("RocketTrail" + std::to_string(t));

    SceneObject* row = e.createObject("PartsParent", &zone);
    row->transform().setLocalPosition(c.rowPosition);
    row->transform().setLocalEulerAngles({c.rowTilt, 0, 0});
    eP->PartsParent = row;
    // The loop runs one step past the buildings to add the boss, so five buildings give six
    // entries with the boss at index 5. The boss camera relies on it being last.
    for (size_t i = 0; i <= c.buildings.size(); ++i) eP->endBuildings.emplace_back(endBuilding(e, row, i, c, eP, links.swarm));
    // The ground lies level under the row, at the boss's foot, so every building stands above it.
    if (!c.groundModel.empty()) {
        SceneObject* ground = endModel(e, "ground", row, c.groundModel);
        // With a spacing of 20 and five buildings this is z 100, the boss's own place, before
        // groundPosition shifts it.
        ground->transform().setLocalPosition(eng::Vec3{0, 0, c.spacing * static_cast<float>(c.buildings.size())} +
                                             c.groundPosition);
        ground->transform().setLocalEulerAngles({-c.rowTilt, 0, 0});
    }

    SceneObject* board = endModel(e, "highScoreObj", &zone, c.boardModel);
    // The board exists from the start but stays hidden until other code places and shows it.
    board->setActive(false);
    eP->highScoreObj = board;

    // Pools: explosions with an effect per missile type, and ground decals.
    SceneObject* fxRoot = e.createObject("explosionParent", &zone);
    auto* exP = fxRoot->addComponent<explosionParent>();
    // Indexed by missile type, like each explosion's fx list below.
    exP->rocektAudioClip = c.clips;
    // explodeNo equals the explosion's place in Effect, so an explosion can be traced back to its
    // pool slot. Each one carries an effect for every blast colour, so the number of particle
    // systems is the pool size times the colours: 10 explosions and 8 colours make 80.
    for (int i = 0; i < c.explosionPool; ++i) {
        SceneObject* o = e.createObject("explosion" + std::to_string(i), fxRoot);
        auto* x = o->addComponent<explosion>();
        x->explodeNo = i;
        for (size_t t = 0; t < c.blastColors.size(); ++t)
            x->fx.emplace_back(endBurst(e, "fx" + std::to_string(t), o, c.blastColors[t], 16, false));
        x->myaudio = o->addComponent<eng::AudioSource>();
        exP->Effect.emplace_back(x);
    }
    for (int i = 0; i < c.decalPool; ++i)
        exP->DecalEffect.emplace_back(endBurst(e, "decal" + std::to_string(i), fxRoot, {0.15f, 0.12f, 0.1f, 1}, 4, false));
    eP->exP = exP;
    // This effect and the next are single objects and not pooled, and unlike the pool entries they
    // are left active.
    eP->smokeParticle = endBurst(e, "smokeParticle", &zone, {0.5f, 0.5f, 0.5f, 1}, 20, true);
    eP->buildingFinishParticle = endBurst(e, "buildingFinishParticle", &zone, {1, 0.85f, 0.2f, 1}, 30, true);

    // The wide camera over the row and the boss camera.
    SceneObject* swarmObj = links.swarm ? &links.swarm->object() : nullptr;
    // Cameras are built switched off, so neither takes the view until its object is activated.
    // Both follow the swarm at their own offset; the wide one also looks at the swarm, while the
    // boss camera looks at the row's last entry.
    auto cameraObject = [&](const char* name, const EndCameraContent& pose, SceneObject* lookAt) {
        SceneObject* o = e.createObject(name, &zone);
        auto* v = o->addComponent<eng::VirtualCamera>();
        v->follow = swarmObj;
        v->followOffset = pose.offset;
        v->lookAt = lookAt;
        v->fieldOfView = pose.fieldOfView;
        o->setActive(false);
        return o;
    };
    eP->endBigCam = cameraObject("endBigCam", c.wideCamera, swarmObj);
    eP->bossCam = cameraObject("bossCam", c.bossCamera, &eP->endBuildings.back()->object());
    return eP;
}

// Expects the UI and the shop to exist already and only adds to them, storing each new object in
// the gamemanager, the UI or the shop that will use it.
void addJackpotHud(Engine& e, SceneObject* canvas, IngameUI& UI, gamemanager& gM, shopmanager& shop) {
    // A panel covering the whole canvas, hidden until its owner shows it.
    auto uiPanel = [&](const char* name) {
        SceneObject* o = e.createObject(name, canvas);
        o->addComponent<eng::RectTransform>()->stretch();
        o->setActive(false);
        return o;
    };
    SceneObject* chest = uiPanel("ChestObj");
    chest->addComponent<eng::Image>("reward_chest");
    gM.ChestObj = chest;
    gM.smokePart = endBurst(e, "smokePart", canvas, {0.9f, 0.9f, 0.9f, 1}, 24, true);
    SceneObject* reward = uiPanel("bossRewardPanel");
    SceneObject* line = e.createObject("bossRewardText", reward);
    line->addComponent<eng::RectTransform>()->sizeDelta = {600, 120};
    line->addComponent<eng::Text>("+2000");
    UI.bossRewardPanel = reward;

    SceneObject* coins = e.createObject("shopPS", canvas);
    auto* ps = coins->addComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->duration = 3;
    // With no continuous rate and no burst set here, the coins wait for the control component or
    // its caller to emit them.
    ps->rateOverTime = 0;
    ps->startLifetime = 10;  // the burst ends them; they must outlive its flight
    ps->startSpeed = {150, 400};
    ps->startSize = 40;
    ps->startColor = {1, 0.85f, 0.2f, 1};
    ps->shape = eng::ParticleShape::Sphere;
    ps->shapeRadius = 20;
    ps->simulationSpace = eng::SimulationSpace::World;
    auto* control = coins->addComponent<ParticleControlScript>();
    control->ps = ps;
    shop.shopPS = control;
    // The target is taken from the cash text, so that text has to be in place before this call;
    // without it cashPos is left as it was.
    if (UI.cashText) shop.cashPos = UI.cashText->object().getComponent<eng::RectTransform>();
    // Links the UI back to the shop, the counterpart of the cash position the shop has just taken
    // from the UI.
    UI.sM = &shop;
}

}  // namespace scenes
