/*
 * Builds a scene that puts the engine's rendering, interface, sound and input to work in a real
 * window. buildWorld makes the sky, ground, shapes, particles, trail and camera, and passes the
 * row of shapes on to buildCanvas, which gives it to a WindowTestPanel. From then on the panel
 * moves the row with the finger and answers the button and the slider, while WindowTestSpinner
 * components animate the shapes on their own. Everything is set in code, with no layout file
 * behind it.
 */
#include "scenes/WindowTestScene.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"

namespace scenes {

namespace {

using eng::Color;
using eng::Engine;
using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// Turns its object, and moves it along a circle when given a radius.
class WindowTestSpinner : public eng::Component {
    ENG_COMPONENT(WindowTestSpinner)
public:
    Vec3 degreesPerSecond{0, 45, 0};
    float orbitRadius = 0;
    Vec3 orbitCentre{0, 0, 0};

protected:
    void update() override {
        // Both motions are worked out from the total time instead of being added up per frame, so
        // they do not drift with the frame rate. At 45 degrees per second the object stands at 90
        // after two seconds, and a rotation set from elsewhere is overwritten on the next update.
        const double t = engine().time().time;
        transform().setLocalEulerAngles(degreesPerSecond * static_cast<float>(t));
        // With the default radius of 0 the position is left alone, so the shapes in the row keep
        // their places and only turn.
        if (orbitRadius > 0) {
            // 1.5 radians per second, which makes a full circle in about 4.2 seconds. The circle
            // lies flat, at the height of orbitCentre.
            const float a = static_cast<float>(t * 1.5);
            transform().setLocalPosition(orbitCentre + Vec3(std::cos(a), 0, std::sin(a)) * orbitRadius);
        }
    }
};

// The finger moves the shapes sideways; the button counts and plays a sound; the slider is the volume.
class WindowTestPanel : public eng::Component {
    ENG_COMPONENT(WindowTestPanel)
public:
    // The button and the slider call these two by name, so the strings in buildCanvas must match.
    WindowTestPanel() {
        ENG_OP(operations(), Press);
        ENG_OP(operations(), SetVolume);
    }
    // The references are set by buildCanvas and tested before each use, so a panel without one of
    // them skips that part and still counts its presses.
    eng::Ref<SceneObject> shapes;
    eng::Ref<eng::Text> counter;
    eng::Ref<eng::Text> volume;
    eng::Ref<eng::AudioSource> sound;
    int presses = 0;

    void Press() {
        ++presses;
        if (eng::Text* t = counter.get()) t->setText("点击次数：" + std::to_string(presses));
        if (eng::AudioSource* s = sound.get()) s->playOneShot(s->clip());
    }
    void SetVolume(float v) {
        eng::AudioListener::setVolume(engine(), v);
        // Rounded rather than cut off: a slider value of 0.756 shows 76%, not 75%.
        if (eng::Text* t = volume.get()) t->setText("音量 " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
    }
    bool writeState(eng::Json& out) const override {
        ENG_STATE(out, presses);
        return true;
    }

protected:
    void update() override {
        const eng::Input& input = engine().module<eng::Input>();
        SceneObject* row = shapes.get();
        // The order of the tests matters: the first touch may be read only once touchCount has
        // shown that there is one.
        if (!row || input.touchCount() == 0 || input.touch(0).phase != eng::TouchPhase::Moved) return;
        Vec3 p = row->transform().localPosition();
        // Each unit of finger movement shifts the row by 0.02, so a drag of 100 moves it by 2. The
        // clamp keeps it within reach of the camera: from x 5 the same drag ends at 6, not 7.
        p.x = std::clamp(p.x + input.touch(0).deltaPosition.x * 0.02f, -6.0f, 6.0f);
        row->transform().setLocalPosition(p);
    }
};

std::shared_ptr<eng::Material> paint(Engine& e, const std::string& name, Color c) {
    auto m = eng::Material::create(e, name);
    m->setColor(c);
    return m;
}

// Position and scale are local, so they count from the parent where one is given and from the
// world's origin where it is nullptr.
SceneObject* shape(Engine& e, const char* name, SceneObject* parent, const char* model, Vec3 at, Vec3 scale, Color c) {
    SceneObject* o = e.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(scale);
    auto* r = o->addComponent<eng::Renderer>();
    r->setModel(model);
    r->setSharedMaterial(paint(e, std::string(name) + "Paint", c));
    return o;
}

// The anchor is a fraction of the parent, with y running upwards: {0.5, 1} is the middle of the
// top edge, so an offset of -120 lies below it, and {0.5, 0} is the middle of the bottom edge, so
// 330 lies above it.
SceneObject* widget(Engine& e, const char* name, SceneObject* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::RectTransform>()->place(anchor, at, size);
    return o;
}

eng::Text* text(SceneObject* o, std::string s, float size, Color c = {1, 1, 1, 1}) {
    auto* t = o->addComponent<eng::Text>(std::move(s));
    t->fontSize = size;
    t->color = c;
    return t;
}

// shapesRow is an output. It is set partway through, used by the camera at the end and needed by
// buildCanvas, so this has to run first.
void buildWorld(Engine& e, SceneObject*& shapesRow) {
    auto& render = e.module<eng::RenderSettings>();
    render.setSkybox(paint(e, "TestSky", {0.45f, 0.7f, 0.96f, 1}));
    render.setFog({true, {0.72f, 0.84f, 0.97f, 1}, 30, 160});

    SceneObject* sun = e.createObject("Sun");
    sun->addComponent<eng::Light>();
    sun->transform().setEulerAngles({50, -30, 0});

    shape(e, "Ground", nullptr, "Cube", {0, -0.5f, 80}, {60, 1, 240}, {0.36f, 0.62f, 0.34f, 1});
    // Raised slightly above the ground: the ground's top is at -0.5 + 0.5 = 0 and the road's at
    // 0.05. With equal heights the two surfaces would flicker through each other.
    shape(e, "Road", nullptr, "Cube", {0, -0.45f, 80}, {10, 1, 240}, {0.3f, 0.3f, 0.34f, 1});
    for (int i = 0; i < 12; ++i) {
        // The pairs stand from z 14 to 168 on a ground that reaches z 200. Seen from the camera at
        // z -9, the farthest ones lie beyond the fog's end at 160, so the whole fade is on view.
        const float z = 14.0f + i * 14.0f;
        const Color c = i % 2 ? Color{0.95f, 0.45f, 0.3f, 1} : Color{0.95f, 0.8f, 0.3f, 1};
        shape(e, "PillarL", nullptr, "Cube", {-7, 2.5f, z}, {1.5f, 5, 1.5f}, c);
        shape(e, "PillarR", nullptr, "Cube", {7, 2.5f, z}, {1.5f, 5, 1.5f}, c);
    }

    shapesRow = e.createObject("Shapes");
    shapesRow->transform().setLocalPosition({0, 1.2f, 8});
    const struct {
        const char* name;
        const char* model;
        Color color;
    } kinds[] = {
        {"TestCube", "Cube", {0.9f, 0.25f, 0.25f, 1}},         {"TestSphere", "Sphere", {0.25f, 0.55f, 0.95f, 1}},
        {"TestCylinder", "Cylinder", {0.3f, 0.85f, 0.45f, 1}}, {"TestCapsule", "Capsule", {0.95f, 0.6f, 0.15f, 1}},
        {"TestCone", "Cone", {0.7f, 0.35f, 0.9f, 1}},          {"TestArrow", "Arrow", {0.95f, 0.95f, 0.95f, 1}},
    };
    // The bound has to match the entries in kinds. The places run from -4.25 to -4.25 + 1.7 * 5 =
    // 4.25, so the row is centred on its parent. Speeds rise from 40 to 90 degrees per second, and
    // the odd ones also turn about z.
    for (int i = 0; i < 6; ++i) {
        SceneObject* o =
            shape(e, kinds[i].name, shapesRow, kinds[i].model, {-4.25f + 1.7f * i, 0, 0}, {0.9f, 0.9f, 0.9f}, kinds[i].color);
        o->addComponent<WindowTestSpinner>()->degreesPerSecond = {0, 40.0f + 10 * i, i % 2 ? 20.0f : 0};
    }

    // A child of the row, so dragging the shapes carries the label along.
    SceneObject* label = e.createObject("TestLabel", shapesRow);
    label->transform().setLocalPosition({0, 2.2f, 0});
    auto* l = label->addComponent<eng::TextLabel>();
    l->setText("导弹 ×12");
    l->size = 0.9f;
    l->color = {1, 0.95f, 0.3f, 1};

    SceneObject* fountain = e.createObject("TestParticles");
    fountain->transform().setPosition({0, 0, 24});
    fountain->transform().setEulerAngles({-90, 0, 0});  // forward points up
    auto* p = fountain->addComponent<eng::ParticleSystem>();
    p->playOnAwake = true;
    // With 60 particles a second living 1.5 seconds on average, about 90 are alive at once.
    p->rateOverTime = 60;
    p->startLifetime = {1.2f, 1.8f};
    p->startSpeed = {6, 9};
    p->startSize = {0.4f, 0.7f};
    p->startColor = {1, 0.7f, 0.2f, 1};
    p->gravityModifier = 0.6f;
    p->shapeAngle = 18;
    p->shapeRadius = 0.3f;
    p->simulationSpace = eng::SimulationSpace::World;
    p->colorOverLifetime = {true, {1, 1, 1, 1}, {1, 0.2f, 0.1f, 0}};
    p->sizeOverLifetime = {true, 1, 0.2f};

    SceneObject* comet = shape(e, "TestComet", nullptr, "Sphere", {0, 3, 20}, {0.6f, 0.6f, 0.6f}, {1, 1, 1, 1});
    // The spinner sets the comet's position from its first update on, so to move the comet change
    // orbitCentre, not only the place given to shape.
    auto* orbit = comet->addComponent<WindowTestSpinner>();
    orbit->orbitRadius = 5;
    orbit->orbitCentre = {0, 3, 20};
    auto* trail = comet->addComponent<eng::TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 0.5f;
    trail->startColor = {0.4f, 0.9f, 1, 1};
    // The same colour as at the start but with alpha 0, so the trail fades out without changing
    // hue.
    trail->endColor = {0.4f, 0.9f, 1, 0};

    SceneObject* behind = e.createObject("TestBehind");
    // Behind the camera, which stands at z -9 and looks towards the row at z 8, so the indicator
    // has an object outside the view to point at.
    behind->transform().setPosition({12, 2, -20});
    behind->addComponent<eng::OffScreenIndicator>();

    SceneObject* camera = e.createObject("Main Camera");
    camera->setTag(eng::Camera::kMainTag);
    camera->addComponent<eng::Camera>();
    camera->addComponent<eng::CameraBrain>();
    SceneObject* view = e.createObject("TestView");
    view->transform().setPosition({0, 8, -9});
    auto* v = view->addComponent<eng::VirtualCamera>();
    // Only an aim is set, with nothing to follow, so the camera keeps its place and turns after
    // the row as it is dragged.
    v->lookAt = shapesRow;
    v->fieldOfView = 60;
}

void buildCanvas(Engine& e, SceneObject* shapesRow) {
    SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    auto* panel = canvas->addComponent<WindowTestPanel>();
    panel->shapes = shapesRow;
    SceneObject* sound = e.createObject("TestSound", canvas);
    auto* source = sound->addComponent<eng::AudioSource>();
    source->setClip("Sound/collect");
    panel->sound = source;

    SceneObject* title = widget(e, "TestTitle", canvas, {0.5f, 1}, {0, -120}, {1000, 120});
    title->addComponent<eng::Image>("panel");
    text(title, "窗口测试 · Skyswarm", 64);

    SceneObject* box = widget(e, "TestPanel", canvas, {0.5f, 0}, {0, 330}, {960, 520});
    box->addComponent<eng::Image>("panel");
    text(widget(e, "TestHint", box, {0.5f, 1}, {0, -60}, {900, 80}), "拖动移动图形，点击按钮", 46);
    // The starting texts here and for the volume repeat the wording that Press and SetVolume
    // write, so change them together.
    panel->counter =
        text(widget(e, "TestCounter", box, {0.5f, 1}, {0, -140}, {900, 70}), "点击次数：0", 40, {1, 0.85f, 0.35f, 1});
    panel->volume = text(widget(e, "TestVolume", box, {0, 0.5f}, {170, 10}, {280, 70}), "音量 100%", 38);

    SceneObject* track = widget(e, "TestSlider", box, {0.5f, 0.5f}, {120, 10}, {560, 36});
    track->addComponent<eng::Image>("bar_back");
    auto* slider = track->addComponent<eng::Slider>();
    // The fill and the handle are children of the track, and the slider receives their rects to
    // move them within it.
    SceneObject* fill = e.createObject("Fill", track);
    fill->addComponent<eng::RectTransform>()->stretch();
    fill->addComponent<eng::Image>("bar_fill");
    slider->fillRect = fill->getComponent<eng::RectTransform>();
    SceneObject* handle = e.createObject("Handle", track);
    auto* handleRect = handle->addComponent<eng::RectTransform>();
    handleRect->sizeDelta = {64, 64};
    handle->addComponent<eng::Image>("handle");
    slider->handleRect = handleRect;
    // Set before the operation is added, so this first value does not reach SetVolume; the volume
    // text is already written as 100% to agree with it.
    slider->setValue(1);
    slider->onValueChanged.addOperation(panel, "SetVolume");

    SceneObject* button = widget(e, "TestButton", box, {0.5f, 0}, {0, 110}, {420, 130});
    button->addComponent<eng::Image>("button");
    button->addComponent<eng::Button>()->onClick.addOperation(panel, "Press");
    text(widget(e, "TestButtonText", button, {0.5f, 0.5f}, {0, 0}, {420, 130}), "开始", 60);
}

}  // namespace

void registerWindowTest(eng::Engine& engine) {
    engine.scenes().add(SceneIndex::kWindowTest, [](Engine& e) {
        SceneObject* shapesRow = nullptr;
        buildWorld(e, shapesRow);
        buildCanvas(e, shapesRow);
    });
}

}  // namespace scenes
