// The world labels the window draws each frame, as the present step records them: far first, faded
// by depth, left out behind the camera and past their fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/present/WorldLabels.h"
#include "engine/render/TextLabel.h"

using namespace eng;

namespace {

struct LabelWorld {
    Engine engine;
    Camera* camera = nullptr;
    LabelWorld() {
        engine.module<Recorder>();
        engine.module<CameraRig>().setScreenSize(1000, 1000);
        SceneObject* o = engine.createObject("Main Camera");
        o->setTag(Camera::kMainTag);
        camera = o->addComponent<Camera>();
        camera->fieldOfView = 60;
        engine.module<WorldLabelPass>();
    }
    TextLabel* label(const std::string& name, Vec3 at, float fadeStart, float fadeEnd, float alpha = 1) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        auto* l = o->addComponent<TextLabel>();
        l->setText(name);
        l->fadeStart = fadeStart;
        l->fadeEnd = fadeEnd;
        l->color.a = alpha;
        return l;
    }
    std::vector<PresentationEvent> drawn() { return engine.module<Recorder>().ofKind("labels.drawn"); }
};

struct Seen {
    std::string name;
    double alpha;
};

std::vector<Seen> lastDrawn(LabelWorld& w) {
    std::vector<Seen> out;
    const auto events = w.drawn();
    if (events.empty()) return out;
    for (const auto& l : events.back().args["labels"]) out.push_back({l["name"].get<std::string>(), l["alpha"].get<double>()});
    return out;
}

}  // namespace

// The camera looks down +z from the origin on a 1000 x 1000 screen with a 60° view, so a world unit
// at depth d is 866 / d pixels; labels fade over depths 10 to 20. One that a label at least a unit
// nearer would cover is left out; one beside another at about its depth is kept.
TEST(WorldLabelPass, DrawsFarFirstFadesWithDepthAndLeavesOutCoveredOnes) {
    LabelWorld w;
    w.label("near", {0, -2, 5}, 10, 20);            // x 345..655, y 67..240
    w.label("coveredByNear", {0, -4, 10}, 10, 20);  // x 248..752, y 110..197: under "near"
    w.label("mid", {-2, 0, 15}, 10, 20);            // halfway through its fade
    w.label("paleMid", {2, 0, 15}, 10, 20, 0.5f);   // its own alpha, halved again
    w.label("besideMid", {-2, 0.5f, 15.5f}, 10, 20);
    w.label("almostGone", {0, 3, 19}, 10, 20);
    w.label("gone", {0, 0, 25}, 10, 20);
    w.label("behind", {0, 0, -5}, 10, 20);
    w.label("neverFades", {4, 6, 50}, 0, 0);
    w.label("atTheEnd", {0, -1, 20}, 10, 20);
    w.engine.step();
    const std::vector<Seen> expected = {
        {"neverFades", 1}, {"almostGone", 0.1}, {"besideMid", 0.45}, {"mid", 0.5}, {"paleMid", 0.25}, {"near", 1},
    };
    const std::vector<Seen> seen = lastDrawn(w);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_DOUBLE_EQ(seen[i].alpha, expected[i].alpha);
    }
}

// As the camera comes nearer a label fades in; a frame that draws what the last one drew records
// nothing new.
TEST(WorldLabelPass, ALabelFadesInAsTheCameraComesNear) {
    LabelWorld w;
    w.label("sign", {0, 0, 30}, 10, 20);
    struct Step {
        float cameraZ;
        double alpha;  // 0: not drawn
    };
    const std::vector<Step> steps = {{0, 0}, {8, 0}, {12, 0.2}, {12, 0.2}, {15, 0.5}, {25, 1}, {31, 0}};
    size_t events = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cameraZ);
        const size_t before = w.drawn().size();
        w.camera->transform().setPosition({0, 0, s.cameraZ});
        w.engine.step();
        const std::vector<Seen> seen = lastDrawn(w);
        if (s.alpha == 0) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_DOUBLE_EQ(seen[0].alpha, s.alpha);
        }
        events = w.drawn().size();
        if (&s != &steps.front() && s.cameraZ == (&s - 1)->cameraZ) EXPECT_EQ(events, before);
    }
    // Nothing at 0 and 8 (nothing drawn is not news), then 0.2, 0.5, 1, and nothing again.
    EXPECT_EQ(events, 4u);
}
