/*
 * Checks the state that drawing reads, without drawing anything: materials, fog and sky, models,
 * light direction, haptics, labels and the off-screen marker. The fixture joins an engine to the
 * shipped content folder, and tests replace single content files in memory before the model
 * library is asked for models. Many checks go through the recorder, which logs a change under a
 * kind, an object and arguments. For several setters they also establish that setting an unchanged
 * value adds no event, so the event counts are exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/render/Haptics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/store/Files.h"

using namespace eng;

namespace {

// The shipped content folder, with files replaced per test.
struct ShippedContent {
    ShippedContent() { engine.setContent(&content); }
    // Declared before engine because the engine is handed a pointer to it: members are destroyed
    // in reverse order, so the content outlives the engine that uses it.
    Content content{Folders::findContentFolder("", "")};
    Engine engine;
};

class RenderStateTest : public ::testing::Test {
protected:
    // Asks for the recorder before the test body runs, so that the first change a test makes is
    // already recorded.
    RenderStateTest() { engine.module<Recorder>(); }
    Recorder& recorder() { return engine.module<Recorder>(); }
    ShippedContent world;
    // Must follow world, since it refers to a member of it.
    Engine& engine = world.engine;
};

TEST_F(RenderStateTest, OwnMaterialCopyLeavesTheSharedOneAlone) {
    auto building = Material::create(engine, "Building");
    building->setFloat("_Cutout", 0);
    auto* a = engine.createObject("A")->addComponent<Renderer>();
    auto* b = engine.createObject("B")->addComponent<Renderer>();
    a->setSharedMaterial(building);
    b->setSharedMaterial(building);

    // The first call copies the shared material and puts the copy in the renderer's slot, so
    // sharedMaterial() returns the copy from then on. Later calls return the same copy, and
    // references to it stay usable.
    Material& own = a->material();
    own.setFloat("_Cutout", 0.5f);
    own.setColor({0, 1, 0, 1});
    EXPECT_EQ(&a->material(), &own);  // made once
    EXPECT_EQ(own.name(), "Building (Instance)");
    EXPECT_EQ(a->sharedMaterial().get(), &own);
    EXPECT_EQ(building->getFloat("_Cutout", -1), 0);
    // The colour was set on the copy only, so the shared material does not even gain the property.
    EXPECT_FALSE(building->hasProperty(Material::kColor));
    EXPECT_EQ(b->sharedMaterial(), building);
    EXPECT_EQ(own.getFloat("_Cutout"), 0.5f);

    // Remembers the current end of the log, so that since() leaves out the events from the setup
    // above.
    const size_t mark = recorder().mark();
    own.setFloat("_Cutout", 0.5f);  // unchanged: not recorded
    own.setFloat("_Cutout", 0.75f);
    const auto set = recorder().since(mark);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].kind, "material.set");
    EXPECT_EQ(set[0].object, "Building (Instance)");
    EXPECT_EQ(set[0].args["property"], "_Cutout");
    EXPECT_EQ(set[0].args["value"], 0.75f);

    // With two slots filled, materials() copies each of them, not just the first.
    b->setSharedMaterials({building, Material::create(engine, "Glass")});
    const auto& copies = b->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], building);
    EXPECT_EQ(copies[1]->name(), "Glass (Instance)");
    const auto oldCopy = copies[0];  // held, so a new copy cannot take its address
    b->setSharedMaterial(building);  // authored again: the next material() copies anew
    EXPECT_NE(&b->material(), oldCopy.get());
}

TEST_F(RenderStateTest, FogAndSkyChangesAreRecorded) {
    auto& settings = engine.module<RenderSettings>();
    settings.setSkybox(Material::create(engine, "Sky2"));
    settings.setFogEnabled(true);
    settings.setFogColor({0.2f, 0.3f, 0.4f, 1});
    settings.setFogStartDistance(500);
    settings.setFogEndDistance(650);
    settings.setFogEndDistance(650);

    EXPECT_EQ(recorder().ofKind("sky.set").back().args["material"], "Sky2");
    const auto fog = recorder().ofKind("fog.set");
    // Enabling, colour, start and end make four events; the repeated end distance adds none. An
    // event carries the whole fog state, which is why the last one holds all the values.
    ASSERT_EQ(fog.size(), 4u);
    EXPECT_EQ(fog.back().args["enabled"], true);
    EXPECT_EQ(fog.back().args["start"], 500);
    EXPECT_EQ(fog.back().args["end"], 650);
    EXPECT_EQ(fog.back().args["color"][2], 0.4f);

    struct Case {
        float distance, amount;
    };
    // The amount rises linearly between start and end and is clamped outside: (575 - 500) / (650 -
    // 500) = 0.5, and 9000 still gives 1.
    for (const Case c : {Case{0, 0}, Case{500, 0}, Case{575, 0.5f}, Case{650, 1}, Case{9000, 1}})
        EXPECT_NEAR(settings.fog().amount(c.distance), c.amount, 1e-6) << c.distance;
    // The distances stay set, but disabled fog gives 0 at a distance where it was full before.
    settings.setFogEnabled(false);
    EXPECT_EQ(settings.fog().amount(9000), 0);
}

TEST_F(RenderStateTest, ModelsComeFromContentAndSwapOnRenderers) {
    // A shape written directly on the model makes a model of one part, while "parts" lists
    // several. The model's colour serves the parts that name none, a colour of three numbers gets
    // alpha 1, and a single number for size applies to all three axes.
    world.content.replace(
        "models/test.json",
        {{"models",
          {{"Block", {{"shape", "box"}, {"size", {2, 1, 4}}, {"color", {1, 0, 0}}}},
           {"Missile",
            {{"color", {0.5, 0.5, 0.5, 1}},
             {"parts",
              {{{"shape", "cylinder"}, {"size", {0.2, 1, 0.2}}, {"rotation", {90, 0, 0}}},
               {{"shape", "cone"}, {"position", {0, 0, 0.6}}, {"size", 0.2}, {"color", {1, 1, 0}}, {"slot", 1}}}}}}}}});
    auto& library = engine.module<ModelLibrary>();
    const auto block = library.find("Block");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->parts.size(), 1u);
    EXPECT_EQ(block->parts[0].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(math::nearlyEqual(block->bounds().size(), {2, 1, 4}));

    const auto missile = library.find("Missile");
    ASSERT_EQ(missile->parts.size(), 2u);
    EXPECT_EQ(missile->parts[0].shape, Shape::Cylinder);
    EXPECT_EQ(missile->parts[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));  // the model's colour
    EXPECT_EQ(missile->parts[1].color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(missile->parts[0].slot, 0);  // the tip takes the second material slot, the body the first
    EXPECT_EQ(missile->parts[1].slot, 1);
    // The cylinder is 1 long and 0.2 wide and is turned by 90 degrees about x, so it spans z from
    // -0.5 to 0.5 and 0.1 to each side. The cone, 0.2 long and centred at z = 0.6, extends the far
    // end to 0.7.
    EXPECT_TRUE(math::nearlyEqual(missile->bounds().min, {-0.1f, -0.1f, -0.5f}));  // the body lies along z
    EXPECT_TRUE(math::nearlyEqual(missile->bounds().max, {0.1f, 0.1f, 0.7f}));

    // the shipped primitives are there too
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Cone", "Quad", "Capsule", "Arrow"})
        EXPECT_TRUE(library.find(name)) << name;

    auto* r = engine.createObject("Rocket")->addComponent<Renderer>();
    // A renderer without a model is not visible, even though it is enabled.
    EXPECT_FALSE(r->isVisible());
    r->setModel("Missile");
    EXPECT_TRUE(r->isVisible());
    r->setModel(block);
    r->setEnabled(false);
    EXPECT_FALSE(r->isVisible());
    const auto swaps = recorder().ofKind("renderer.model");
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_EQ(swaps[1].args["model"], "Block");

    LogCapture& log = LogCapture::install();
    log.clear();
    EXPECT_FALSE(library.find("Nope"));
    EXPECT_FALSE(library.find("Nope"));
    // A missing model is logged on the first lookup only, so asking for it every frame would not
    // flood the log.
    EXPECT_EQ(log.lines().size(), 1u);
    log.uninstall();
}

TEST_F(RenderStateTest, MalformedModelsNameTheFileAndPath) {
    struct Case {
        Json models;
        const char* path;
        const char* problem;
    };
    // The path leads to the exact value at fault, down to an array index: in {1, 2, 0} the 2
    // breaks the range, hence /color/1. "Cube" clashes with a shipped model, and the message names
    // the file that already defines it.
    const std::vector<Case> cases{
        {{{"A", {{"shape", "pyramid"}}}}, "/models/A/shape", "unknown shape"},
        {{{"A", {{"shape", "box"}, {"color", {1, 2, 0}}}}}, "/models/A/color/1", "0..1"},
        {{{"A", {{"shape", "box"}, {"size", {1, 1}}}}}, "/models/A/size", "[x, y, z]"},
        {{{"A", {{"shape", "box"}, {"size", {1, -1, 1}}}}}, "/models/A/size", "negative"},
        {{{"A", {{"parts", Json::array()}}}}, "/models/A/parts", "non-empty"},
        {{{"A", {{"shape", "box"}, {"slot", 16}}}}, "/models/A/slot", "0 to 15"},
        {{{"Cube", {{"shape", "box"}}}}, "/models/Cube", "already defined in content/models/primitives.json"},
        {{{"A", {{"shape", "box"}, {"pattern", "marble"}}}}, "/models/A/pattern", "unknown pattern"},
        {{{"A", {{"shape", "box"}, {"far", {{"shape", "box"}}}}}}, "/models/A/far", "missing member \"distance\""},
        {{{"A", {{"shape", "box"}, {"far", {{"distance", 0}, {"shape", "box"}}}}}}, "/models/A/far/distance", "above 0"},
        {{{"A", {{"shape", "box"}, {"far", {{"distance", 9}, {"parts", Json::array()}}}}}}, "/models/A/far/parts", "non-empty"},
    };
    for (const Case& c : cases) {
        // A new engine and content for each case, so that one case's malformed file cannot affect
        // the next.
        ShippedContent fresh;
        fresh.content.replace("models/zz.json", {{"models", c.models}});
        try {
            fresh.engine.module<ModelLibrary>().load();
            // Reached only if load() accepts the malformed file, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.path;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "content/models/zz.json");
            EXPECT_EQ(e.jsonPath(), c.path);
            // Looks for a fragment only, so the message can be reworded around it.
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

// A far missile is drawn with its far parts; at the far distance itself, still the near ones.
TEST_F(RenderStateTest, FarPartsReplaceThePartsPastTheirDistance) {
    // "far" takes either a single shape or its own list of parts, just as a model does. "keep"
    // sets how many instances beyond the distance are still drawn in full; it arrives as farKeep.
    world.content.replace(
        "models/test.json",
        {{"models",
          {{"Far",
            {{"parts", {{{"shape", "capsule"}}, {{"shape", "wedge"}}, {{"shape", "bevelbox"}, {"pattern", "grass"}}}},
             {"far", {{"distance", 30}, {"shape", "sphere"}}},
             {"shadow", false}}},
           {"Near", {{"shape", "box"}}},
           {"Crowd", {{"shape", "capsule"}, {"far", {{"distance", 10}, {"keep", 2}, {"shape", "sphere"}}}}}}}});
    auto& library = engine.module<ModelLibrary>();
    const auto far = library.find("Far");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->parts[1].shape, Shape::Wedge);
    EXPECT_EQ(far->parts[2].shape, Shape::BevelBox);
    EXPECT_EQ(far->parts[2].pattern, Pattern::Grass);
    EXPECT_EQ(far->parts[0].pattern, Pattern::None);
    EXPECT_FALSE(far->castsShadow);
    ASSERT_EQ(far->farParts.size(), 1u);
    EXPECT_EQ(far->farParts[0].shape, Shape::Sphere);
    const auto near = library.find("Near");
    EXPECT_TRUE(near->castsShadow);
    const auto crowd = library.find("Crowd");
    EXPECT_EQ(crowd->farKeep, 2);
    // Past the far distance only; a crowd keeps its two nearest beyond it in full, whatever their order.
    const std::vector<std::pair<const Model*, float>> seen{
        {far.get(), 0},    {far.get(), 30},  {far.get(), 30.5f}, {near.get(), 1e6f}, {nullptr, 50},
        {crowd.get(), 60}, {crowd.get(), 5}, {crowd.get(), 40},  {crowd.get(), 11},  {crowd.get(), 25},
    };
    // Of the crowd, 60, 40, 11 and 25 lie beyond 10; the nearest two, 11 and 25, stay in full, so
    // 60 and 40 are drawn far. "Near" has no far parts and a null model has nothing to swap, so
    // both give false at whatever distance is listed. The answers keep the order of the input.
    EXPECT_EQ(drawnFar(seen), (std::vector<bool>{false, false, true, false, false, true, false, true, false, false}));
    // With no more beyond than it keeps, a crowd is drawn in full.
    EXPECT_EQ(drawnFar({{crowd.get(), 60}, {crowd.get(), 40}}), (std::vector<bool>{false, false}));
}

TEST_F(RenderStateTest, DirectionalLightTurnsWithItsObject) {
    SceneObject* o = engine.createObject("Directional Light");
    auto* light = o->addComponent<Light>();
    light->intensity = 1.2f;
    EXPECT_EQ(Light::sun(engine), light);
    // Turned after the light was added, so the direction must follow the transform's current
    // rotation and not one stored at creation.
    o->transform().setEulerAngles({50, -30, 0});
    EXPECT_TRUE(math::nearlyEqual(light->direction(), o->transform().forward()));
    EXPECT_LT(light->direction().y, 0);  // pointing down at the ground
}

TEST_F(RenderStateTest, EveryHapticPatternIsRecordedByName) {
    std::vector<HapticPattern> device;
    auto& haptics = engine.module<Haptics>();
    haptics.setDevice([&](HapticPattern p) { device.push_back(p); });
    const std::vector<std::pair<HapticPattern, std::string>> patterns{
        {HapticPattern::LightImpact, "light"}, {HapticPattern::MediumImpact, "medium"}, {HapticPattern::HeavyImpact, "heavy"},
        {HapticPattern::Success, "success"},   {HapticPattern::Failure, "failure"},     {HapticPattern::Vibrate, "vibrate"}};
    for (const auto& [p, name] : patterns) haptics.play(p);
    const auto events = recorder().ofKind("haptic");
    ASSERT_EQ(events.size(), patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i) {
        EXPECT_EQ(events[i].args["pattern"], patterns[i].second);
        EXPECT_EQ(device[i], patterns[i].first);
    }
    // Takes the callback away before the local vector it refers to is destroyed, since the engine
    // belongs to the fixture and lives on after this body.
    haptics.setDevice(nullptr);
}

TEST_F(RenderStateTest, LabelTextChangesAreRecordedOnce) {
    auto* label = engine.createObject("CountText")->addComponent<TextLabel>();
    label->setText("250/250");
    label->setText("250/250");
    label->setText("150/250");
    label->color = {0, 1, 0, 1};
    const auto sets = recorder().ofKind("label.set");
    // Three calls but two events: the repeated "250/250" is dropped. Assigning the colour adds
    // none either.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].object, "CountText");
    EXPECT_EQ(sets[1].args["text"], "150/250");
}

TEST_F(RenderStateTest, IndicatorTracksItsTargetAgainstTheMainCamera) {
    SceneObject* cam = engine.createObject("Main Camera");
    cam->setTag(Camera::kMainTag);
    cam->addComponent<Camera>();  // at the origin, looking down +z, 1080 x 1920
    SceneObject* rocket = engine.createObject("rocket");
    auto* marker = rocket->addComponent<OffScreenIndicator>();
    marker->edgeMargin = 40;

    struct Case {
        Vec3 at;
        bool onScreen;
        Vec2 marker;
        float angle;
    };
    // In the first case half of a 60 degree view is 960 pixels high, so 0.2 / tan(30°) * 960 puts
    // the marker about 333 above the centre at 960. Off screen, the margin of 40 leaves 500 pixels
    // to each side and 920 up and down. The diagonal therefore stops at 500 left and 500 down:
    // (40, 460). Angles run counterclockwise from the right, in degrees.
    const std::vector<Case> cases{
        {{0, 2, 10}, true, {540, 960 + 2 / 10.0f / std::tan(glm::radians(30.0f)) * 960}, 90},
        {{1000, 0, 10}, false, {1040, 960}, 0},        // far right: on the right border
        {{0, 1000, 10}, false, {540, 1880}, 90},       // far up: on the top border
        {{-1000, -1000, 10}, false, {40, 460}, -135},  // the diagonal meets the narrower side first
        {{0, -5, -10}, false, {540, 40}, -90},         // behind and below: still toward the bottom
    };
    for (const Case& c : cases) {
        rocket->transform().setPosition(c.at);
        // The marker is worked out during the step, so it has to run after each move and before
        // the reads below.
        engine.step();
        EXPECT_EQ(marker->onScreen(), c.onScreen) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(marker->isTargetOnScreen(), c.onScreen);
        EXPECT_LT(glm::length(marker->markerPosition() - c.marker), 0.5f) << c.at.x;
        EXPECT_NEAR(marker->markerAngle(), c.angle, 0.01) << c.at.x;
    }
    // The first case records on and the second off; the remaining three stay off and add nothing.
    EXPECT_EQ(recorder().count("indicator", "rocket"), 2u);  // on at first, then off: only changes
}

}  // namespace
