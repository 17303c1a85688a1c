/*
 * Reads the run level's content and builds its scene from it. Content is loaded into plain structs
 * first, then buildRunLevel creates the managers, swarm, track, cameras, HUD, plane, economy,
 * armory, shop and end zone, in an order that lets each builder receive the parts it needs. Since
 * many parts point at one another, the remaining references are set together near the end and then
 * checked. The same loaders serve checkRunLevelContent, which reads the content without building
 * anything.
 */
#include "scenes/RunLevelScene.h"

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryAssets.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryLoadout.h"
#include "game/base/MetaConfig.h"
#include "game/base/metamanager.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/LockCameraX.h"
#include "game/run/ObsManager.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "game/run/levelmanager.h"
#include "game/run/levelprogress.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/services/ads/ADManager.h"
#include "scenes/BootstrapScenes.h"
#include "scenes/BuilderParts.h"
#include "scenes/LevelBase.h"
#include "scenes/Wiring.h"
#include "scenes/run/ArmoryBuilder.h"
#include "scenes/run/CoinShopBuilder.h"
#include "scenes/run/EconomyBuilder.h"
#include "scenes/run/EndZoneBuilder.h"
#include "scenes/run/HudBuilder.h"
#include "scenes/run/HudLayout.h"
#include "scenes/run/PlaneBuilder.h"
#include "scenes/run/ResultsBuilder.h"
#include "scenes/run/SettingsBuilder.h"
#include "scenes/run/ShopBuilder.h"
#include "scenes/run/SwarmBuilder.h"
#include "scenes/run/TrackBuilder.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::Engine;
using eng::SceneObject;

// The position in the list is the background's index: skies, fog colours, fog materials and fog
// heights are all pushed in this order, so reordering the file's entries renumbers them
// everywhere.
struct Background {
    std::string name;
    eng::Color sky, fog, fogEnd;
    std::string piece;           // the model beside the end zone
    eng::Vec3 pieceAt{0, 0, 0};  // its place from the end zone: beyond the row, clear of the cameras
    float fogHeight = 0;         // of the fog plane
    eng::Color fogMaterial;      // the fog plane's colour
    eng::Color endSky;           // over the end zone's ground
};

struct CameraPose {
    std::string name;
    eng::Vec3 offset;
    float fieldOfView = 60;
    bool lockX = false;
    float lockXAt = 0;
    // All zeros means no separate aim point: the camera then looks at the swarm itself.
    eng::Vec3 lookAhead{0, 0, 0};  // where it looks, from the swarm: ahead puts the swarm low on the screen
};

// Everything the scene reads from run/scene.json, checked.
struct RunSceneContent {
    std::vector<Background> backgrounds;
    // These defaults serve a file without a "fog" block. The same numbers are repeated in load for
    // a block that gives only one of the two, so change them in both places.
    float fogStart = 60, fogEnd = 320;
    std::vector<CameraPose> cameras;
    float blendTime = 1;
    eng::Vec3 planePosition{0, 0, 0};
    float planeSpeed = -10;
    eng::Vec3 endZonePosition{0, -30, 600};
    std::string cloudModel;  // the cloud banks under the track, for depth as the swarm flies
    std::vector<eng::Vec3> clouds;

    // Optional keys are tested with has or read through getFloat with a default; the others are
    // read directly. The checks on list sizes sit here, so the builder can rely on them.
    static RunSceneContent load(eng::Content& content) {
        const ContentNode n = content.load(kRunSceneFile);
        RunSceneContent s;
        for (const auto& b : n["backgrounds"].elements()) {
            // The values are given by position, in the order of Background's fields. The two empty
            // braces hold the places of pieceAt and endSky, which are set just below, so a field
            // added in the middle of the struct needs a value here as well.
            s.backgrounds.push_back({b["name"].asString(),
                                     b["sky"].asColor(),
                                     b["fog"].asColor(),
                                     b["fogEnd"].asColor(),
                                     b["piece"].asString(),
                                     {},
                                     b["fogHeight"].asFloat(),
                                     b["fogMaterial"].asColor(),
                                     {}});
            if (b.has("pieceAt")) s.backgrounds.back().pieceAt = b["pieceAt"].asVec3();
            // Falling back to the ordinary sky gives every background an end sky, which keeps the
            // manager's endSkies in step with its skies.
            s.backgrounds.back().endSky = b.has("endSky") ? b["endSky"].asColor() : s.backgrounds.back().sky;
        }
        // buildRunLevel takes the starting fog colour from backgrounds[0], which must therefore
        // exist.
        if (s.backgrounds.empty()) n["backgrounds"].fail("needs at least one background");
        if (n.has("fog")) {
            s.fogStart = n["fog"].getFloat("start", 60);
            s.fogEnd = n["fog"].getFloat("end", 320);
        }
        for (const auto& c : n["cameras"].elements()) {
            CameraPose p{c["name"].asString(), c["offset"].asVec3(), c.getFloat("fieldOfView", 60)};
            // The presence of the key turns the lock on, not its value: "lockX": 0 holds the
            // camera at x 0, while leaving the key out lets it move sideways.
            if (c.has("lockX")) {
                p.lockX = true;
                p.lockXAt = c["lockX"].asFloat();
            }
            if (c.has("lookAhead")) p.lookAhead = c["lookAhead"].asVec3();
            s.cameras.push_back(p);
        }
        // The run switches through five cameras: menu, plane, drop, fall, end zone.
        if (s.cameras.size() != 5) n["cameras"].fail("needs the five run cameras, has " + std::to_string(s.cameras.size()));
        s.blendTime = n.getFloat("blendTime", 1);
        // A block may give just one of the two: with only a speed of -12, the position stays at
        // {0, 0, 0} and the speed becomes -12.
        if (n.has("plane")) {
            const auto p = n["plane"];
            if (p.has("position")) s.planePosition = p["position"].asVec3();
            s.planeSpeed = p.getFloat("speed", -10);
        }
        if (n.has("endZone") && n["endZone"].has("position")) s.endZonePosition = n["endZone"]["position"].asVec3();
        // The block is optional as a whole, but once it is there both the model and the places are
        // read from it.
        if (n.has("clouds")) {
            const ContentNode c = n["clouds"];
            s.cloudModel = c["model"].asString();
            for (const ContentNode& at : c["at"].elements()) s.clouds.push_back(at.asVec3());
        }
        return s;
    }
};

// A layout is checked against the scene's backgrounds and the track's templates.
LayoutLimits layoutLimits(const RunSceneContent& scene, const TrackContent& track) {
    // The limits are the sizes of the loaded lists, so a new obstacle or background in the content
    // widens them without a change here.
    LayoutLimits limits(scene.backgrounds.size());
    limits.obstacleKinds = track.obstacles.size();
    limits.addOnKinds = track.addOns.size();
    limits.gateSlots = track.gateSlots.size();
    return limits;
}

// The track's templates, the obstacle factory, the checkpoint, and per background the piece
// beside the end zone and the fog plane's height and colour.
void buildTrack(Engine& e, ringmanager& rM, SceneObject* managers, SceneObject* endPart, const RunSceneContent& scene,
                const TrackContent& track) {
    // The prefab fields set below refer to templates by the constants these registrations go with,
    // so a new template needs both its registration and its field.
    registerTrackTemplates(e, track);
    rM.ringPrefab = kGroupTemplate;
    rM.TopDownringPrefab = kFlatGroupTemplate;
    rM.rocketPrefab = kRocketTemplate;
    rM.InnerRings = track.innerDiscTemplates();
    // A child of the run manager's object, so what is put in it is placed relative to the manager.
    rM.RingContainer = e.createObject("RingContainer", &rM.object());
    rM.EndPart = endPart;

    auto* obsM = e.createObject("ObsManager", managers)->addComponent<ObsManager>();
    obsM->smallObs = track.obstacleTemplates();
    obsM->ringAddOns = track.addOnTemplates();
    obsM->Normaldrone = kNormalDroneTemplate;
    obsM->ArmedDrone = kArmedDroneTemplate;
    obsM->BulletMuliplerObj = kMultiplierTemplate;
    obsM->multiTutorialPrefab = kHintTemplate;
    SceneObject* checkpoint = e.createObject("CheckPoint");
    checkpoint->addComponent<eng::Renderer>()->setModel(track.checkpoint.model);
    // Made once and kept inactive; the obstacle factory holds it until it is wanted.
    checkpoint->setActive(false);
    obsM->CheckPoint = checkpoint;
    rM.obsM = obsM;

    SceneObject* pieces = e.createObject("BgParent", endPart);
    for (const Background& b : scene.backgrounds) {
        // The piece, fog material and fog height of a background are made in the same pass, so
        // they share its index. The pieces hang from the end part, which makes pieceAt an offset
        // from the end zone and keeps them hidden while the end part is inactive.
        SceneObject* piece = e.createObject("Bg_" + b.name, pieces);
        piece->addComponent<eng::Renderer>()->setModel(b.piece);
        piece->transform().setLocalPosition(b.pieceAt);
        piece->setActive(false);
        auto fog = eng::Material::create(e, "Fog_" + b.name);
        fog->setColor(b.fogMaterial);
        rM.fogMats.push_back(fog);
        rM.fogYPos.push_back(b.fogHeight);
    }
    rM.BgParent = pieces;
    auto* fogPlane = e.createObject("fogMesh")->addComponent<eng::Renderer>();
    fogPlane->setModel("FogPlane");
    rM.fogMesh = fogPlane;
    SceneObject* clouds = e.createObject("Clouds");
    // Without a "clouds" block the list is empty, the loop does not run and the empty model name
    // is never used.
    for (size_t i = 0; i < scene.clouds.size(); ++i)
        modelled(e, "cloud" + std::to_string(i), clouds, scene.cloudModel)->transform().setPosition(scene.clouds[i]);
}

void buildRunLevel(Engine& e) {
    // The engine must already have its content set when this scene loads, as the pointer is used
    // without a test.
    eng::Content& content = *e.content();
    const RunSceneContent scene = RunSceneContent::load(content);
    const TrackContent track = TrackContent::load(content);
    // The layouts come after the scene and the track because their limits are counted from both.
    const LevelLayouts layouts = LevelLayouts::load(content, layoutLimits(scene, track));
    const ArmoryAssets armory = loadArmoryAssets(content);

    std::vector<LevelSky> skies;
    for (const Background& b : scene.backgrounds) skies.push_back({b.name, b.sky, b.fog, b.fogEnd, b.endSky});
    const LevelBase base = buildLevelBase(e, skies);
    SceneObject* managers = base.managers;
    gamemanager* gM = base.gM;

    // Run manager and layout.
    auto* rM = e.createObject("ringmanager", managers)->addComponent<ringmanager>();
    // The run manager gets the layout data itself, so it does not depend on the local layouts
    // object after this function returns.
    rM->levels = layouts.levels;
    rM->attacklevels = layouts.attacklevels;
    rM->repeatTargetRise = layouts.repeatTargetRise;
    rM->repeatTargetMost = layouts.repeatTargetMost;
    auto& render = e.module<eng::RenderSettings>();
    // Two fields called fogEnd are easy to confuse: scene.fogEnd is a distance, while a
    // Background's fogEnd is a colour. The fog starts out in the first background's near colour.
    render.setFog({true, scene.backgrounds[0].fog, scene.fogStart, scene.fogEnd});

    // The controllers root: what full-screen menus hide.
    SceneObject* controllers = e.createObject("Controllers");
    // The swarm and the plane are both built under this root, so this single entry covers them.
    gM->disableObjs.push_back(controllers);
    SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    // Built before the cameras and the plane, which both need its objects: the cameras follow the
    // swarm and the plane rides on its holder.
    auto* rC = buildSwarm(e, controllers, canvas);
    SceneObject* swarmObj = &rC->object();

    // The end zone and the gate groups are laid out from the run manager, which stands at the track's start.
    SceneObject* endPart = e.createObject("EndPart", &rM->object());
    // The end part has to exist before buildTrack, which hangs the background pieces under it.
    endPart->transform().setPosition(scene.endZonePosition);
    endPart->setActive(false);
    buildTrack(e, *rM, managers, endPart, scene, track);

    // Cameras: the brain on the main camera shows whichever of the five run cameras is live.
    SceneObject* mainCamera = e.createObject("Main Camera");
    mainCamera->setTag(eng::Camera::kMainTag);
    mainCamera->addComponent<eng::Camera>();
    auto* brain = mainCamera->addComponent<eng::CameraBrain>();
    brain->defaultBlendTime = scene.blendTime;
    // Not the rendering camera, despite the name. The manager's mainCam field receives this
    // inactive object, whereas the mainCam fields of the health displays below receive the "Main
    // Camera" object.
    SceneObject* gameplayCam = e.createObject("mainCam");
    gameplayCam->setActive(false);
    // The order in the file decides each camera's role, because the manager receives them by
    // position. Only the first starts active, so the run opens on the menu's view.
    for (size_t i = 0; i < scene.cameras.size(); ++i) {
        const CameraPose& pose = scene.cameras[i];
        SceneObject* cam = e.createObject("cameras" + std::to_string(i));
        auto* v = cam->addComponent<eng::VirtualCamera>();
        v->follow = swarmObj;
        v->followOffset = pose.offset;
        v->lookAt = swarmObj;
        if (pose.lookAhead != eng::Vec3{0, 0, 0}) {
            // The aim point is a child of the swarm and moves with it. A lookAhead of {0, 0, 20}
            // keeps the camera aimed 20 units along the swarm's own z axis, while its position
            // still follows the swarm itself.
            SceneObject* aim = e.createObject("cameraAim" + std::to_string(i), swarmObj);
            aim->transform().setLocalPosition(pose.lookAhead);
            v->lookAt = aim;
        }
        v->fieldOfView = pose.fieldOfView;
        // The component's field says Z, but the value handed to it is the pose's locked x.
        if (pose.lockX) cam->addComponent<LockCameraX>()->m_ZPosition = pose.lockXAt;
        cam->setActive(i == 0);
        gM->cameras.push_back(cam);
    }

    // HUD.
    auto* UI = canvas->addComponent<IngameUI>();
    UI->cS = canvas->getComponent<eng::Canvas>();
    const HudLayout hud = HudLayout::load(content);
    // Must run before the lines below, which read the menu panel, the cash text and the gameplay
    // panel from UI.
    levelprogress* progress = buildTopHud(e, canvas, UI, hud, true);
    SceneObject* menu = UI->menuPanel.get();
    UI->cashUIObj = UI->cashText->object().addComponent<eng::Animator>();
    UI->RocketPanel = hudPanel(e, canvas, "RocketPanel", false);
    UI->healthContainer = hudPanel(e, UI->gameplayPanel.get(), "healthContainer", true);
    UI->RocketUpgradeText = hudLabel(e, canvas, "RocketUpgradeText", {});
    place(*UI->RocketUpgradeText, hud[HudPiece::RocketUpgradeText]);
    UI->RocketUpgradeText->outline = true;
    UI->RocketUpgradeText->object().setActive(false);
    // The result screens are built in two steps: buildEconomy needs the win panel soon, but
    // buildResultPanels has to wait for the armory's loadout.ui.
    buildResultShells(e, canvas, UI, hud);

    // The plane is its own object, so it can die, revive and fly off apart from the missiles; until
    // the drop it rides with the swarm's tilting holder, so plane and missiles lean together.
    const PlaneContent planeContent = PlaneContent::load(content);
    const PlaneParts plane = buildPlane(e, controllers, UI->healthContainer.get(), planeContent);
    planeCntrlr* pC = plane.plane;
    planegunmanager* gun = plane.gun;
    SceneObject* gunObj = plane.gunObj;
    pC->carrier = rC->rotObj;
    // The scene file's plane position is therefore an offset from the swarm's holder, not a place
    // in the world.
    pC->carrierOffset = scene.planePosition;
    pC->speed = scene.planeSpeed;
    gun->pHshow->mainCam = mainCamera;
    gun->gateHshow->mainCam = mainCamera;

    UI->loadingPanel = hudPanel(e, canvas, "loadingPanel", false);
    // Takes the win panel and the menu as parents for its own parts, so both have to be there
    // already.
    const LevelEconomy economy = buildEconomy(e, managers, canvas, UI->winPanel.get(), menu);
    EconomyManager* eM = economy.eM;
    buildSettings(e, canvas, UI);
    buildCoinShop(e, canvas, UI->menuPanel.get());

    // The armory pushes the equipped items into the swarm, the plane and the gun at scene start.
    const ArmoryLoadout loadout = addArmoryLoadout(e, managers, armory, pC, rC, gun);
    ArmoryDataSaver* saver = loadout.saver;
    buildResultPanels(e, canvas, UI, loadout.ui);
    buildArmoryScreen(e, canvas, UI, loadout, gM);
    auto* shop = e.createObject("shopmanager", managers)->addComponent<shopmanager>();
    // The shop component gets its saver and plane before buildShop is handed the component.
    shop->armoryData = saver;
    shop->pC = pC;
    // planeContent is passed by address and is a local of this function, so the pointer must not
    // be kept beyond the scene's building.
    buildShop(e, {canvas, mainCamera, UI, shop, pC, &planeContent, loadout.ui}, ShopContent::load(content));
    buildEndZone(e, *endPart, EndZoneContent::load(content), {rC, gM, eM, brain});
    addJackpotHud(e, canvas, *UI, *gM, *shop);
    // The brick text may be absent, and then brickPos stays unset; the wiring check below does not
    // ask for it.
    if (eM->brickUINoText) shop->brickPos = eM->brickUINoText->object().getComponent<eng::RectTransform>();

    // References between the run's parts.
    gM->rC = rC;
    gM->rM = rM;
    gM->pC = pC;
    gM->UI = UI;
    gM->mainCam = gameplayCam;
    gM->cB = brain;
    gM->gameplayPanel = UI->gameplayPanel;
    gM->gunObj = gunObj;
    gM->armoryData = saver;
    rM->rC = rC;
    rM->gM = gM;
    rM->UI = UI;
    UI->gM = gM;
    UI->rC = rC;
    UI->eM = eM;
    UI->lP = progress;
    UI->rM = rM;
    UI->metaM = economy.metaM;
    UI->armorySave = saver;
    UI->sM = shop;
    eM->UI = UI;
    eM->rC = rC;
    eM->gM = gM;
    economy.metaM->UI = UI;
    rC->eM = eM;
    rC->gM = gM;
    rC->UI = UI;
    rC->rM = rM;
    rC->planeGunM = gun;
    // This field takes the text's RectTransform, whereas UI->RocketUpgradeText is the text
    // component on the same object.
    rC->RocketUpgradedText = UI->RocketUpgradeText->object().getComponent<eng::RectTransform>();
    rC->pC = pC;
    pC->rC = rC;
    pC->gM = gM;
    pC->UI = UI;
    pC->sM = shop;
    gun->rC = rC;

    Wiring wiring;
    // Covers what levels have in common, such as the manager's pC. The lines after it add what the
    // run alone asks for, such as the manager's rC and rM.
    requireLevelBase(wiring);
    SKYSWARM_REQUIRE(wiring, gamemanager, rC);
    SKYSWARM_REQUIRE(wiring, gamemanager, rM);
    SKYSWARM_REQUIRE(wiring, gamemanager, mainCam);
    SKYSWARM_REQUIRE(wiring, gamemanager, cameras);
    SKYSWARM_REQUIRE(wiring, ringmanager, rC);
    SKYSWARM_REQUIRE(wiring, ringmanager, gM);
    SKYSWARM_REQUIRE(wiring, IngameUI, rC);
    SKYSWARM_REQUIRE(wiring, IngameUI, rM);
    SKYSWARM_REQUIRE(wiring, newrocketContrlr, gM);
    SKYSWARM_REQUIRE(wiring, newrocketContrlr, rM);
    SKYSWARM_REQUIRE(wiring, newrocketContrlr, pC);
    SKYSWARM_REQUIRE(wiring, planeCntrlr, rC);
    wiring.check(e);
}

}  // namespace

// Stores the builder under the level's index; nothing is created until the scene is loaded.
void registerRunLevel(Engine& engine) { engine.scenes().add(SceneIndex::kLevel, buildRunLevel); }

// The results are dropped, as the loaders are called for their checks. Some of them, such as
// SwarmContent, are not called by buildRunLevel directly, so when a part of the run starts reading
// another file, its loader should be added here to have problems show up before play.
void checkRunLevelContent(eng::Content& content) {
    const RunSceneContent scene = RunSceneContent::load(content);
    LevelLayouts::load(content, layoutLimits(scene, TrackContent::load(content)));
    loadArmoryAssets(content);
    SwarmContent::load(content);
    EconomyContent::load(content);
    PlaneContent::load(content);
    ADManager::TimeLimits::load(content);
    MetaConfig::load(content);
    EndZoneContent::load(content);
    HudLayout::load(content);
    ShopContent::load(content);
}

}  // namespace scenes
