/*
 * Builds the home base scene in code, from models and materials to the references between
 * components. buildHomeBase loads the content, registers templates, creates the managers and then
 * adds the bases, shields, row of other bases, camera and screen, passing shared components along
 * in a Built. Order counts: templates must be registered before the row is instantiated, and the
 * managers must exist before buildings and buttons point at them. A wiring check closes the build.
 * checkHomeBaseContent runs the same loads without making a scene.
 */
#include "scenes/base/HomeBaseScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/ShaderLooks.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/base/Base.h"
#include "game/base/BaseAttacker.h"
#include "game/base/BaseBuilding.h"
#include "game/base/BaseBuildingDamaged.h"
#include "game/base/BaseBuildingProgressLabel.h"
#include "game/base/BaseConfig.h"
#include "game/base/BaseDamagableParticles.h"
#include "game/base/BaseProjectile.h"
#include "game/base/BaseShield.h"
#include "game/base/BaseTotalProgressBar.h"
#include "game/base/CoinFX.h"
#include "game/base/MetaConfig.h"
#include "game/base/MetaDataSaver.h"
#include "game/base/PlayerBase.h"
#include "game/base/TimeCalculater.h"
#include "game/base/subBaseController.h"
#include "game/run/partrocket.h"
#include "scenes/BootstrapScenes.h"
#include "scenes/BuilderParts.h"
#include "scenes/Wiring.h"
#include "scenes/base/HomeBaseContent.h"

namespace scenes {

// Named, so the unity build keeps these apart from other builders' helpers.
namespace homebase {

using eng::Color;
using eng::Engine;
using eng::ModelPart;
using eng::SceneObject;
using eng::Shape;
using eng::Vec2;
using eng::Vec3;

// The window draws these looks with its simple shaders; headless they are names the recorder keeps.
constexpr const char* kRevealShader = eng::kRevealShader;
constexpr const char* kCrumbleShader = eng::kCrumbleShader;
constexpr const char* kShieldShader = eng::kShieldShader;
// Bombs keep this name and the explosion is registered under it, so both sides go through the one
// constant.
constexpr const char* kExplosionTemplate = "base_explosion";

// Alpha is left alone, so a darkened colour stays as opaque as it was.
Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Straight-line blend, alpha included: t of 0 gives a, 1 gives b, and 0.2 moves a fifth of the way
// to b. t is not clamped, so keep it within 0 to 1.
Color mixed(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

ModelPart part(Shape shape, Vec3 at, Vec3 size, Color color, Vec3 rotation = {0, 0, 0}) {
    ModelPart p;
    p.shape = shape;
    p.position = at;
    p.size = size;
    p.color = color;
    p.rotation = rotation;
    return p;
}

// Filled in here and then handed out as const, so several renderers can share one model, as the
// pooled bricks do.
std::shared_ptr<const eng::Model> model(std::string name, std::vector<ModelPart> parts) {
    auto m = std::make_shared<eng::Model>();
    m->name = std::move(name);
    m->parts = std::move(parts);
    return m;
}

// For the models built here either the material or the parts carry the colour and the other stays
// white or close to it. Segment tiles colour the material; buildings, trees and bricks colour
// their parts.
std::shared_ptr<eng::Material> paint(Engine& e, const std::string& name, Color c, const char* shader = "Standard") {
    auto m = eng::Material::create(e, name, shader);
    m->setColor(c);
    return m;
}

// Returns the object rather than the renderer, because most callers go on to place it; those that
// need the renderer ask the object for it.
SceneObject* drawn(Engine& e, const std::string& name, SceneObject* parent, std::shared_ptr<const eng::Model> m,
                   std::shared_ptr<eng::Material> mat) {
    SceneObject* o = e.createObject(name, parent);
    auto* r = o->addComponent<eng::Renderer>();
    r->setModel(std::move(m));
    r->setSharedMaterial(std::move(mat));
    return o;
}

// Share of the full footprint left at storey k: 1 on the ground floor, 0.85 at k = 3. The floor of
// 0.6 is reached at k = 8; without it a 12-storey building's roof would shrink to 0.4.
float storeyInset(int k) { return std::max(1.0f - 0.05f * static_cast<float>(k), 0.6f); }

// How far the roof rises above the top storey. The figures must match the shapes in healthyParts:
// a spire is a cylinder of 1 storey height under a cone of 1.5, hence 2.5, and a dome is a sphere
// 0.8 widths tall of which the upper half counts, hence 0.4.
float roofHeight(const BaseBuildingLook& b) {
    switch (b.roof) {
        case RoofShape::Flat: return 0.3f;
        case RoofShape::Cone: return b.storeyHeight * 1.4f;
        case RoofShape::Dome: return b.size.x * 0.4f;
        case RoofShape::Spire: return b.storeyHeight * 2.5f;
    }
    return 0;
}

// With the defaults, 3 storeys of 1.2 and a flat roof, this is 3.6 + 0.3 = 3.9. Effects, the
// indicator, the crumble height and the scaffold are all placed by it, so a wrong roofHeight
// shifts them together. A parked jet is not counted.
float buildingTop(const BaseBuildingLook& b) { return static_cast<float>(b.storeys) * b.storeyHeight + roofHeight(b); }

// Storey on storey, each a little narrower, with a band of windows toward the camera and its roof.
std::vector<ModelPart> healthyParts(const BaseBuildingLook& b) {
    // size holds width and depth, so its y runs along z here.
    const float w = b.size.x, d = b.size.y, h = b.storeyHeight;
    std::vector<ModelPart> parts{part(Shape::Box, {0, 0.1f, 0}, {w * 1.1f, 0.2f, d * 1.1f}, b.trim)};
    for (int k = 0; k < b.storeys; ++k) {
        const float s = storeyInset(k), y = static_cast<float>(k) * h;
        // The wall fills 0.94 of the storey, from 0.03 to 0.97 of its height, and the trim band
        // below is centred on that upper edge. Odd storeys take a fifth of the trim colour, so
        // neighbouring floors can be told apart.
        parts.push_back(
            part(Shape::Box, {0, y + h / 2, 0}, {w * s, h * 0.94f, d * s}, k % 2 ? mixed(b.wall, b.trim, 0.2f) : b.wall));
        // Centred 0.03 beyond the wall and 0.06 thick, the band has its back on the wall's face
        // and its whole depth in front. Sunk any further it would share a surface with the wall or
        // vanish inside it.
        parts.push_back(
            part(Shape::Box, {0, y + h * 0.55f, d * s / 2 + 0.03f}, {w * s * 0.72f, h * 0.34f, 0.06f}, scaled(b.trim, 0.45f)));
        parts.push_back(part(Shape::Box, {0, y + h * 0.97f, 0}, {w * s * 1.04f, h * 0.08f, d * s * 1.04f}, b.trim));
    }
    // The roof uses the inset of the storey that would come next, so it usually sits a little
    // inside the top floor: with 3 storeys 0.85 against 0.9.
    const float top = static_cast<float>(b.storeys) * h, s = storeyInset(b.storeys);
    switch (b.roof) {
        case RoofShape::Flat:
            parts.push_back(part(Shape::Box, {0, top + 0.15f, 0}, {w * s + 0.2f, 0.3f, d * s + 0.2f}, b.trim));
            break;
        case RoofShape::Cone:
            parts.push_back(part(Shape::Cone, {0, top + h * 0.7f, 0}, {w * s * 1.15f, h * 1.4f, d * s * 1.15f}, b.trim));
            break;
        // Centred on the top edge, so the lower half of the sphere is sunk into the building. The
        // height follows the width alone, as roofHeight assumes.
        case RoofShape::Dome: parts.push_back(part(Shape::Sphere, {0, top, 0}, {w * s, w * 0.8f, d * s}, b.trim)); break;
        case RoofShape::Spire:
            parts.push_back(part(Shape::Cylinder, {0, top + h * 0.5f, 0}, {w * s * 0.5f, h, d * s * 0.5f}, b.trim));
            parts.push_back(part(Shape::Cone, {0, top + h * 1.75f, 0}, {w * s * 0.45f, h * 1.5f, d * s * 0.45f}, b.wall));
            break;
    }
    if (b.plane) {
        // A jet parked on the hangar's roof.
        const float y = top + roofHeight(b) + 0.4f;
        // A capsule is long along y, so a quarter turn about x lays the fuselage along z. The
        // wings and tail fin that follow are placed from the same y.
        parts.push_back(part(Shape::Capsule, {0, y, 0}, {0.6f, 2.6f, 0.6f}, {0.85f, 0.87f, 0.9f, 1}, {90, 0, 0}));
        parts.push_back(part(Shape::Box, {0, y, 0.1f}, {2.8f, 0.1f, 0.7f}, b.trim));
        parts.push_back(part(Shape::Box, {0, y + 0.35f, -1.1f}, {0.1f, 0.6f, 0.4f}, b.trim));
    }
    return parts;
}

// What stands once bombed: the ground floor, whole but scorched.
std::vector<ModelPart> wholeParts(const BaseBuildingLook& b) {
    // Plinth, wall and window band have the measures healthyParts gives its ground floor, where
    // the inset is 1. Change one and the ground floor would jump when the views are swapped.
    const float w = b.size.x, d = b.size.y, h = b.storeyHeight;
    const Color burnt = scaled(b.wall, 0.5f);
    return {part(Shape::Box, {0, 0.1f, 0}, {w * 1.1f, 0.2f, d * 1.1f}, scaled(b.trim, 0.5f)),
            part(Shape::Box, {0, h / 2, 0}, {w, h * 0.94f, d}, burnt),
            part(Shape::Box, {0, h * 0.55f, d / 2 + 0.03f}, {w * 0.72f, h * 0.34f, 0.06f}, {0.08f, 0.07f, 0.07f, 1})};
}

// The upper storeys knocked askew and charred, no roof, and rubble around the foot.
std::vector<ModelPart> brokenParts(const BaseBuildingLook& b) {
    const float w = b.size.x, d = b.size.y, h = b.storeyHeight;
    const Color char1{0.22f, 0.2f, 0.19f, 1};
    std::vector<ModelPart> parts;
    // Half the storeys, rounded down but never none, survive as wreckage: 5 leave 2, and 1 still
    // leaves 1. Counting starts at 1 because wholeParts already draws the ground floor.
    const int left = std::max(1, b.storeys / 2);
    for (int k = 1; k <= left; ++k) {
        // Pieces shrink and lean to alternate sides: 15 degrees, then -21, then 27. The factor 1 -
        // 0.12k stays positive only up to k = 8. Twelve storeys leave 6 pieces and a factor of
        // 0.28, but 18 storeys would make the ninth width negative, so look here before raising
        // kMostStoreys.
        const float s = storeyInset(k) * (1 - 0.12f * static_cast<float>(k)), tilt = (k % 2 ? 1.0f : -1.0f) * (9.0f + 6.0f * k);
        parts.push_back(part(Shape::Box,
                             {0.25f * static_cast<float>(k) * (k % 2 ? 1 : -1), static_cast<float>(k) * h * 0.92f + h / 2, 0},
                             {w * s, h * 0.8f, d * s}, mixed(scaled(b.wall, 0.45f), char1, 0.4f), {0, 10.0f * k, tilt}));
    }
    // Each place lies past half the width or half the depth on at least one axis, so the pieces
    // are centred outside the ground floor's walls whatever the footprint. The loop's 4 is the
    // length of this list.
    const Vec3 rubble[] = {
        {w * 0.7f, 0.25f, d * 0.55f}, {-w * 0.65f, 0.2f, d * 0.4f}, {w * 0.5f, 0.2f, -d * 0.6f}, {-w * 0.3f, 0.3f, d * 0.75f}};
    for (int i = 0; i < 4; ++i)
        parts.push_back(part(Shape::Box, rubble[i], {w * 0.28f, 0.45f, d * 0.22f}, i % 2 ? char1 : scaled(b.trim, 0.4f),
                             {15.0f * i, 30.0f * i, 20.0f - 12.0f * i}));
    return parts;
}

// One recipe for the scene's particles. A looping effect streams 12 a second; the others have no
// steady rate and depend on the burst at time 0, so one with burst 0 would show nothing.
// playOnAwake is left at its default, and callers that want another value set it through the
// returned pointer.
eng::ParticleSystem* effect(Engine& e, const std::string& name, SceneObject* parent, Vec3 at, Color color, bool loop, int burst) {
    SceneObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles({-90, 0, 0});
    auto* p = o->addComponent<eng::ParticleSystem>();
    p->looping = loop;
    p->duration = loop ? 1.0f : 0.8f;
    p->rateOverTime = loop ? 12.0f : 0.0f;
    if (burst > 0) p->bursts.push_back({0, burst});
    p->startLifetime = {0.6f, 1.2f};
    p->startSpeed = {1.5f, 3.5f};
    p->startSize = {0.4f, 0.9f};
    p->startColor = color;
    p->shapeRadius = 0.8f;
    // In world space, particles already in the air stay on their course when the object that sent
    // them out moves.
    p->simulationSpace = eng::SimulationSpace::World;
    // White at both ends leaves the start colour as it is, while alpha runs from 1 to 0, so
    // particles fade instead of popping out.
    p->colorOverLifetime = {true, {1, 1, 1, 1}, {1, 1, 1, 0}};
    return p;
}

// What several build steps need to point at. It owns nothing, and it lives only as long as
// buildHomeBase runs. The base and the managers must be filled in before buildEnvironment, which
// passes them on to each building.
struct Built {
    Base* base = nullptr;
    PlayerBase* pB = nullptr;
    MetaDataSaver* save = nullptr;
    TimeCalculater* tC = nullptr;
    SceneObject* subBaseParent = nullptr;
};

// Builds one building as a tree: modelParent carries the healthy and the damaged view, and beside
// it hang the brick target, the indicator and the effects. Every height comes from buildingTop, so
// a taller look needs no other change. The root is switched off at the end, so the building stays
// hidden until something activates it.
BaseBuilding* buildBuilding(Engine& e, Built& s, const BaseBuildingLook& look, SceneObject* parent, const std::string& name,
                            int baseNo) {
    SceneObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition({look.at.x, 0, look.at.y});
    auto* b = o->addComponent<BaseBuilding>();
    b->clBase = s.base;
    const float top = buildingTop(look);
    b->buildingLocalBottom = 0;
    b->buildingLocalTop = top;
    SceneObject* modelParent = e.createObject("modelParent", o);
    b->modelParent = modelParent;
    SceneObject* healthy = drawn(e, "_viewHealthy", modelParent, model(name + "_healthy", healthyParts(look)),
                                 paint(e, "Building_" + std::to_string(baseNo), {1, 1, 1, 1}, kRevealShader));
    b->_viewHealthy = healthy;
    // The view is stored twice over: the object above, for switching it on and off, and its
    // renderer here.
    b->_buildingParts.push_back(healthy->getComponent<eng::Renderer>());
    SceneObject* damaged = e.createObject("_viewDamaged", modelParent);
    b->_viewDamaged = damaged;
    auto* crumble = damaged->addComponent<BaseBuildingDamaged>();
    // The damaged view is two models with a material each, so that the ground floor can go in the
    // list kept whole and the wreckage in the list that crumbles.
    SceneObject* whole = drawn(e, "Whole", damaged, model(name + "_whole", wholeParts(look)),
                               paint(e, "Crumble_" + std::to_string(baseNo), {1, 1, 1, 1}, kCrumbleShader));
    SceneObject* broken = drawn(e, "Broken", damaged, model(name + "_broken", brokenParts(look)),
                                paint(e, "Crumble_" + std::to_string(baseNo), {1, 1, 1, 1}, kCrumbleShader));
    crumble->_keepWholeParts.push_back(whole->getComponent<eng::Renderer>());
    crumble->_destructableParts.push_back(broken->getComponent<eng::Renderer>());
    // The base of the crumble and its height describe the same span as buildingLocalBottom and
    // buildingLocalTop, from 0 to top.
    crumble->_bottomPos = o;
    crumble->_height = top;
    // Slow at first, then quick: 0.35 of the way after 0.6 of the time, leaving 0.65 for the last
    // 0.4.
    crumble->_crumblingCurve.keys = {{0, 0}, {0.6f, 0.35f}, {1, 1}};
    SceneObject* smokeRoot = e.createObject("DamageSmoke", damaged);
    smokeRoot->addComponent<BaseDamagableDemagedParticles>();
    effect(e, "Smoke", smokeRoot, {0, top * 0.6f, 0}, {0.25f, 0.24f, 0.24f, 0.8f}, true, 0);
    // Also hides the smoke, which hangs below this object. The healthy view stays on, so a
    // building starts out undamaged.
    damaged->setActive(false);
    if (look.plane) {
        b->isPlane = true;
        // Scaffolding that stands until the hangar is finished.
        const float h = top;
        // Two posts stand 0.6 widths to either side, clear of the walls at 0.5, and the beam
        // across them is 1.3 widths long to cover both. It hangs on the building itself, not on
        // modelParent, so hiding the model does not hide it.
        b->jetObj = drawn(e, "jetObj", o,
                          model(name + "_scaffold",
                                {part(Shape::Box, {look.size.x * 0.6f, h / 2, 0}, {0.15f, h, 0.15f}, {0.9f, 0.7f, 0.2f, 1}),
                                 part(Shape::Box, {-look.size.x * 0.6f, h / 2, 0}, {0.15f, h, 0.15f}, {0.9f, 0.7f, 0.2f, 1}),
                                 part(Shape::Box, {0, h, 0}, {look.size.x * 1.3f, 0.15f, 0.15f}, {0.9f, 0.7f, 0.2f, 1})}),
                          paint(e, "Scaffold", {1, 1, 1, 1}));
    }
    // One object at 0.6 of the height serves both as the goal for thrown bricks and as the place
    // bombs hit; moving it moves both.
    SceneObject* target = e.createObject("brickMovePos", o);
    target->transform().setLocalPosition({0, top * 0.6f, 0});
    b->brickMovePos = target;
    b->hitLocation = target;
    // A marker over the building under construction: a cone pointing down at it.
    SceneObject* mark =
        drawn(e, "brickIndicatorPos", o,
              model("indicator", {part(Shape::Cone, {0, 0, 0}, {0.9f, 1.1f, 0.9f}, {1, 0.8f, 0.15f, 1}, {180, 0, 0}),
                                  part(Shape::Cylinder, {0, 0.65f, 0}, {1.0f, 0.15f, 1.0f}, {1, 0.9f, 0.4f, 1})}),
              paint(e, "Indicator", {1, 1, 1, 1}));
    // The cone is 1.1 tall and centred here, so its tip ends 0.85 above the roof. With a top of
    // 3.9 that is a height of 4.75.
    mark->transform().setLocalPosition({0, top + 1.4f, 0});
    b->brickIndicatorPos = mark;
    SceneObject* labelObj = e.createObject("BaseBuildingProgressLabel", mark);
    labelObj->transform().setLocalPosition({0, 1.5f, 0});
    // The half turn matches the one BaseView has, as the camera looks at the base from +z; without
    // it the text would face the other way.
    labelObj->transform().setLocalEulerAngles({0, 180, 0});
    auto* label = labelObj->addComponent<eng::TextLabel>();
    label->size = 1.1f;
    label->color = {1, 1, 1, 1};
    auto* progress = labelObj->addComponent<BaseBuildingProgressLabel>();
    progress->_label = label;
    progress->pB = s.pB;
    // Takes the progress label with it, since the label is a child of the marker.
    mark->setActive(false);
    b->smokeParticle = effect(e, "smokeParticle", o, {0, top * 0.5f, 0}, {0.85f, 0.8f, 0.7f, 0.8f}, false, 8);
    b->SuccessParticle = effect(e, "SuccessParticle", o, {0, top, 0}, {1, 0.85f, 0.3f, 1}, false, 30);
    SceneObject* mended = e.createObject("Repaired", o);
    mended->addComponent<BaseDamagableRepairedParticles>();
    effect(e, "Sparkle", mended, {0, top * 0.5f, 0}, {0.5f, 1, 0.6f, 1}, false, 24);
    o->setActive(false);
    return b;
}

// Builds base number n and adds one entry each to Base's environment, BasesName and BuidingsVar.
// The same index has to mean the same base in all three, so call it once per base, in the
// content's order, with n counting from 0.
void buildEnvironment(Engine& e, Built& s, const BaseLook& look, int n, SceneObject* root) {
    Base& base = *s.base;
    const std::string no = std::to_string(n);
    SceneObject* env = e.createObject("environment_" + no, root);
    // A box 1 thick centred at -0.5 has its surface at y = 0, where buildings and tiles stand. It
    // covers x from -15 to 15 and z from -15 to 11, and registerSubBase draws its island with the
    // same box.
    ModelPart ground = part(Shape::Box, {0, -0.5f, -2}, {30, 1, 26}, look.ground);
    ground.pattern = eng::Pattern::Grass;  // the window paints it as grass, with the buildings' shadows
    drawn(e, "Ground", env, model("ground_" + no, {ground}), paint(e, "Ground_" + no, {1, 1, 1, 1}));
    auto bare = paint(e, "Bare_" + no, look.bare);
    BuildingsVarient v;
    v.name = look.name;
    v.mats = {paint(e, "Grown_" + no, look.grown)};
    for (size_t i = 0; i < look.segments.size(); ++i) {
        const BaseSegmentLook& seg = look.segments[i];
        // The tile model is 1 by 1, and the scale stretches it to the segment's size. The y scale
        // stays 1 so that each tile is 0.06 thick and rises just clear of the ground instead of
        // sharing its surface.
        SceneObject* tile = drawn(e, "Segment_" + std::to_string(i), env,
                                  model("segment", {part(Shape::Box, {0, 0.03f, 0}, {1, 0.06f, 1}, {1, 1, 1, 1})}), bare);
        tile->transform().setLocalPosition({seg.at.x, 0, seg.at.y});
        tile->transform().setLocalScale({seg.size.x, 1, seg.size.y});
        // parts and partNo grow together: entry i of both belongs to segment i.
        v.parts.push_back(tile->getComponent<eng::Renderer>());
        v.partNo.push_back(seg.partNo);
    }
    v.waterFallNo = look.waterFallNo;
    if (look.waterFallNo >= 0) {
        // base() has already checked this number against the segments, so only the -1 for none
        // needs testing here.
        const BaseSegmentLook& seg = look.segments[static_cast<size_t>(look.waterFallNo)];
        SceneObject* falls = drawn(
            e, "waterFalls", env,
            model("waterfall_" + no,
                  {part(Shape::Cylinder, {0, 0.08f, 0}, {seg.size.x * 0.8f, 0.1f, seg.size.y * 0.8f}, look.water),
                   part(Shape::Box, {0, 1.5f, -seg.size.y * 0.4f}, {seg.size.x * 0.3f, 3, 0.3f}, look.water),
                   part(Shape::Box, {0, 3.0f, -seg.size.y * 0.5f}, {seg.size.x * 0.6f, 0.6f, 0.9f}, scaled(look.ground, 0.8f))}),
            paint(e, "Water_" + no, {1, 1, 1, 1}));
        falls->transform().setLocalPosition({seg.at.x, 0, seg.at.y});
        effect(e, "Spray", falls, {0, 0.2f, -seg.size.y * 0.35f}, {0.8f, 0.9f, 1, 0.7f}, true, 0)->playOnAwake = true;
        // The falls start hidden and the spray below them too; v keeps the object so that it can
        // be shown later.
        falls->setActive(false);
        v.waterFalls = falls;
    }
    // Trees along the edge, so a bare base still reads as a place.
    const Vec3 trees[] = {{-13, 0, -12}, {12.5f, 0, -11}, {-13.5f, 0, 6}, {13, 0, 7}, {0, 0, -14}};
    // The places were chosen to lie inside the ground box, x within 15 and z from -15 to 11. If
    // that box changes, these have to move with it.
    for (const Vec3& t : trees)
        drawn(e, "Tree", env,
              model("tree", {part(Shape::Cylinder, {0, 0.6f, 0}, {0.35f, 1.2f, 0.35f}, {0.45f, 0.3f, 0.18f, 1}),
                             part(Shape::Cone, {0, 2.0f, 0}, {1.8f, 2.4f, 1.8f}, scaled(look.grown, 0.75f))}),
              paint(e, "Tree", {1, 1, 1, 1}))
            ->transform()
            .setLocalPosition(t);
    // Hangs from root beside the environment, not inside it, so switching env off does not hide
    // the buildings. Each of them starts inactive on its own account.
    SceneObject* parent = e.createObject("BuildingParent_" + no, root);
    v.BuildingParent = parent;
    for (size_t i = 0; i < look.buildings.size(); ++i)
        v.BaseBuildings.push_back(buildBuilding(e, s, look.buildings[i], parent, "Building_" + no + "_" + std::to_string(i), n));
    env->setActive(false);
    base.environment.push_back(env);
    base.BasesName.push_back(look.name);
    // v is moved away here, so this has to stay the last use of it.
    base.BuidingsVar.push_back(std::move(v));
}

// A base as the row of other bases shows it: its island (child 0) and its buildings (child 1).
void registerSubBase(Engine& e, const BaseLook& look, int n) {
    // buildHomeBase puts the same name together when it instantiates the row; the two spellings
    // must agree.
    const std::string name = "subBase_" + std::to_string(n);
    // look and name are captured by value because the builder runs later than this call, and the
    // content it came from is a local of buildHomeBase.
    e.templates().add(name, [look, name](Engine& en, SceneObject* parent) {
        SceneObject* o = en.createObject(name, parent);
        auto* c = o->addComponent<subBaseController>();
        SceneObject* island =
            drawn(en, "Ground", o, model(name + "_ground", {part(Shape::Box, {0, -0.5f, -2}, {30, 1, 26}, look.grown)}),
                  paint(en, name + "_mat", {1, 1, 1, 1}));
        // The island is entry 0 of meshes, so building i ends up at entry i + 1.
        c->meshes.push_back(island->getComponent<eng::Renderer>());
        SceneObject* row = en.createObject("Buildings", o);
        c->buildingParent = row;
        // These are plain models without BaseBuilding, always drawn in the healthy look, so
        // nothing here can be built up or bombed.
        for (size_t i = 0; i < look.buildings.size(); ++i) {
            const BaseBuildingLook& b = look.buildings[i];
            SceneObject* p =
                drawn(en, "Placeholder_" + std::to_string(i), row, model(name + "_b" + std::to_string(i), healthyParts(b)),
                      paint(en, name + "_mat", {1, 1, 1, 1}));
            p->transform().setLocalPosition({b.at.x, 0, b.at.y});
            c->meshes.push_back(p->getComponent<eng::Renderer>());
        }
        // Only a base with a waterfall gets foam. The disc is 36 by 32 under an island of 30 by
        // 26, so a rim shows all round, and its top at y = -0.5 keeps it below the ground's
        // surface.
        if (look.waterFallNo >= 0) {
            c->FoamObj =
                drawn(en, "Foam", o,
                      model(name + "_foam", {part(Shape::Cylinder, {0, -0.6f, -2}, {36, 0.2f, 32}, {0.95f, 0.97f, 1, 1})}),
                      paint(en, name + "_foam", {1, 1, 1, 1}));
        }
        return o;
    });
}

// Registers a builder for each attacker and bomb under its name in the content, then the explosion
// and the row's bases. Nothing is created yet. It must run before buildHomeBase instantiates the
// subBase templates.
void registerTemplates(Engine& e, const HomeBaseContent& c) {
    for (const AttackerLook& a : c.attackers)
        e.templates().add(a.name, [a](Engine& en, SceneObject* parent) {
            SceneObject* o = en.createObject(a.name, parent);
            auto* attacker = o->addComponent<BaseAttacker>();
            attacker->flightSeconds = a.flightSeconds;
            attacker->dropBombAt = a.dropBombAt;
            attacker->flyFrom = a.from;
            attacker->flyTo = a.to;
            SceneObject* plane =
                drawn(en, "Plane", o,
                      model(a.name + "_model", {part(Shape::Capsule, {0, 0, 0}, {0.9f, 4, 0.9f}, a.body, {90, 0, 0}),
                                                part(Shape::Box, {0, 0, 0.2f}, {5, 0.15f, 1.1f}, a.wing),
                                                part(Shape::Box, {0, 0.5f, -1.6f}, {0.15f, 1, 0.7f}, a.wing),
                                                part(Shape::Box, {0, 0, -1.6f}, {1.8f, 0.12f, 0.6f}, a.wing)}),
                      paint(en, a.name + "_mat", {1, 1, 1, 1}));
            // The plane starts where its flight does, so it does not show at the origin first. It
            // is this child that is given as the flight path; the object o above it carries the
            // attacker component.
            plane->transform().setLocalPosition(a.from);
            attacker->flightPath = plane;
            // A child of the plane, so the place bombs come from travels with it, just under the
            // fuselage.
            SceneObject* hatch = en.createObject("projectileSpawnTransform", plane);
            hatch->transform().setLocalPosition({0, -0.6f, 0});
            attacker->projectileSpawnTransform = hatch;
            return o;
        });
    for (const BombLook& b : c.bombs)
        e.templates().add(b.name, [b](Engine& en, SceneObject* parent) {
            SceneObject* o =
                drawn(en, b.name, parent,
                      model(b.name + "_model",
                            {part(Shape::Capsule, {0, 0, 0}, {b.size, b.size * 2.2f, b.size}, b.color, {90, 0, 0}),
                             part(Shape::Box, {0, 0, -b.size}, {b.size * 1.2f, 0.08f, b.size * 0.4f}, scaled(b.color, 0.6f))}),
                      paint(en, b.name + "_mat", {1, 1, 1, 1}));
            o->setTag("bomb");
            // Only the name is stored, so it does not matter that the explosion is registered
            // after the bombs.
            o->addComponent<BaseProjectile>()->explosionTemplate = kExplosionTemplate;
            return o;
        });
    e.templates().add(kExplosionTemplate, [](Engine& en, SceneObject* parent) {
        SceneObject* o = en.createObject(kExplosionTemplate, parent);
        effect(en, "Fire", o, {0, 0, 0}, {1, 0.55f, 0.15f, 1}, false, 40)->playOnAwake = true;
        return o;
    });
    for (size_t i = 0; i < c.bases.size(); ++i) registerSubBase(e, c.bases[i], static_cast<int>(i));
}

// Anchor and offset read from the bottom left: {0.5, 1} with a y of -150 lies 150 below the top
// middle, and {0.5, 0} with 440 lies 440 above the bottom middle.
SceneObject* widget(Engine& e, const char* name, SceneObject* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::RectTransform>()->place(anchor, at, size);
    return o;
}

eng::Text* words(SceneObject* o, std::string s, float size, Color c = {1, 1, 1, 1}) {
    auto* t = o->addComponent<eng::Text>(std::move(s));
    t->fontSize = size;
    t->color = c;
    return t;
}

// op is the name of the operation to call on target, given as text. The compiler cannot check it,
// so renaming a method such as LoadLevel means changing it here too.
SceneObject* pressable(Engine& e, const char* name, SceneObject* parent, Vec2 anchor, Vec2 at, Vec2 size, std::string word,
                       eng::Component* target, const char* op) {
    SceneObject* o = widget(e, name, parent, anchor, at, size);
    labelButton(o, "button", std::move(word), 56);
    o->addComponent<eng::Button>()->onClick.addOperation(target, op);
    return o;
}

// Lays out the canvas and hands Base and PlayerBase the texts, panels and buttons they work with.
// It needs both in s already, because the buttons store them as targets. Texts created empty show
// nothing until one of those components fills them.
void buildScreen(Engine& e, Built& s) {
    SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    Base& base = *s.base;
    PlayerBase& pB = *s.pB;

    SceneObject* title = widget(e, "BaseTitle", canvas, {0.5f, 1}, {0, -150}, {900, 190});
    title->addComponent<eng::Image>("panel");
    pB.BaseNameText = words(widget(e, "BaseNameText", title, {0.5f, 1}, {0, -60}, {860, 90}), "", 68, {1, 0.85f, 0.3f, 1});
    pB.BaseLevelText = words(widget(e, "BaseLevelText", title, {0.5f, 0}, {0, 45}, {860, 60}), "", 42);

    SceneObject* info = widget(e, "baseInfoText", canvas, {0.5f, 1}, {0, -310}, {800, 90});
    base.baseInfoText = words(info, "", 64);
    info->setActive(false);

    SceneObject* panel = widget(e, "basePanel", canvas, {0.5f, 0}, {0, 440}, {900, 330});
    panel->addComponent<eng::Image>("panel");
    words(widget(e, "ProgressTitle", panel, {0.5f, 1}, {-200, -45}, {400, 60}), "基地进度", 44);
    pB.TotalBrickText = words(widget(e, "TotalBrickText", panel, {0.5f, 1}, {230, -45}, {380, 60}), "", 44, {1, 0.75f, 0.5f, 1});
    SceneObject* back = widget(e, "ProgressBack", panel, {0.5f, 1}, {-60, -115}, {500, 44});
    back->addComponent<eng::Image>("bar_back");
    SceneObject* fill = e.createObject("ProgressFill", back);
    auto* fillRect = fill->addComponent<eng::RectTransform>();
    // Anchored to the left edge over the full height with no size of its own, the fill starts
    // empty. The pivot on the left makes it grow to the right when it is widened.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0, 1};
    fillRect->pivot = {0, 0.5f};
    fillRect->sizeDelta = {0, 0};
    fill->addComponent<eng::Image>("bar_fill");
    auto* bar = panel->addComponent<BaseTotalProgressBar>();
    bar->_targetBase = s.base;
    bar->_progressBarImage = fillRect;
    bar->_progressLabel = words(widget(e, "ProgressLabel", panel, {0.5f, 1}, {300, -115}, {160, 60}), "0%", 48);
    // Held, it throws bricks; let go, it stops.
    SceneObject* brick = widget(e, "BrickButton", panel, {0.5f, 0}, {-110, 85}, {560, 130});
    labelButton(brick, "button", "按住投砖", 56);
    auto* hold = brick->addComponent<eng::PointerEvents>();
    hold->onPointerDown.addOperation(s.pB, "StartShoot");
    // The false is the argument handed to StopShoot on release; StartShoot is called without one.
    hold->onPointerUp.addOperation(s.pB, "StopShoot", false);
    pB.BoostPercentText =
        words(widget(e, "BoostPercentText", panel, {0.5f, 0}, {300, 85}, {240, 60}), "", 44, {0.6f, 1, 0.6f, 1});
    pB.hasBricksObj.push_back(brick);
    // A damaged base is mended before building goes on: with its bricks, or by a video.
    SceneObject* repairs = widget(e, "RepairGroup", panel, {0.5f, 0}, {0, 85}, {860, 130});
    SceneObject* withBricks = widget(e, "repairButton", repairs, {0, 0.5f}, {215, 0}, {420, 130});
    withBricks->addComponent<eng::Image>("button");
    withBricks->addComponent<eng::Button>()->onClick.addOperation(s.pB, "RepairButton", false);
    pB.RepairBrickNoText = words(widget(e, "RepairBrickNoText", withBricks, {0.5f, 0.5f}, {0, 0}, {420, 130}), "修复", 48);
    pB.repairButton = withBricks;
    pressable(e, "RVRepairButton", repairs, {1, 0.5f}, {-215, 0}, {420, 130}, "看视频修复", s.pB, "RVRepairBase");
    // The repair buttons take the same strip as the brick button, both 85 above the panel's
    // bottom, so the two must not show together. This group starts hidden and is listed under
    // noBricksObj, the brick button under hasBricksObj.
    repairs->setActive(false);
    pB.noBricksObj.push_back(repairs);
    base.basePanel = panel;

    base.prevSubBaseArrow = pressable(e, "prevSubBaseArrow", canvas, {0, 0.5f}, {110, 0}, {160, 160}, "<", s.base, "PrevSubBase");
    base.NextSubBaseArrow =
        pressable(e, "NextSubBaseArrow", canvas, {1, 0.5f}, {-110, 0}, {160, 160}, ">", s.base, "NextSubBase");
    pressable(e, "LoadLevelButton", canvas, {0.5f, 0}, {0, 170}, {560, 150}, "返回关卡", s.pB, "LoadLevel");

    SceneObject* loading = hudPanel(e, canvas, "LoadingPanel", false);
    loading->addComponent<eng::Image>("shade");
    words(widget(e, "LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {800, 120}), "加载中…", 64);
    pB.LoadingPanel = loading;

    SceneObject* coins = widget(e, "CoinSpawner", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
    coins->addComponent<CoinSpawner>();
}

// The scene's builder, in an order the later steps rely on: content, templates, managers, Base,
// the links between them, and only then whatever points back at them. c ends with this function,
// so all that must last is copied into components or template builders.
void buildHomeBase(Engine& e) {
    buildPersistentManagers(e);
    eng::Content& content = *e.content();
    const HomeBaseContent c = HomeBaseContent::load(content);
    registerTemplates(e, c);

    auto& render = e.module<eng::RenderSettings>();
    render.setSkybox(paint(e, "BaseSky", {0.52f, 0.76f, 0.97f, 1}, "Skybox"));
    render.setFog({true, {0.75f, 0.86f, 0.97f, 1}, 45, 140});
    SceneObject* sun = e.createObject("DirectionLight");
    sun->addComponent<eng::Light>();
    sun->transform().setEulerAngles({50, 160, 0});

    Built s;
    SceneObject* managers = e.createObject("Managers");
    s.save = e.createObject("MetaDataSaver", managers)->addComponent<MetaDataSaver>();
    s.pB = e.createObject("PlayerBase", managers)->addComponent<PlayerBase>();
    s.tC = e.createObject("TimeCalculater", managers)->addComponent<TimeCalculater>();
    SceneObject* root = e.createObject("Base");
    s.base = root->addComponent<Base>();
    Base& base = *s.base;
    // The attacker and bomb names passed in are the very names their templates were registered
    // under, so the config and the templates work from one list.
    base._config = BaseConfig::load(content, c.attackerNames(), c.bombNames());
    base.metaData = MetaConfig::load(content);
    base.metaSave = s.save;
    base.pB = s.pB;
    base.tC = s.tC;
    base.shieldNoPref = c.shieldNoPref;
    base.LockedMat = paint(e, "LockedMat", c.locked);
    base.cI = e.createObject("cI")->addComponent<eng::ImpulseSource>();
    // Base and PlayerBase point at each other, so both have to exist before either can be linked.
    s.pB->cLBase = s.base;
    s.pB->revengeData = s.save;
    s.pB->prevBaseHealthpref = c.prevBaseHealthpref;
    s.pB->brickValPref = c.brickValPref;
    s.pB->LevelPattern = c.LevelPattern;
    s.pB->trajectoryHeight = c.trajectoryHeight;
    s.pB->trajectoryWidth = c.trajectoryWidth;
    SceneObject* launch = e.createObject("Startpoint");
    launch->transform().setPosition(c.launchAt);
    s.pB->Startpoint = launch;
    // A second of throws at one a physics step.
    SceneObject* pool = e.createObject("BrickPool");
    // One model and one material serve all 50 bricks; only the object and its partrocket are made
    // anew each time.
    const auto brickModel = model("brick", {part(Shape::Box, {0, 0, 0}, {0.6f, 0.3f, 0.35f}, {0.8f, 0.38f, 0.25f, 1}),
                                            part(Shape::Box, {0, 0.16f, 0}, {0.62f, 0.03f, 0.37f}, {0.92f, 0.85f, 0.75f, 1})});
    const auto brickMat = paint(e, "Brick", {1, 1, 1, 1});
    for (int i = 0; i < 50; ++i) {
        SceneObject* b = drawn(e, "brick", pool, brickModel, brickMat);
        auto* flight = b->addComponent<partrocket>();
        flight->isPlayerBase = true;
        flight->pBase = s.pB;
        flight->moveSpeed = 26;
        // Sets the two ends of a brick's size, 0.4 and 1 of the model.
        flight->startScale = eng::Vec3(0.4f);
        flight->FinalScale = eng::Vec3(1);
        // Pooled bricks wait inactive, and pR holds all of them in the order they were made.
        b->setActive(false);
        s.pB->pR.push_back(flight);
    }
    s.tC->cLBase = s.base;
    s.tC->pB = s.pB;

    for (size_t i = 0; i < c.bases.size(); ++i) buildEnvironment(e, s, c.bases[i], static_cast<int>(i), root);

    SceneObject* shields = e.createObject("Shields", root);
    for (size_t i = 0; i < c.shields.size(); ++i) {
        const ShieldLook& look = c.shields[i];
        // The sphere is stretched to the content's size and centred on x = 0, z = -2, the middle
        // of the ground box.
        SceneObject* o = modelled(e, "Shield_" + std::to_string(i), shields, "Sphere");
        o->transform().setLocalPosition({0, 0, -2});
        o->transform().setLocalScale(look.size);
        auto* r = o->getComponent<eng::Renderer>();
        r->setSharedMaterial(paint(e, "Shield_" + std::to_string(i), look.color, kShieldShader));
        auto* shield = o->addComponent<BaseShield>();
        shield->_rendererCached = r;
        shield->isPlayerBase = true;
        shield->clBase = s.base;
        // Hangs beside the shield, not below it, because the shield's scale would stretch the
        // offset. For a size of 30, 14, 22 it lies at y = 4.9 and z = 7.24, on the camera's side.
        // Both hitLocation and bombPos use it.
        SceneObject* hit = e.createObject("bombPos", shields);
        hit->transform().setLocalPosition({0, look.size.y * 0.35f, -2 + look.size.z * 0.42f});
        shield->hitLocation = hit;
        shield->bombPos = hit;
        base._shields.push_back(shield);
    }
    SceneObject* points = e.createObject("EmptyAttackPoints", root);
    for (size_t i = 0; i < c.emptyAttackPoints.size(); ++i) {
        SceneObject* p = e.createObject("EmptyPoint_" + std::to_string(i), points);
        p->transform().setLocalPosition(c.emptyAttackPoints[i]);
        // Bare points with nothing to draw, given a BaseDamagable so that they can be handled like
        // any other target.
        base._emptyAttackPoints.push_back(p->addComponent<BaseDamagable>());
    }
    base.UnlockedParticle = effect(e, "UnlockedParticle", root, {0, 0, 0}, {1, 0.95f, 0.5f, 1}, false, 60);

    s.subBaseParent = e.createObject("subBaseParent");
    base.subBaseParent = s.subBaseParent;
    for (size_t i = 0; i < c.bases.size(); ++i) {
        const std::string name = "subBase_" + std::to_string(i);
        // subBaseTemplates and subBases are filled in step, so index i names the template that
        // entry i was made from. The instances start hidden.
        base.subBaseTemplates.push_back(name);
        SceneObject* model = e.templates().instantiate(e, name, s.subBaseParent);
        model->setActive(false);
        base.subBases.push_back(model->getComponent<subBaseController>());
    }

    // The view is a child of this rig, so moving the rig that Base holds carries the view along.
    // The Main Camera is an object of its own with the CameraBrain.
    SceneObject* rig = e.createObject("Camera");
    base.Camera = rig;
    SceneObject* view = e.createObject("BaseView", rig);
    // From 19 up and 25 out, tilted down 34 degrees, the line of sight meets the ground about 28
    // away, near z = -3 and so close to the middle of the base. Change height and tilt together to
    // keep it there.
    view->transform().setLocalPosition({0, 19, 25});
    view->transform().setLocalEulerAngles({34, 180, 0});
    view->addComponent<eng::VirtualCamera>()->fieldOfView = 60;
    SceneObject* camera = e.createObject("Main Camera");
    camera->setTag(eng::Camera::kMainTag);
    camera->addComponent<eng::Camera>();
    camera->addComponent<eng::CameraBrain>();

    buildScreen(e, s);

    // Has to come last, since a reference set after the check would be reported as missing. The
    // lines it returns are not used here; the log is what counts. For lists such as pR and
    // LevelPattern, set means not empty.
    Wiring wiring;
    SKYSWARM_REQUIRE(wiring, Base, pB);
    SKYSWARM_REQUIRE(wiring, Base, tC);
    SKYSWARM_REQUIRE(wiring, Base, metaSave);
    SKYSWARM_REQUIRE(wiring, Base, cI);
    SKYSWARM_REQUIRE(wiring, Base, Camera);
    SKYSWARM_REQUIRE(wiring, Base, basePanel);
    SKYSWARM_REQUIRE(wiring, Base, baseInfoText);
    SKYSWARM_REQUIRE(wiring, BaseBuilding, _viewHealthy);
    SKYSWARM_REQUIRE(wiring, BaseBuilding, _viewDamaged);
    SKYSWARM_REQUIRE(wiring, BaseBuilding, brickIndicatorPos);
    SKYSWARM_REQUIRE(wiring, BaseBuilding, brickMovePos);
    SKYSWARM_REQUIRE(wiring, BaseBuilding, modelParent);
    SKYSWARM_REQUIRE(wiring, BaseShield, _rendererCached);
    SKYSWARM_REQUIRE(wiring, PlayerBase, cLBase);
    SKYSWARM_REQUIRE(wiring, PlayerBase, BaseNameText);
    SKYSWARM_REQUIRE(wiring, PlayerBase, Startpoint);
    SKYSWARM_REQUIRE(wiring, PlayerBase, pR);
    SKYSWARM_REQUIRE(wiring, PlayerBase, LevelPattern);
    SKYSWARM_REQUIRE(wiring, TimeCalculater, cLBase);
    wiring.check(e);
}

}  // namespace homebase

// Only hands the builder over under the scene's index; nothing is loaded or created by this call.
void registerHomeBase(eng::Engine& engine) { engine.scenes().add(SceneIndex::kHomeBase, homebase::buildHomeBase); }

// Makes the same three loads as buildHomeBase and drops the results, so a bad value is found
// without building the scene. A file added to the builder has to be added here as well.
void checkHomeBaseContent(eng::Content& content) {
    const HomeBaseContent c = HomeBaseContent::load(content);
    BaseConfig::load(content, c.attackerNames(), c.bombNames());
    MetaConfig::load(content);
}

}  // namespace scenes
