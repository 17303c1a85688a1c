/*
 * Turns the run's track content into trees of engine objects. TrackContent::load reads the content
 * file and checks it, and registerTrackTemplates stores builder functions under template names in
 * the engine, so a tree is made only when its template is used. The builders do not repeat the
 * checks, so a new content field needs its limits enforced in load. They attach colliders, tags
 * and child objects and link them into the run's components, leaving parts such as gates,
 * obstacles and gate pieces inactive for later. Order carries meaning: gates, icons and obstacle
 * holders are stored in the order of the content lists.
 */
#include "scenes/run/TrackBuilder.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Drones.h"
#include "game/run/ObsBullet.h"
#include "game/run/bulletMultiplier.h"
#include "game/run/obs.h"
#include "game/run/ringaddon.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "game/run/rocketObs.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// load refuses a list of any other length. A disc's place in the list becomes the number in its
// template name, so reordering the list changes what each name builds.
constexpr size_t kInnerDiscs = 6;
constexpr float kGateWordsOnScreen = 0.022f;  // of the screen's height, at the least
constexpr size_t kAddOnKinds = 2;             // wood, steel gate
// The swarm reacts to these two obstacle tags (one missile, three missiles).
constexpr const char* kObstacleTags[] = {"obs", "bigobs"};

// Reads the fields shared by modelled things from the node that holds them. The model is read as
// required, while a missing radius keeps the default of TrackPart. The radius sizes a sphere
// collider later, so zero and negative values are refused here.
TrackPart part(const ContentNode& n) {
    TrackPart p;
    p.model = n["model"].asString();
    p.radius = n.getFloat("radius", p.radius);
    if (p.radius <= 0) n["radius"].fail("must be more than 0");
    return p;
}

// A drone's model and radius sit in the same node as its own settings, which is why part() gets n
// itself. Absent settings keep the TrackDrone defaults, and the limits below are tested on the
// final value, default or not.
TrackDrone drone(const ContentNode& n) {
    TrackDrone d;
    d.part = part(n);
    d.canShoot = n.getBool("canShoot", d.canShoot);
    d.gunModel = n.getString("gunModel", "");
    d.health = n.getFloat("health", d.health);
    if (d.health <= 0) n["health"].fail("must be more than 0");
    d.fireRate = n.getFloat("fireRate", d.fireRate);
    if (d.fireRate <= 0) n["fireRate"].fail("must be more than 0");
    d.ShootDistance = n.getFloat("ShootDistance", d.ShootDistance);
    if (d.ShootDistance < 0) n["ShootDistance"].fail("must be 0 or more");
    d.bullets = n.getInt("bullets", d.bullets);
    // The range is enforced even when canShoot is false, although buildDrone then makes no
    // bullets. The upper limit matters because the bullets are built with the drone, not when it
    // fires.
    if (d.bullets < 1 || d.bullets > 16) n["bullets"].fail("must be 1 to 16");
    return d;
}

// Tag and collider go on the same object, the one returned, so a hit on the collider leads
// straight to the tag and to the component a caller adds afterwards.
SceneObject* triggerObject(Engine& e, const std::string& name, SceneObject* parent, const TrackPart& p, const char* tag) {
    SceneObject* o = modelled(e, name, parent, p.model);
    o->setTag(tag);
    o->addComponent<eng::SphereCollider>(p.radius, true);
    return o;
}

// Builds one gate at gateSlots[slot]. The slot is not checked here; the loop in buildGroup keeps
// it in range. Besides returning the gate, it appends the gate's icon to the group, so it must run
// once per slot and in slot order.
rings* buildGate(Engine& e, SceneObject* gates, const TrackContent& t, size_t slot, ringsParent& group) {
    SceneObject* o = e.createObject("ringsC" + std::to_string(slot), gates);
    o->transform().setLocalPosition(t.gateSlots[slot]);
    auto* gate = o->addComponent<rings>();
    gate->ringCollider = o->addComponent<eng::BoxCollider>(t.gateSize, true);
    gate->rP = &group;
    SceneObject* visual = e.createObject("objParent", o);
    gate->objParent = visual;
    gate->ringMesh = modelled(e, "ringMesh", visual, t.frameModel);
    SceneObject* value = e.createObject("valueText", o);
    value->transform().setLocalPosition({0, 0.7f, -0.2f});
    gate->valueText = value->addComponent<eng::TextLabel>();
    // A gate's words stay readable while it is still far down the track.
    gate->valueText->outline = true;
    gate->valueText->minScreenHeight = kGateWordsOnScreen;
    // Limits the words to the room between neighbouring gates, because the minimum screen height
    // makes far-off text large compared with its gate and it could run into the next one.
    gate->valueText->maxWidth = t.wordsWidth();
    gate->valueText->fadeStart = t.wordsFadeStart;
    gate->valueText->fadeEnd = t.wordsFadeEnd;
    SceneObject* label = e.createObject("VarText", o);
    label->transform().setLocalPosition({0, -1.1f, -0.2f});
    gate->VarText = label->addComponent<eng::TextLabel>();
    gate->VarText->outline = true;
    gate->VarText->minScreenHeight = kGateWordsOnScreen;
    gate->VarText->maxWidth = t.wordsWidth();
    gate->VarText->fadeStart = t.wordsFadeStart;
    gate->VarText->fadeEnd = t.wordsFadeEnd;
    SceneObject* info = e.createObject("infoPos", o);
    // Heights are measured from the gate's centre. A gate 4 high puts this point at 3, one above
    // the top edge, and the icon at 1.6, just inside it.
    info->transform().setLocalPosition({0, t.gateSize.y * 0.5f + 1, 0});
    gate->infoPos = info;
    SceneObject* icon = e.createObject("RingImg", o);
    icon->transform().setLocalPosition({0, t.gateSize.y * 0.5f - 0.4f, -0.2f});
    // The canvas works in its own units: 100 of them scaled by 0.01 make an icon 1 wide in the
    // gate's space. Change the size and the scale together.
    icon->transform().setLocalScale(eng::Vec3(0.01f));
    icon->addComponent<eng::Canvas>()->mode = eng::CanvasMode::World;
    icon->addComponent<eng::RectTransform>()->sizeDelta = {100, 100};
    // Icons join the group in the order the gates are built, so RingImg[i] belongs to ringsC[i].
    group.RingImg.emplace_back(icon->addComponent<eng::Image>());
    // Switched off last, once the parts are in place. A new group therefore shows no gates until
    // they are activated.
    o->setActive(false);
    return gate;
}

// Builds either form of the group from the same content. Only the "gates" child is rotated for the
// flat form; the root keeps its axes, so whatever hangs directly on the root has to choose its own
// offset or size by `flat`.
SceneObject* buildGroup(Engine& e, SceneObject* parent, const TrackContent& t, bool flat) {
    SceneObject* root = e.createObject(flat ? kFlatGroupTemplate : kGroupTemplate, parent);
    auto* group = root->addComponent<ringsParent>();
    // A flat group lies across the fall: the swarm passes it going down.
    const eng::Vec3 reveal = flat ? eng::Vec3{t.revealSize.x, t.revealSize.z, t.revealSize.y} : t.revealSize;
    // The root is not rotated, so the box is turned by swapping height and depth: a reveal size of
    // 8, 6, 2 becomes 8, 2, 6 for a flat group.
    root->addComponent<eng::BoxCollider>(reveal, true);
    auto* anim = root->addComponent<eng::Animator>();
    anim->setEnabled(false);
    group->anim = anim;
    group->slideWidth = t.slideWidth;
    group->slideSeconds = t.slideSeconds;

    SceneObject* gates = e.createObject("gates", root);
    // A quarter turn about x lays the gates' height along z and turns their -z side, where the
    // texts and icons sit, upwards to the falling swarm.
    if (flat) gates->transform().setLocalEulerAngles({90, 0, 0});
    group->gatesRoot = gates;
    SceneObject* spawnPos = e.createObject("spawnPos", gates);
    e.createObject("spawnPos0", spawnPos);
    group->spawnPos = spawnPos;
    // One gate per slot, in content order, so ringsC[i] stands at gateSlots[i].
    for (size_t i = 0; i < t.gateSlots.size(); ++i) group->ringsC.emplace_back(buildGate(e, gates, t, i, *group));

    SceneObject* ringObs = e.createObject("RingObs", root);
    auto* ring = ringObs->addComponent<obs>();
    ring->rP = group;
    // Both lists get one entry per obstacle kind, so index k means the same kind here, in the
    // content's obstacles and in obstacleTemplates(). Add to both or the indexes drift apart.
    for (size_t k = 0; k < t.obstacles.size(); ++k) {
        ring->smallobsParent.emplace_back(e.createObject("smallobsParent" + std::to_string(k), ringObs));
        SceneObject* lone = e.createObject("FirstObjPos" + std::to_string(k), ringObs);
        // The lone obstacle stands 6 before the gates on the side the swarm comes from: above them
        // when falling, at lower z on the level track. The drones below use the same rule at 8,
        // which places them 2 further out.
        lone->transform().setLocalPosition(flat ? eng::Vec3{0, 6, 0} : eng::Vec3{0, 0, -6});
        ring->FirstObjPos.emplace_back(lone);
    }
    ringObs->setActive(false);
    group->RingObs = ring;
    group->RocketParent = e.createObject("RocketParent", root);
    SceneObject* drones = e.createObject("obsParent", root);
    drones->transform().setLocalPosition(flat ? eng::Vec3{0, 8, 0} : eng::Vec3{0, 0, -8});
    group->obsParent = drones;
    return root;
}

// Builds a gate blocker in two states under one object: the whole model, visible at first, and the
// loose pieces, hidden at first. The collider belongs to the object above both, so swapping the
// two does not touch it.
SceneObject* buildAddOn(Engine& e, SceneObject* parent, const TrackAddOn& a) {
    SceneObject* o = e.createObject(a.name, parent);
    o->transform().setLocalPosition({0, 0, -0.4f});
    o->setTag("addons");  // the plane's bullets end on it
    auto* addon = o->addComponent<ringaddon>();
    addon->isSteelGate = a.steel;
    addon->myCollider = o->addComponent<eng::BoxCollider>(a.size, true);
    SceneObject* whole = modelled(e, "wholeObj", o, a.model);
    addon->wholeObj = whole;
    // A handle needs both the steel flag and a model name; a handle model given for a wooden
    // blocker is ignored. It hangs under the whole model, so hiding that hides the handle too.
    if (a.steel && !a.handleModel.empty()) {
        SceneObject* handle = modelled(e, "gateHandleObj", whole, a.handleModel);
        handle->transform().setLocalPosition({a.size.x * 0.3f, 0, -a.size.z});
        addon->gateHandleObj = handle;
    }
    SceneObject* pieces = e.createObject("rbObj", o);
    addon->rbObj = pieces;
    // The pieces tile the blocker's face, front first.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(a.pieces)))));
    // Integer division rounded up, so a part-filled last row still counts. Seven pieces give 3
    // columns and (7 + 2) / 3 = 3 rows, the last holding one piece; ten give 4 columns and 3 rows.
    const int rows = (a.pieces + cols - 1) / cols;
    for (int i = 0; i < a.pieces; ++i) {
        SceneObject* p = modelled(e, "piece" + std::to_string(i), pieces, a.pieceModel);
        // Takes the centre of a cell as a fraction of the face, from -0.5 to 0.5. With 3 columns
        // the centres are about -0.33, 0 and 0.33, and multiplying by the blocker's size spreads
        // them over its width. Rows work the same way, starting at the bottom.
        const float x = (static_cast<float>(i % cols) + 0.5f) / static_cast<float>(cols) - 0.5f;
        const float y = (static_cast<float>(i / cols) + 0.5f) / static_cast<float>(rows) - 0.5f;
        p->transform().setLocalPosition({x * a.size.x, y * a.size.y, 0});
        auto* body = p->addComponent<eng::RigidBody>();
        // Kinematic and without gravity, a piece keeps its place in the grid until both settings
        // are changed; otherwise physics could move it before the blocker breaks.
        body->setKinematic(true);
        body->setUseGravity(false);
        addon->rbs.emplace_back(body);
    }
    // The pieces fill the same space as the whole model, so only one of the two should be active
    // at a time.
    pieces->setActive(false);
    SceneObject* bar = e.createObject("healthBarpos", o);
    bar->transform().setLocalPosition({0, a.size.y * 0.5f + 0.6f, 0});
    addon->healthBarpos = bar;
    return o;
}

// The flame and the off-screen marker both start off, the flame as an inactive object and the
// marker as a disabled component, so they are turned on in different ways.
SceneObject* buildRocket(Engine& e, SceneObject* parent, const TrackContent& t) {
    SceneObject* o = triggerObject(e, kRocketTemplate, parent, t.rocket, "Rocket");
    auto* rocket = o->addComponent<rocketObs>();
    rocket->moveTime = t.rocketMoveTime;
    SceneObject* flame = e.createObject("FirePart", o);
    flame->setActive(false);
    rocket->FirePart = flame;
    auto* marker = o->addComponent<eng::OffScreenIndicator>();
    marker->setEnabled(false);
    rocket->tr = marker;
    return o;
}

// Used both by the bullet template and directly by buildDrone, so a change here reaches the
// bullets a drone carries as well as separately made ones.
SceneObject* buildEnemyBullet(Engine& e, SceneObject* parent, const TrackContent& t) {
    SceneObject* o = triggerObject(e, kEnemyBulletTemplate, parent, t.enemyBullet, "enemybullet");
    auto* b = o->addComponent<ObsBullet>();
    b->moveSpeed = t.enemyBulletSpeed;
    b->Range = t.enemyBulletRange;
    return o;
}

// Both drone templates come through here; `d` supplies what differs between them, while `t` is
// needed for the bullets, which the two kinds share.
SceneObject* buildDrone(Engine& e, const char* name, SceneObject* parent, const TrackContent& t, const TrackDrone& d) {
    SceneObject* o = triggerObject(e, name, parent, d.part, "Drones");
    auto* drone = o->addComponent<Drones>();
    drone->canShoot = d.canShoot;
    // Starts equal to canShoot but is a separate field, so it can change during play without
    // losing what the content said.
    drone->isArmed = d.canShoot;
    drone->health = d.health;
    drone->fireRate = d.fireRate;
    drone->ShootDistance = d.ShootDistance;
    if (!d.gunModel.empty()) {
        SceneObject* gun = modelled(e, "gunObj", o, d.gunModel);
        gun->setActive(false);
        drone->gunObj = gun;
    }
    // Its bullets fly down the track, at the plane.
    SceneObject* muzzle = e.createObject("BulletParent", o);
    muzzle->transform().setLocalPosition({0, -0.2f, -1.0f});
    drone->BulletParent = muzzle;
    // The bullets are made once, inactive, under the muzzle, and kept in a list for reuse. A drone
    // that cannot shoot has an empty list, so code that picks a bullet must allow for that.
    if (d.canShoot)
        for (int i = 0; i < d.bullets; ++i) {
            SceneObject* b = buildEnemyBullet(e, muzzle, t);
            b->setName("Bullet" + std::to_string(i));
            b->setActive(false);
            drone->Bullets.emplace_back(b);
        }
    // The marks above the drone are stacked from the top of its collider. A radius of 0.9 gives a
    // top of 1.5, with the damage number at 1.9, the info point at 2.3 and the danger sign at 3.1.
    const float top = d.part.radius + 0.6f;
    SceneObject* bar = e.createObject("healthBarpos", o);
    bar->transform().setLocalPosition({0, top, 0});
    drone->healthBarpos = bar;
    SceneObject* info = e.createObject("infoPos", o);
    info->transform().setLocalPosition({0, top + 0.8f, 0});
    drone->infoPos = info;
    SceneObject* number = e.createObject("damagePos", o);
    number->transform().setLocalPosition({0.8f, top + 0.4f, 0});
    drone->damagePos = number;
    SceneObject* danger = e.createObject("dangerUI", o);
    danger->transform().setLocalPosition({0, top + 1.6f, 0});
    auto* sign = danger->addComponent<eng::TextLabel>();
    sign->setText("!");
    sign->color = {1, 0.15f, 0.1f, 1};
    danger->setActive(false);
    drone->dangerUI = danger;
    return o;
}

SceneObject* buildMultiplier(Engine& e, SceneObject* parent, const TrackContent& t) {
    // The plane's bullets know a multiplier by its tag.
    SceneObject* o = triggerObject(e, kMultiplierTemplate, parent, t.multiplier, "multiplier");
    auto* m = o->addComponent<bulletMultiplier>();
    m->spawnBullets = t.multiplierBullet;
    SceneObject* muzzle = e.createObject("bulletParent", o);
    muzzle->transform().setLocalPosition(t.multiplierMuzzle);
    m->bulletParent = muzzle;
    // Its bullets end here instead of at the gun's range.
    SceneObject* blocker = e.createObject("multiBlocker", o);
    blocker->setTag("multiBlocker");
    // Placed from the multiplier itself, not from its muzzle. The box is 1 deep and centred on
    // this point, so a range of 20 puts its near face at 19.5.
    blocker->transform().setLocalPosition({0, 0, t.multiplierRange});
    blocker->addComponent<eng::BoxCollider>(eng::Vec3{8, 8, 1}, true);
    SceneObject* flash = e.createObject("muzzlePart", muzzle);
    auto* p = flash->addComponent<eng::ParticleSystem>();
    p->looping = false;
    p->duration = 0.2f;
    // With no steady rate and no looping, the particles come only from the burst at time 0, giving
    // one puff for each time the effect is played.
    p->rateOverTime = 0;
    p->bursts = {{0, 6}};
    p->startLifetime = {0.1f, 0.2f};
    m->muzzlePart = p;
    return o;
}

}  // namespace

// Finds the widest text that fits a gate without touching its neighbour: the smaller of the gate's
// width and the closest slot spacing, less a gap. A gate 3 wide with slots 2.5 apart gives 1.9.
// With a single slot only the gate's width counts.
float TrackContent::wordsWidth() const {
    constexpr float kGap = 0.6f;
    float room = gateSize.x;
    // Only slots next to each other in the list are compared, so the slots should be listed in the
    // order they stand across the track.
    for (size_t i = 1; i < gateSlots.size(); ++i) room = std::min(room, glm::length(gateSlots[i] - gateSlots[i - 1]));
    // Keeps the width positive for very narrow gates: room of 1 would leave 0.4, so 0.6 is used.
    return std::max(room - kGap, kGap);
}

// These names are made from the index, not from the model, and registerTrackTemplates registers
// under the same list. Ask for discs through this function so that both sides agree.
std::vector<std::string> TrackContent::innerDiscTemplates() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < innerDiscs.size(); ++i) out.push_back("InnerRings" + std::to_string(i));
    return out;
}

std::vector<std::string> TrackContent::addOnTemplates() const {
    std::vector<std::string> out;
    for (const TrackAddOn& a : addOns) out.push_back(a.name);
    return out;
}

// Names come straight from the content and double as template names, in the order buildGroup uses
// for its obstacle holders.
std::vector<std::string> TrackContent::obstacleTemplates() const {
    std::vector<std::string> out;
    for (const TrackObstacle& o : obstacles) out.push_back(o.name);
    return out;
}

// Fills a TrackContent that starts with its defaults, so optional fields overwrite only when
// present. Checks sit beside the reads and report on the node at fault, which lets the message
// point at the right place in the file.
TrackContent TrackContent::load(eng::Content& content) {
    const ContentNode n = content.load(kTrackFile);
    TrackContent t;
    const ContentNode g = n["group"];
    for (const ContentNode& s : g["gateSlots"].elements()) t.gateSlots.push_back(s.asVec3());
    if (t.gateSlots.empty()) g["gateSlots"].fail("needs at least one gate slot");
    if (g.has("gateSize")) t.gateSize = g["gateSize"].asVec3();
    if (g.has("revealSize")) t.revealSize = g["revealSize"].asVec3();
    t.slideWidth = g.getFloat("slideWidth", t.slideWidth);
    t.slideSeconds = g.getFloat("slideSeconds", t.slideSeconds);
    if (t.slideSeconds <= 0) g["slideSeconds"].fail("must be more than 0");
    if (g.has("wordsFade")) {
        const ContentNode f = g["wordsFade"];
        // The shape is checked before f[0] and f[1] are read.
        if (!f.json().is_array() || f.size() != 2) f.fail("expected [start, end]");
        const float start = f[0].asFloat(), end = f[1].asFloat();
        // Written as a negated condition so that a NaN, which fails every comparison, is refused
        // too. An equal pair such as [5, 5] is also refused, as the fade needs some length.
        if (!(start >= 0 && end > start && std::isfinite(end))) f.fail("must be [start, end] with 0 <= start < end");
        t.wordsFadeStart = start;
        t.wordsFadeEnd = end;
    }
    t.frameModel = g["frameModel"].asString();

    for (const ContentNode& d : n["innerDiscs"].elements()) t.innerDiscs.push_back(d.asString());
    if (t.innerDiscs.size() != kInnerDiscs)
        n["innerDiscs"].fail("needs the six inner discs: level, count, fire rate, fire range, negative, negative fire");

    const ContentNode addOns = n["addOns"];
    for (size_t i = 0; i < addOns.size(); ++i) {
        const ContentNode a = addOns[i];
        TrackAddOn x;
        x.name = a["name"].asString();
        x.steel = a.getBool("steel", false);
        x.model = a["model"].asString();
        x.pieceModel = a["pieceModel"].asString();
        x.handleModel = a.getString("handleModel", "");
        x.pieces = a.getInt("pieces", 1);
        if (x.pieces < 1) a["pieces"].fail("needs at least one piece");
        if (a.has("size")) x.size = a["size"].asVec3();
        t.addOns.push_back(x);
    }
    // Only the number of entries is checked. The order is for the content file to keep, since
    // steel is read from each entry's own flag and not from its position.
    if (t.addOns.size() != kAddOnKinds) addOns.fail("needs the two gate blockers: wood, then the steel gate");

    const ContentNode obstacles = n["obstacles"];
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const ContentNode o = obstacles[i];
        TrackObstacle x{o["name"].asString(), o["tag"].asString(), part(o)};
        bool known = false;
        // The tag must match one of the list exactly. A new obstacle tag has to be added to
        // kObstacleTags before content can use it, and the message below names the tags by hand.
        for (const char* tag : kObstacleTags) known = known || x.tag == tag;
        if (!known) o["tag"].fail("\"" + x.tag + "\" is not an obstacle tag (obs, bigobs)");
        t.obstacles.push_back(x);
    }
    if (t.obstacles.empty()) obstacles.fail("needs at least one obstacle kind");

    const ContentNode rocket = n["rocket"];
    t.rocket = part(rocket);
    t.rocketMoveTime = rocket.getFloat("moveTime", t.rocketMoveTime);
    if (t.rocketMoveTime <= 0) rocket["moveTime"].fail("must be more than 0");
    const ContentNode bullet = n["enemyBullet"];
    t.enemyBullet = part(bullet);
    t.enemyBulletSpeed = bullet.getFloat("moveSpeed", t.enemyBulletSpeed);
    t.enemyBulletRange = bullet.getFloat("Range", t.enemyBulletRange);
    t.normalDrone = drone(n["drones"]["normal"]);
    t.armedDrone = drone(n["drones"]["armed"]);
    const ContentNode multiplier = n["multiplier"];
    t.multiplier = part(multiplier);
    if (multiplier.has("muzzle")) t.multiplierMuzzle = multiplier["muzzle"].asVec3();
    t.multiplierRange = multiplier.getFloat("range", t.multiplierRange);
    if (t.multiplierRange <= 0) multiplier["range"].fail("must be more than 0");
    t.multiplierBullet = multiplier["bullet"].asString();
    t.hint = part(n["hint"]);
    t.checkpoint = part(n["checkpoint"]);
    return t;
}

// Registers a builder for each template name. The lambdas capture the shared pointer by value, so
// the one copy of the content lives as long as any of them does, and later changes to `track` do
// not reach the templates.
void registerTrackTemplates(Engine& e, const TrackContent& track) {
    eng::Templates& templates = e.templates();
    // Builders hold a copy: the content they were made from may go away before the last instance.
    const auto t = std::make_shared<const TrackContent>(track);
    templates.add(kGroupTemplate, [t](Engine& engine, SceneObject* parent) { return buildGroup(engine, parent, *t, false); });
    templates.add(kFlatGroupTemplate, [t](Engine& engine, SceneObject* parent) { return buildGroup(engine, parent, *t, true); });
    const std::vector<std::string> discs = t->innerDiscTemplates();
    // The index is captured by value because the builder runs after this loop has ended; a
    // reference to i would dangle.
    for (size_t i = 0; i < discs.size(); ++i)
        templates.add(discs[i], [t, i](Engine& engine, SceneObject* parent) {
            // Whichever disc is built, the object is named "innerCircles", so a lookup by object
            // name works for them all but cannot tell them apart.
            return modelled(engine, "innerCircles", parent, t->innerDiscs[i]);
        });
    for (size_t i = 0; i < t->addOns.size(); ++i)
        templates.add(t->addOns[i].name,
                      [t, i](Engine& engine, SceneObject* parent) { return buildAddOn(engine, parent, t->addOns[i]); });
    for (size_t i = 0; i < t->obstacles.size(); ++i)
        templates.add(t->obstacles[i].name, [t, i](Engine& engine, SceneObject* parent) {
            // The reference and the tag's character pointer stay valid during the call because the
            // captured pointer keeps the content alive.
            const TrackObstacle& o = t->obstacles[i];
            return triggerObject(engine, o.name, parent, o.part, o.tag.c_str());
        });
    templates.add(kRocketTemplate, [t](Engine& engine, SceneObject* parent) { return buildRocket(engine, parent, *t); });
    templates.add(kEnemyBulletTemplate,
                  [t](Engine& engine, SceneObject* parent) { return buildEnemyBullet(engine, parent, *t); });
    templates.add(kNormalDroneTemplate, [t](Engine& engine, SceneObject* parent) {
        return buildDrone(engine, kNormalDroneTemplate, parent, *t, t->normalDrone);
    });
    templates.add(kArmedDroneTemplate, [t](Engine& engine, SceneObject* parent) {
        return buildDrone(engine, kArmedDroneTemplate, parent, *t, t->armedDrone);
    });
    templates.add(kMultiplierTemplate, [t](Engine& engine, SceneObject* parent) { return buildMultiplier(engine, parent, *t); });
    templates.add(kHintTemplate, [t](Engine& engine, SceneObject* parent) {
        SceneObject* o = modelled(engine, kHintTemplate, parent, t->hint.model);
        // Lifts the hint 1.5 above its parent's origin, so the parent should be placed at the spot
        // being pointed out, not at the hint's height.
        o->transform().setLocalPosition({0, 1.5f, 0});
        return o;
    });
}

}  // namespace scenes
