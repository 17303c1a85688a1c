/*
 * Checks the path from virtual cameras to the picture: the brain picks a live virtual camera,
 * blends from the one before, and writes the resulting pose and lens to the real Camera on the
 * same object. The fixture builds that main camera. Tests activate, move or destroy virtual
 * cameras between frames, and the effect shows in the camera's transform after the next step.
 * Switches are also read from the recorder's "camera.live" events. Further tests cover following,
 * extensions, impulses and the conversions between screen and world. Sixty frames are one second,
 * and a blend's first frame still shows the old view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

using namespace eng;

namespace {

// Pins x after the body stage, as the game's axis locks do.
class PinX : public CameraExtension {
    // Overwrites x once the follow position is known and before the aim is worked out, so the
    // camera turns toward its target from the pinned place. The recorded stages show when it was
    // called.
    ENG_COMPONENT(PinX)
public:
    float x = 10;
    std::vector<CameraStage> stages;
    void afterStage(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        stages.push_back(stage);
        if (stage == CameraStage::Body) state.position.x = x;
    }
};

// The real camera carries both the Camera and the brain. A test that makes no virtual camera
// leaves it where it is put.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        engine.module<Recorder>();
        SceneObject* main = engine.createObject("Main Camera");
        main->setTag(Camera::kMainTag);
        camera = main->addComponent<Camera>();
        brain = main->addComponent<CameraBrain>();
    }
    // The component is added to an active object, which is switched off afterwards if asked. Among
    // equal priorities the later activation wins, so the order of these calls can decide which
    // camera is live.
    VirtualCamera* virtualCamera(const std::string& name, Vec3 position, bool active = true) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(position);
        auto* v = o->addComponent<VirtualCamera>();
        o->setActive(active);
        return v;
    }
    Vec3 cameraPosition() const { return camera->transform().position(); }
    std::vector<std::string> liveChanges() {
        std::vector<std::string> out;
        for (const auto& e : engine.module<Recorder>().ofKind("camera.live")) out.push_back(e.object);
        return out;
    }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, LiveCameraIsTheLatestActivatedAmongTheHighestPriority) {
    // A blend time of 0 makes each switch show in the frame that notices it.
    brain->defaultBlendTime = 0;
    auto* menu = virtualCamera("menu", {0, 0, 0});
    auto* plane = virtualCamera("plane", {0, 5, 0}, false);
    auto* boss = virtualCamera("boss", {0, 9, 0}, false);
    engine.step();
    EXPECT_EQ(brain->liveCamera(), menu);
    EXPECT_TRUE(menu->isLive());

    // the game's switch: deactivate one, activate the next
    menu->object().setActive(false);
    plane->object().setActive(true);
    engine.step();
    EXPECT_EQ(brain->liveCamera(), plane);
    EXPECT_FALSE(menu->isLive());
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {0, 5, 0}));

    menu->object().setActive(true);  // both active: the later activation wins
    engine.step();
    EXPECT_EQ(brain->liveCamera(), menu);

    boss->priority = 20;
    boss->object().setActive(true);
    engine.step();
    menu->object().setActive(false);
    menu->object().setActive(true);  // re-activated, but of lower priority
    engine.step();
    EXPECT_EQ(brain->liveCamera(), boss);

    boss->object().setActive(false);
    // Menu and plane are both active at equal priority. Menu was activated later, during the
    // boss's turn, so it is the one that returns.
    engine.step();
    EXPECT_EQ(brain->liveCamera(), menu);
    // One entry per real change: menu's re-activation under the boss adds none.
    EXPECT_EQ(liveChanges(), (std::vector<std::string>{"menu", "plane", "menu", "boss", "menu"}));

    engine.destroy(menu->object());
    engine.destroy(plane->object());
    engine.step();
    engine.step();
    EXPECT_EQ(brain->liveCamera(), nullptr);
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {0, 0, 0}));  // keeps its last pose
}

TEST_F(CameraRigTest, BrainBlendsOverTheDefaultBlendTimeSetBeforeTheSwitch) {
    struct Case {
        float seconds;
        int frames;
    };
    // The frame count is the time times 60, so 0.3 s gives 18.
    for (const Case c : {Case{0.3f, 18}, Case{1.0f, 60}, Case{1.5f, 90}}) {
        SCOPED_TRACE(c.seconds);
        // Lets camera "a" take over without a blend, so the blend under test starts from a settled
        // view.
        brain->defaultBlendTime = 0;
        auto* a = virtualCamera("a", {0, 0, 0});
        auto* b = virtualCamera("b", {10, 0, 0}, false);
        engine.step();
        ASSERT_EQ(brain->liveCamera(), a);

        brain->defaultBlendTime = c.seconds;
        a->object().setActive(false);
        b->object().setActive(true);
        engine.step();  // the switch frame still shows the old camera
        EXPECT_TRUE(brain->isBlending());
        EXPECT_NEAR(cameraPosition().x, 0, 1e-4);
        engine.run(c.frames / 2);
        EXPECT_NEAR(cameraPosition().x, 5, 1e-3);  // ease in-out passes the middle at half time
        // For 18 frames this makes 9 + 8 = 17, one short of the end. The blend is still running
        // and nearly there, and the next step completes it.
        engine.run(c.frames / 2 - 1);
        EXPECT_TRUE(brain->isBlending());
        EXPECT_LT(cameraPosition().x, 10);
        EXPECT_GT(cameraPosition().x, 9.9);
        engine.step();
        EXPECT_FALSE(brain->isBlending());
        EXPECT_NEAR(cameraPosition().x, 10, 1e-5);

        const auto live = engine.module<Recorder>().ofKind("camera.live").back();
        EXPECT_EQ(live.object, "b");
        EXPECT_EQ(live.args["from"], "a");
        EXPECT_NEAR(live.args["blend"].get<double>(), c.seconds, 1e-6);
        // Removes both cameras and steps, so the next round starts with no virtual camera.
        engine.destroy(a->object());
        engine.destroy(b->object());
        engine.step();
    }
}

TEST_F(CameraRigTest, SwitchingMidBlendStartsFromWhatIsOnScreen) {
    auto* a = virtualCamera("a", {0, 0, 0});
    auto* b = virtualCamera("b", {10, 0, 0}, false);
    engine.step();
    brain->defaultBlendTime = 1;
    brain->defaultBlendStyle = BlendStyle::Linear;
    a->object().setActive(false);
    b->object().setActive(true);
    // The switch frame plus 30 frames of a one-second linear blend, hence half of the 10 units.
    engine.run(31);
    const float midway = cameraPosition().x;
    EXPECT_NEAR(midway, 5, 1e-3);

    b->object().setActive(false);
    a->object().setActive(true);
    engine.step();
    // The new blend starts from the mixed view. Starting from b's own position would make the
    // picture jump from 5 to 10.
    EXPECT_NEAR(cameraPosition().x, midway, 1e-4);  // no jump
    engine.run(30);
    // Halfway from 5 back to 0, so 2.5.
    EXPECT_NEAR(cameraPosition().x, midway / 2, 1e-3);
    engine.run(30);
    EXPECT_NEAR(cameraPosition().x, 0, 1e-5);
}

// In slow motion at 0.2 a blend of 1 s takes 5 s of real time, unless the brain ignores the time
// scale; a Cut shows the new camera on the frame of the change, whatever the blend time.
TEST_F(CameraRigTest, BlendsFollowTheTimeScaleUnlessTheyIgnoreItAndACutIsImmediate) {
    // With the time scale at 0.2, 30 frames are 0.5 s of real time and move the view 5 units, but
    // just 0.1 s of game time, which moves it 1. A cut arrives at once and is recorded with a
    // blend of 0.
    struct Case {
        BlendStyle style;
        bool ignoreTimeScale;
        float atSwitch, halfASecondLater;
        double recordedBlend;
    };
    // 30 frames: 0.5 s of real time, 0.1 s of game time; linear over 10 units.
    for (const Case c : {Case{BlendStyle::Linear, true, 0, 5, 1}, Case{BlendStyle::Linear, false, 0, 1, 1},
                         Case{BlendStyle::Cut, false, 10, 10, 0}}) {
        SCOPED_TRACE(c.style == BlendStyle::Cut ? "cut" : c.ignoreTimeScale ? "real time" : "scaled time");
        brain->defaultBlendTime = 0;
        auto* a = virtualCamera("a", {0, 0, 0});
        auto* b = virtualCamera("b", {10, 0, 0}, false);
        engine.step();
        brain->defaultBlendTime = 1;
        brain->defaultBlendStyle = c.style;
        brain->ignoreTimeScale = c.ignoreTimeScale;
        engine.setTimeScale(0.2);
        a->object().setActive(false);
        b->object().setActive(true);
        engine.step();
        EXPECT_NEAR(cameraPosition().x, c.atSwitch, 1e-4);
        EXPECT_EQ(brain->isBlending(), c.style != BlendStyle::Cut);
        engine.run(30);
        EXPECT_NEAR(cameraPosition().x, c.halfASecondLater, 1e-3);
        EXPECT_NEAR(engine.module<Recorder>().ofKind("camera.live").back().args["blend"].get<double>(), c.recordedBlend, 1e-6);
        // Back to normal speed before the cameras are removed, as the next round sets its own
        // scale.
        engine.setTimeScale(1);
        engine.destroy(a->object());
        engine.destroy(b->object());
        engine.step();
    }
}

TEST_F(CameraRigTest, BlendFollowsAMovingOldCamera) {
    SceneObject* swarm = engine.createObject("swarm");
    auto* chase = virtualCamera("chase", {0, 0, 0});
    chase->follow = swarm;
    chase->followOffset = {0, 4, -6};
    auto* drop = virtualCamera("drop", {0, 20, 0}, false);
    drop->follow = swarm;
    drop->followOffset = {0, 20, 0};
    engine.step();
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {0, 4, -6}));

    brain->defaultBlendTime = 1;
    brain->defaultBlendStyle = BlendStyle::Linear;
    chase->object().setActive(false);
    drop->object().setActive(true);
    engine.step();
    for (int i = 0; i < 30; ++i) {
        // Moves the followed object 15 units in all. Chase would then stand at (0, 4, 9) and drop
        // at (0, 20, 15), and the middle is (0, 12, 12). If the deactivated camera froze at z =
        // -6, the middle would be z = 4.5.
        swarm->transform().translate({0, 0, 0.5f});
        engine.step();
    }
    // half way between both cameras, each of them 15 units down the track
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {0, 12, 15 - 3}, 1e-3f));
}

TEST_F(CameraRigTest, FollowDampingClosesMostOfTheGapInItsTime) {
    SceneObject* target = engine.createObject("target");
    auto* cam = virtualCamera("cam", {0, 0, 0});
    cam->follow = target;
    cam->followDamping = 1;
    // This first step settles the camera on its target, so the damping below starts from a gap of
    // exactly 100.
    engine.step();
    target->transform().setPosition({100, 0, 0});
    engine.run(60);
    // The damping time is how long it takes to close 99 percent of the gap, so after one second 1
    // of 100 units is left.
    EXPECT_NEAR(cameraPosition().x, 99, 1e-2);
}

TEST_F(CameraRigTest, ExtensionOverwritesThePositionAfterTheBodyAndBeforeTheAim) {
    SceneObject* target = engine.createObject("target");
    target->transform().setPosition({3, 4, 5});
    auto* cam = virtualCamera("cam", {0, 0, 0});
    cam->follow = target;
    cam->followOffset = {0, 2, -6};
    cam->lookAt = target;
    auto* pin = cam->object().addComponent<PinX>();
    engine.step();

    // Target plus offset is (3, 6, -1), and the extension then replaces x by 10.
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {10, 6, -1}));
    // The direction is measured from the pinned position. An aim worked out before the pin would
    // point elsewhere.
    const Vec3 toTarget = glm::normalize(Vec3{3, 4, 5} - cameraPosition());
    EXPECT_TRUE(math::nearlyEqual(camera->transform().forward(), toTarget));
    EXPECT_EQ(pin->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim}));

    pin->setEnabled(false);
    // A disabled extension is skipped, and x returns to the followed 3.
    engine.step();
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {3, 6, -1}));
}

TEST_F(CameraRigTest, ImpulseShakesAlongItsDirectionAndDiesOut) {
    virtualCamera("cam", {0, 0, 0});
    SceneObject* source = engine.createObject("shaker");
    auto* impulse = source->addComponent<ImpulseSource>();
    engine.step();

    impulse->generateImpulseAt({0, 0, 20}, {0, 0, 1});
    std::vector<float> z;
    // Rounded up, so that the last sample lies at or past the end of the impulse.
    const int frames = static_cast<int>(std::ceil(impulse->definition.duration() * 60));
    for (int i = 0; i < frames; ++i) {
        engine.step();
        z.push_back(cameraPosition().z);
        EXPECT_NEAR(cameraPosition().x, 0, 1e-6);
        EXPECT_NEAR(cameraPosition().y, 0, 1e-6);
    }
    // full strength at once along the velocity; sent between frames, it is one frame old at the first
    EXPECT_NEAR(z.front(), std::cos(2 * math::kPi * impulse->definition.frequency / 60), 1e-5);
    // it swings both ways, and the last third swings much less than the first
    float early = 0, late = 0;
    for (size_t i = 0; i < z.size(); ++i) {
        if (i < z.size() / 3) early = std::max(early, std::fabs(z[i]));
        if (i >= 2 * z.size() / 3) late = std::max(late, std::fabs(z[i]));
    }
    // A negative z proves that the shake swings back past the rest position instead of merely
    // pushing one way.
    EXPECT_LT(*std::min_element(z.begin(), z.end()), -0.5f);
    EXPECT_LT(late, early / 2);
    engine.step();
    EXPECT_EQ(engine.module<CameraRig>().runningImpulses(), 0u);
    // The camera is back where it began: the shake is laid over the pose in each frame and does
    // not build up in it.
    EXPECT_TRUE(math::nearlyEqual(cameraPosition(), {0, 0, 0}, 1e-6f));
    EXPECT_EQ(engine.module<Recorder>().count("camera.impulse", "shaker"), 1u);
}

TEST_F(CameraRigTest, ImpulseWeakensWithDistance) {
    ImpulseDefinition d;
    d.impactRadius = 10;
    d.dissipationDistance = 20;
    struct Case {
        float distance, scale;
    };
    // Full strength up to the radius of 10, then fading out over the next 20 units. At 20 half of
    // that stretch is used up and 0.5 is left; from 30 on nothing is.
    for (const Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.5f}, Case{30, 0}, Case{500, 0}})
        EXPECT_NEAR(d.distanceScale(c.distance), c.scale, 1e-6) << c.distance;
    EXPECT_NEAR(d.envelope(0.1f), 1, 1e-6);
    // Half the decay leaves a quarter, not a half, so the strength drops faster at first than a
    // straight line would.
    EXPECT_NEAR(d.envelope(0.2f + 0.35f), 0.25f, 1e-5);  // half way through the decay
    EXPECT_EQ(d.envelope(d.duration()), 0);
}

TEST_F(CameraRigTest, ScreenCentreRayLooksAlongTheCameraForward) {
    // Set directly on the real camera. The conversions read its transform at once, so no step is
    // needed.
    camera->transform().setPosition({1, 2, 3});
    camera->transform().setEulerAngles({30, 45, 0});
    const Camera* main = Camera::main(engine);
    ASSERT_EQ(main, camera);

    const Ray centre = main->viewportPointToRay({0.5f, 0.5f});
    EXPECT_TRUE(math::nearlyEqual(centre.origin, {1, 2, 3}));
    EXPECT_TRUE(math::nearlyEqual(centre.direction, main->transform().forward()));
    // The middle of a 1080 by 1920 screen, the size in force until setScreenSize is called below.
    const Ray pixel = main->screenPointToRay({540, 960});
    EXPECT_TRUE(math::nearlyEqual(pixel.direction, centre.direction));

    const Vec3 ahead = centre.point(10);
    // The third component is the depth in front of the camera, here 10. It turns negative for
    // points behind it.
    EXPECT_TRUE(math::nearlyEqual(main->worldToScreenPoint(ahead), {540, 960, 10}, 1e-3f));
    const Vec3 right = main->worldToScreenPoint(ahead + main->transform().right());
    const Vec3 up = main->worldToScreenPoint(ahead + main->transform().up());
    EXPECT_GT(right.x, 540);
    EXPECT_GT(up.y, 960);  // origin at the bottom left
    EXPECT_LT(main->worldToScreenPoint(centre.point(-5)).z, 0);

    for (const Vec2 p : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{100, 1500}}) {
        const Vec3 world = main->screenPointToRay(p).point(25);
        const Vec3 back = main->worldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 0.05);
        EXPECT_NEAR(back.y, p.y, 0.05);
        // Uses back.z and not 25: away from the centre a point 25 units along the ray has a
        // smaller depth, since depth is measured along the camera's forward axis.
        EXPECT_TRUE(math::nearlyEqual(main->screenToWorldPoint({p.x, p.y, back.z}), world, 1e-3f));
    }

    engine.module<CameraRig>().setScreenSize(1920, 1080);
    EXPECT_NEAR(main->aspect(), 16.0f / 9.0f, 1e-6);
    // The same point ahead now lands on the centre of the wider screen, so the size is read at
    // each call.
    EXPECT_TRUE(math::nearlyEqual(main->worldToScreenPoint(ahead), {960, 540, 10}, 1e-3f));
}

TEST_F(CameraRigTest, MainCameraPrefersTheTaggedOne) {
    SceneObject* other = engine.createObject("zoom");
    auto* zoom = other->addComponent<Camera>();
    // Both cameras are active, so the tag decides. The untagged one is used when the tagged one is
    // inactive, and with neither active the result is null.
    EXPECT_EQ(Camera::main(engine), camera);
    camera->object().setActive(false);
    EXPECT_EQ(Camera::main(engine), zoom);
    other->setActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST_F(CameraRigTest, BrainWritesTheLensOfTheLiveCamera) {
    auto* wide = virtualCamera("wide", {0, 0, 0});
    wide->fieldOfView = 75;
    wide->object().transform().setEulerAngles({45, 0, 0});
    // The brain copies the field of view along with the pose, so a value set on the real camera
    // lasts only until a live virtual camera overwrites it.
    engine.step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
    EXPECT_TRUE(math::nearlyEqual(camera->transform().forward(), wide->transform().forward()));
}

}  // namespace
