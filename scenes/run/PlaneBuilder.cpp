/*
 * Turns the plane's content file and the armory catalogue into the player's plane with its forward
 * gun, and into the turret. PlaneContent::load checks the content first, and the builders then use
 * its values without further tests. buildPlane registers the bullet template, creates the plane
 * models and the health display, then the gun, and links the two. buildTurret stands apart and
 * fills its own bullet pools. Parts that exist once per gun are appended in gun order, so the same
 * index means the same gun in each list.
 */
#include "scenes/run/PlaneBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/bullet.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "scenes/run/HudLayout.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// The catalogue sets how many planes and guns the content must cover, and supplies the gun icons.
constexpr const char* kArmoryCatalogue = "armory/ArmoryDataStorage.json";

// A model of simple shapes in one colour, made here rather than authored part by part.
std::shared_ptr<const eng::Model> shapes(std::string name, const eng::Color& color,
                                         std::initializer_list<std::pair<eng::Vec3, eng::Vec3>> boxes) {
    auto m = std::make_shared<eng::Model>();
    m->name = std::move(name);
    // The boxes are unrotated and share one colour; each pair gives a centre and a full size.
    for (const auto& [position, size] : boxes) m->parts.push_back({eng::Shape::Box, position, {0, 0, 0}, size, color});
    return m;
}

// A one-shot effect: the steady rate is zero and a single burst at time 0 emits the given count.
// Speeds run from half the given speed up to it, so 6 gives 3 to 6.
eng::ParticleSystem* gunEffect(Engine& e, const std::string& name, SceneObject* parent, const eng::Color& c, int count,
                               float speed) {
    SceneObject* o = e.createObject(name, parent);
    auto* p = o->addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.3f;
    p->rateOverTime = 0;
    p->bursts = {{0, count}};
    p->startLifetime = {0.2f, 0.45f};
    p->startSpeed = {speed * 0.5f, speed};
    p->startSize = {0.1f, 0.3f};
    p->startColor = c;
    p->shape = eng::ParticleShape::Sphere;
    p->shapeRadius = 0.2f;
    // In world space, particles already emitted stay where they are when the emitter moves on with
    // the plane.
    p->simulationSpace = eng::SimulationSpace::World;
    return p;
}

// A world-space bar over a target: the fill shows its health, "shake" jolts it on a hit.
PlaneHealthShow* targetBar(Engine& e, const std::string& name, SceneObject* parent, bool isRingBar) {
    SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    o->addComponent<eng::RectTransform>()->sizeDelta = {200, 30};
    // Canvas units are scaled down to world units: 200 by 30 at 0.01 makes a bar 2 units wide and
    // 0.3 high.
    o->transform().setLocalScale(eng::Vec3(0.01f));
    auto* bar = o->addComponent<PlaneHealthShow>();
    SceneObject* back = e.createObject("back", o);
    back->addComponent<eng::RectTransform>()->stretch();
    back->addComponent<eng::Image>("bar_back");
    SceneObject* fill = e.createObject("Filler", o);
    fill->addComponent<eng::RectTransform>()->stretch();
    auto* image = fill->addComponent<eng::Image>("bar_fill");
    image->type = eng::ImageType::Filled;
    bar->Filler = image;
    bar->anim = o->addComponent<eng::Animator>();
    bar->isRingBar = isRingBar;
    // Hidden until there is a target to show it for.
    o->setActive(false);
    return bar;
}

// Takes its place as plain numbers, which suits HealthText: that text is centred in its bar and
// has no place of its own in the layout.
SceneObject* hudObject(Engine& e, const std::string& name, SceneObject* parent, eng::Vec2 at, eng::Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return o;
}

// The HUD's health bar, its "current/full" text and the damage pop-up.
void buildHealthDisplay(Engine& e, SceneObject* hud, planeCntrlr& pC, const PlaneContent& c) {
    // The layout is read again here from the engine's content, which must therefore be set before
    // a plane is built with a HUD. A fault in run/hud.json throws from this point.
    const HudLayout layout = HudLayout::load(*e.content());
    const HudPlace& barAt = layout[HudPiece::planehealthFiller];
    SceneObject* bar = hudObject(e, "planehealthFiller", hud, barAt.at, barAt.size);
    bar->addComponent<eng::Image>("bar_back");
    auto* slider = bar->addComponent<eng::Slider>();
    SceneObject* fill = e.createObject("Fill", bar);
    auto* fillRect = fill->addComponent<eng::RectTransform>();
    fillRect->stretch();
    auto* fillImage = fill->addComponent<eng::Image>("bar_fill");
    // The bar starts in the same colour that is stored as startHealthColor below, so the first
    // frame already matches a full bar.
    fillImage->color = c.startHealthColor;
    slider->fillRect = fillRect;
    pC.planehealthFiller = slider;
    pC.PLaneHealthBarImg = fillImage;
    pC.HealthText = hudObject(e, "HealthText", bar, {0, 0}, {300, 60})->addComponent<eng::Text>();
    // Sized to sit inside its bar, which is tall enough that the smallest window's 12-pixel text
    // still fits in it.
    if (barAt.fontSize > 0) pC.HealthText->fontSize = barAt.fontSize;
    const HudPlace& minusAt = layout[HudPiece::minusHealthText];
    SceneObject* minus = hudObject(e, "minusHealthText", hud, minusAt.at, minusAt.size);
    pC.minusHealthText = minus->addComponent<eng::Text>();
    pC.minusHealthText->color = {1, 0.2f, 0.2f, 1};
    pC.minusHealthText->outline = true;
    // The pop-up is hidden until damage has to be shown.
    minus->setActive(false);
    pC.startHealthColor = c.startHealthColor;
    pC.HalfHealthColor = c.HalfHealthColor;
}

void registerBulletTemplate(Engine& e, const PlaneContent& c) {
    // The content is captured by value because the function is stored and called later, when the
    // caller's PlaneContent may be gone. A copy also means that later changes to the content do
    // not reach the bullets.
    e.templates().add(kPlaneBulletTemplate, [c](Engine& engine, SceneObject* parent) {
        SceneObject* o = engine.createObject(kPlaneBulletTemplate, parent);
        o->setTag("bullet");
        o->addComponent<eng::SphereCollider>(c.bulletRadius, true);
        auto* b = o->addComponent<bullet>();
        // Marks the bullets of the forward gun; the turret's bullets, built from the same
        // component, are left without this mark.
        b->isPlaneGunBullet = true;
        b->moveSpeed = c.bulletSpeed;
        // A bullet carries one model per gun colour, named by gun index and switched off, so a
        // single template serves every gun. It shows no model until one is turned on.
        for (size_t g = 0; g < c.gunColors.size(); ++g) {
            SceneObject* model = engine.createObject("bullet" + std::to_string(g), o);
            model->addComponent<eng::Renderer>()->setModel(
                shapes("bullet " + std::to_string(g), c.gunColors[g], {{{0, 0, 0}, {0.12f, 0.12f, 0.6f}}}));
            model->setActive(false);
        }
        SceneObject* trail = engine.createObject("trail", o);
        b->tR = trail->addComponent<eng::TrailRenderer>();
        b->bulletPart = gunEffect(engine, "bulletPart", o, c.hitColor, 4, 1);
        return o;
    });
}

// [minimum, maximum] in degrees.
eng::Vec2 degreeRange(const ContentNode& n, const char* key, eng::Vec2 fallback) {
    // A missing key keeps the default range, while a key that is present must be a complete pair.
    if (!n.has(key)) return fallback;
    const ContentNode c = n[key];
    if (!c.json().is_array() || c.size() != 2) c.fail("expected [minimum, maximum] in degrees");
    const float lo = c[0].asFloat();
    const float hi = c[1].asFloat();
    // Equal limits are accepted and leave a single angle.
    if (lo > hi) c.fail("the minimum lies above the maximum");
    return {lo, hi};
}

}  // namespace

// An authored model wins over the generated one; name, colour, wing span and length shape only the
// box version built below. Those boxes are the body, the wing, the fin and the tailplane. The last
// two are placed by length: at length 4 the body runs from z -2 to 2, with the fin at -1.68 and
// the tailplane at -1.8.
std::shared_ptr<const eng::Model> planeModel(const PlaneModel& p) {
    if (p.model) return p.model;
    return shapes("plane " + p.name, p.color,
                  {{{0, 0, 0}, {0.6f, 0.5f, p.length}},
                   {{0, 0, 0.1f}, {p.wingSpan, 0.1f, 0.8f}},
                   {{0, 0.35f, -p.length * 0.42f}, {0.1f, 0.6f, 0.4f}},
                   {{0, 0.05f, -p.length * 0.45f}, {1.2f, 0.08f, 0.35f}}});
}

// Collects everything in a local value and throws at the first fault, so a caller gets complete
// content or none. The planes, gun and gun colour entries are read unconditionally, while
// healthBar and turret may be left out and then keep the defaults.
PlaneContent PlaneContent::load(eng::Content& content) {
    const ContentNode catalogue = content.load(kArmoryCatalogue);
    const ContentNode n = content.load(kPlaneFile);
    PlaneContent s;
    const ContentNode planes = n["planes"];
    const auto library = eng::ModelLibrary::readAll(content);
    // There must be at least as many planes here as in the catalogue, since an armory plane
    // without a model could not be shown. With 8 in the catalogue, 7 fails and 9 passes.
    if (planes.size() < catalogue["planes"].size())
        planes.fail("has " + std::to_string(planes.size()) + " planes but the armory catalogue has " +
                    std::to_string(catalogue["planes"].size()));
    for (const ContentNode& p : planes.elements()) {
        PlaneModel m;
        m.name = p["name"].asString();
        m.color = p["color"].asColor();
        m.wingSpan = p.getFloat("wingSpan", m.wingSpan);
        m.length = p.getFloat("length", m.length);
        // Checked even when an authored model is named, and before that model is looked up.
        if (m.wingSpan <= 0 || m.length <= 0) p.fail("a plane needs a positive wing span and length");
        if (p.has("model")) {
            const auto it = library.find(p["model"].asString());
            if (it == library.end()) p["model"].fail("no model \"" + p["model"].asString() + "\" under content/models/");
            // The shared pointer keeps the model alive after the library map goes out of scope at
            // the end of load.
            m.model = it->second;
        }
        // The order in the file becomes the plane's index, which buildPlane uses for jetSkin and
        // JetAudio.
        s.planes.push_back(m);
    }
    if (n.has("healthBar")) {
        const ContentNode bar = n["healthBar"];
        if (bar.has("startColor")) s.startHealthColor = bar["startColor"].asColor();
        if (bar.has("halfColor")) s.HalfHealthColor = bar["halfColor"].asColor();
    }
    // The icons must be read before the gun colours, because their number is what the colours are
    // checked against.
    for (const ContentNode& g : catalogue["guns"].elements()) s.gunIcons.push_back(g["Img"].asString());

    const ContentNode gun = n["gun"];
    // Despite its name this is a period in seconds between shots, so a smaller value fires faster
    // and zero is refused.
    s.MaxFireRate = gun.getFloat("MaxFireRate", s.MaxFireRate);
    if (s.MaxFireRate <= 0) gun["MaxFireRate"].fail("the shortest period must be above 0 s");
    s.MaxFireRange = gun.getFloat("MaxFireRange", s.MaxFireRange);
    if (s.MaxFireRange <= 0) gun["MaxFireRange"].fail("the longest range must be above 0");
    s.AddRateVal = gun.getFloat("AddRateVal", s.AddRateVal);
    s.AddRangeVal = gun.getFloat("AddRangeVal", s.AddRangeVal);
    if (gun.has("muzzle")) s.muzzle = gun["muzzle"].asVec3();
    s.bulletSpeed = gun.getFloat("bulletSpeed", s.bulletSpeed);
    // buildPlane divides by this speed to get the bullets' lifetime, so zero must not get through.
    if (s.bulletSpeed <= 0) gun["bulletSpeed"].fail("bullets need a speed above 0");
    s.bulletRadius = gun.getFloat("bulletRadius", s.bulletRadius);
    const ContentNode colors = gun["colors"];
    for (const ContentNode& c : colors.elements()) s.gunColors.push_back(c.asColor());
    // Models, effects and bullets are built per colour, so a gun without a colour would have none
    // of them. Extra colours are accepted and build extra gun models.
    if (s.gunColors.size() < s.gunIcons.size())
        colors.fail("has " + std::to_string(s.gunColors.size()) + " gun colours but the armory catalogue has " +
                    std::to_string(s.gunIcons.size()) + " guns");
    if (gun.has("hitColor")) s.hitColor = gun["hitColor"].asColor();
    if (gun.has("explodeColor")) s.explodeColor = gun["explodeColor"].asColor();

    if (n.has("turret")) {
        const ContentNode t = n["turret"];
        s.turretRotationSpeed = t.getFloat("rotationSpeed", s.turretRotationSpeed);
        s.turretRateOfFire = t.getFloat("rateOfFire", s.turretRateOfFire);
        if (s.turretRateOfFire <= 0) t["rateOfFire"].fail("the turret needs a period above 0 s");
        s.turretBulletSpeed = t.getFloat("bulletSpeed", s.turretBulletSpeed);
        s.turretBullets = t.getInt("bullets", s.turretBullets);
        // The number is per pool and buildTurret fills two, so the upper limit of 100 already
        // means 200 bullet objects, each with a model for every gun colour.
        if (s.turretBullets < 1 || s.turretBullets > 100) t["bullets"].fail("a barrel holds 1 to 100 bullets");
        s.turretXClamp = degreeRange(t, "xClamp", s.turretXClamp);
        s.turretYClamp = degreeRange(t, "yClamp", s.turretYClamp);
    }
    return s;
}

// The HUD may be null; the plane is then built without its health bar, health text and damage
// pop-up, and those pointers on planeCntrlr stay unset. The bullet template is registered first,
// under the same name that the gun is given further down.
PlaneParts buildPlane(Engine& e, SceneObject* parent, SceneObject* hud, const PlaneContent& c) {
    registerBulletTemplate(e, c);
    PlaneParts parts;
    SceneObject* planeObj = e.createObject("planeCntrlr", parent);
    auto* pC = planeObj->addComponent<planeCntrlr>();
    pC->isPlaneRunner = true;
    SceneObject* planeParent = e.createObject("planeParent", planeObj);
    for (size_t i = 0; i < c.planes.size(); ++i) {
        SceneObject* model = e.createObject("plane" + std::to_string(i), planeParent);
        auto* body = model->addComponent<eng::Renderer>();
        body->setModel(planeModel(c.planes[i]));
        // jetSkin and JetAudio each gain one entry per plane, so an index picks the body and the
        // engine sound of the same plane.
        pC->jetSkin.emplace_back(body);
        auto* jet = model->addComponent<eng::AudioSource>();
        jet->setClip("Sound/jet");
        jet->loop = true;
        jet->playOnAwake = true;
        pC->JetAudio.emplace_back(jet);
    }
    pC->planeParent = planeParent;
    pC->epicExtras = e.createObject("epicExtras", planeObj);
    if (hud) buildHealthDisplay(e, hud, *pC, c);
    parts.plane = pC;

    // The forward gun: a model per gun, the muzzle, and the blocker whose local x is the range.
    SceneObject* gunObj = e.createObject("gunObj", planeObj);
    auto* gun = gunObj->addComponent<planegunmanager>();
    gun->MaxFireRate = c.MaxFireRate;
    // Range and bullet speed also decide the bullets' lifetime below: a range of 60 at speed 40
    // gives 2 * 60 / 40 + 0.5 = 3.5 seconds.
    gun->MaxFireRange = c.MaxFireRange;
    gun->AddRateVal = c.AddRateVal;
    gun->AddRangeVal = c.AddRangeVal;
    // The longest flight a blocker can ask for, with room for the plane's own speed.
    gun->bulletLifetime = 2 * c.MaxFireRange / c.bulletSpeed + 0.5f;
    gun->allGunImg = c.gunIcons;
    // The gun holds the template's name rather than an object, so it must match the name used in
    // registerBulletTemplate.
    gun->spawnBullets = kPlaneBulletTemplate;
    SceneObject* gunParent = e.createObject("gunParent", gunObj);
    // Hit effects, explosions and target bars hang from the plane's parent, not from the plane, so
    // they stay at the target while the plane flies on.
    SceneObject* effects = e.createObject("GunEffects", parent);
    for (size_t g = 0; g < c.gunColors.size(); ++g) {
        const std::string no = std::to_string(g);
        SceneObject* model = e.createObject("gun" + no, gunParent);
        model->addComponent<eng::Renderer>()->setModel(
            shapes("gun " + no, c.gunColors[g], {{{0, 0.1f, 1.2f}, {0.15f, 0.15f, 0.8f}}}));
        // The four lists filled in this loop grow together and must stay the same length, because
        // one gun index addresses them all.
        gun->gunAnims.emplace_back(model->addComponent<eng::Animator>());
        SceneObject* muzzleAt = e.createObject("muzzle" + no, model);
        muzzleAt->transform().setLocalPosition(c.muzzle);
        // The flash hangs from the gun's own model and so moves with it, in contrast to the hit
        // and explosion effects in the next lines.
        gun->muzzles.emplace_back(gunEffect(e, "muzzle", muzzleAt, c.gunColors[g], 6, 2));
        gun->hitParticles.emplace_back(gunEffect(e, "hitParticles" + no, effects, c.hitColor, 10, 3));
        gun->ExplodeParticles.emplace_back(gunEffect(e, "ExplodeParticles" + no, effects, c.explodeColor, 30, 6));
    }
    gun->gunParent = gunParent;
    SceneObject* muzzle = e.createObject("bulletParent", gunObj);
    // Set to the same offset as the flash points above, so bullets start where the flash appears.
    muzzle->transform().setLocalPosition(c.muzzle);
    gun->bulletParent = muzzle;
    // Turned so the blocker's local x points down the track.
    SceneObject* rangeHolder = e.createObject("rangeHolder", gunObj);
    // A turn of -90 degrees about y lays local x along the forward z axis, so a blocker at local x
    // 50 stands 50 units ahead of the gun.
    rangeHolder->transform().setLocalEulerAngles({0, -90, 0});
    SceneObject* blocker = e.createObject("RangeBlockerObj", rangeHolder);
    blocker->setTag("RangeBlocker");
    // The size is in the turned frame: 0.5 thick along the track, 12 high and 14 across it.
    blocker->addComponent<eng::BoxCollider>(eng::Vec3{0.5f, 12, 14}, true);
    gun->RangeBlockerObj = blocker;
    gun->pHshow = targetBar(e, "pHshow", effects, false);
    // The gates get a bar of their own, told apart from the other by isRingBar.
    gun->gateHshow = targetBar(e, "gateHshow", effects, true);
    parts.gun = gun;
    parts.gunObj = gunObj;
    // The plane reaches its gun through this link, which can be set only now that the gun exists.
    pC->pgM = gun;
    return parts;
}

// Builds three barrels per gun, a single one and a left and right pair, plus two pools of bullets
// made in advance. It needs neither buildPlane nor the bullet template.
ShooterCntrl* buildTurret(Engine& e, SceneObject* parent, const PlaneContent& c) {
    SceneObject* turretObj = e.createObject("ShooterCntrl", parent);
    auto* sC = turretObj->addComponent<ShooterCntrl>();
    sC->rotationSpeed = c.turretRotationSpeed;
    sC->rateOfFire = c.turretRateOfFire;
    sC->xClamp = c.turretXClamp;
    sC->yClamp = c.turretYClamp;
    sC->setGun = true;
    // Bullets are kept outside the turret's object; as its children they would swing with it
    // whenever it turns.
    SceneObject* effects = e.createObject("TurretEffects", parent);
    sC->bulletPart = gunEffect(e, "bulletPart", turretObj, c.hitColor, 3, 2);
    sC->smokePart = gunEffect(e, "smokePart", turretObj, {0.8f, 0.8f, 0.8f, 1}, 20, 2);
    // One barrel's parts per gun: model, recoil and heat animators, muzzle point and flash.
    auto barrel = [&](const std::string& name, size_t g, float x, std::vector<eng::Ref<SceneObject>>& models,
                      std::vector<eng::Ref<eng::Animator>>& recoil, std::vector<eng::Ref<eng::Animator>>& heat,
                      std::vector<eng::Ref<SceneObject>>& muzzles, std::vector<eng::Ref<eng::ParticleSystem>>& flashes) {
        SceneObject* model = e.createObject(name + std::to_string(g), turretObj);
        // x tells the barrels apart: 0 for the single gun, -0.4 and 0.4 for the pair.
        model->transform().setLocalPosition({x, -0.6f, 0.8f});
        model->addComponent<eng::Renderer>()->setModel(
            shapes(name + " " + std::to_string(g), c.gunColors[g], {{{0, 0, 0.4f}, {0.2f, 0.2f, 1.0f}}}));
        models.emplace_back(model);
        recoil.emplace_back(model->addComponent<eng::Animator>());
        // The heat animator sits on a child object, so it stays separate from the recoil animator
        // on the model itself.
        heat.emplace_back(e.createObject("barrel", model)->addComponent<eng::Animator>());
        SceneObject* muzzle = e.createObject("muzzle", model);
        // The barrel box is centred at z 0.4 and is 1 long, so it ends at 0.9; the muzzle lies 0.1
        // beyond its tip.
        muzzle->transform().setLocalPosition({0, 0, 1});
        muzzles.emplace_back(muzzle);
        flashes.emplace_back(gunEffect(e, "flash", muzzle, c.gunColors[g], 6, 2));
        // Every barrel starts hidden, so the turret shows no gun until one is chosen.
        model->setActive(false);
    };
    for (size_t g = 0; g < c.gunColors.size(); ++g) {
        // The argument order matters: the recoil and heat lists have the same type, so swapping
        // them would compile and drive the wrong animators.
        barrel("guns", g, 0, sC->guns, sC->Anim, sC->barrelgAnim, sC->BulletPos, sC->gmuzzle);
        barrel("Dguns", g, -0.4f, sC->Dguns, sC->g1Anim, sC->dbarrelg1Anim, sC->dgBulletPos, sC->dgmuzzle1);
        barrel("Dguns1", g, 0.4f, sC->Dguns1, sC->g2Anim, sC->dbarrelg2Anim, sC->dgBulletPos1, sC->dgmuzzle2);
    }
    // Turret bullets fly straight from the muzzle and hide on what they hit.
    for (auto* pool : {&sC->bullet, &sC->bullet1}) {
        // Bullets are created once and reused, so the count limits how many from one pool can be
        // in flight together; 20 here makes 40 objects over both pools.
        for (int i = 0; i < c.turretBullets; ++i) {
            SceneObject* o = e.createObject("turretBullet", effects);
            o->setTag("bullet");
            // A layer of their own lets collision and ray tests tell turret bullets from other
            // objects.
            o->setLayer(ShooterCntrl::kBulletLayer);
            o->addComponent<eng::SphereCollider>(c.bulletRadius, true);
            auto* b = o->addComponent<bullet>();
            b->moveSpeed = c.turretBulletSpeed;
            // Same child names and order as in the plane's bullet template, with one hidden model
            // per gun, here slightly smaller.
            for (size_t g = 0; g < c.gunColors.size(); ++g) {
                SceneObject* model = e.createObject("bullet" + std::to_string(g), o);
                model->addComponent<eng::Renderer>()->setModel(
                    shapes("turret bullet " + std::to_string(g), c.gunColors[g], {{{0, 0, 0}, {0.1f, 0.1f, 0.5f}}}));
                model->setActive(false);
            }
            // Bullets wait in the pool inactive, so they neither move nor collide before they are
            // fired.
            o->setActive(false);
            pool->emplace_back(o);
        }
    }
    return sC;
}

}  // namespace scenes
