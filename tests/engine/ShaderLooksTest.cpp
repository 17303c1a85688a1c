#include <gtest/gtest.h>

#include "engine/present/ShaderLooks.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"

namespace {

using eng::Color;
using eng::Material;
using eng::ModelPart;

ModelPart box(float bottom, float height) {
    ModelPart p;
    p.position = {0.5f, bottom + height / 2, 0};
    p.size = {1, height, 1};
    return p;
}

}  // namespace

// A building four high at half its reveal: storeys below the cut stand whole, the one across it is
// cut there, the ones above are not drawn; unfinished walls lean 40 % toward fresh plaster.
TEST(ShaderLooks, TheRevealCutsABuildingAtItsHeight) {
    Material m(nullptr, "b", eng::kRevealShader);
    m.setFloat("_BotPos", 0);
    m.setFloat("_TopPos", 4);
    m.setFloat("_Cutout", 0.5f);
    struct Case {
        float bottom, height;
        bool shown;
        float drawnBottom, drawnHeight;
    };
    const Case cases[] = {{0, 1, true, 0, 1}, {1.5f, 1, true, 1.5f, 0.5f}, {2.5f, 1, false, 0, 0}, {2, 1, false, 0, 0}};
    for (const Case& c : cases) {
        ModelPart scratch;
        Color color{1, 0, 0, 1};
        const ModelPart* drawn = eng::shadePart(&m, box(c.bottom, c.height), scratch, color);
        ASSERT_EQ(drawn != nullptr, c.shown) << c.bottom;
        if (!drawn) continue;
        EXPECT_FLOAT_EQ(drawn->position.y - drawn->size.y / 2, c.drawnBottom);
        EXPECT_FLOAT_EQ(drawn->size.y, c.drawnHeight);
        EXPECT_FLOAT_EQ(drawn->position.x, 0.5f);
        EXPECT_NEAR(color.r, 0.944f, 1e-5);
        EXPECT_NEAR(color.g, 0.328f, 1e-5);
    }
    m.setFloat("_IsDone", 1);
    m.setFloat("_Cutout", 1);
    ModelPart scratch;
    Color color{1, 0, 0, 1};
    ASSERT_NE(eng::shadePart(&m, box(2.5f, 1), scratch, color), nullptr);
    EXPECT_EQ(color, (Color{1, 0, 0, 1}));
}

// A broken part sinks to 55 % of its height and darkens to 60 % once the crumble is through; parts
// kept whole, and a view not damaged, are drawn as they are.
TEST(ShaderLooks, TheCrumbleSinksTheBrokenPartsOnly) {
    Material m(nullptr, "c", eng::kCrumbleShader);
    const ModelPart upper = box(1.5f, 1);
    ModelPart scratch;
    Color color{1, 1, 1, 1};
    EXPECT_EQ(eng::shadePart(&m, upper, scratch, color), &upper);
    m.setFloat("_IsDamaged", 1);
    m.setFloat("_Treshold", 0);
    const ModelPart* drawn = eng::shadePart(&m, upper, scratch, color);
    ASSERT_EQ(drawn, &scratch);
    EXPECT_FLOAT_EQ(drawn->position.y, 1.1f);
    EXPECT_FLOAT_EQ(color.r, 0.6f);
    m.setFloat("_KeepWhole", 1);
    EXPECT_EQ(eng::shadePart(&m, upper, scratch, color), &upper);
}

// The shield fades with its reveal and shows only its band: from 0 up, the upper half of a sphere.
TEST(ShaderLooks, TheShieldFadesAndShowsItsBand) {
    Material m(nullptr, "s", eng::kShieldShader);
    ModelPart sphere;
    sphere.shape = eng::Shape::Sphere;
    ModelPart scratch;
    Color color{0.4f, 0.8f, 1, 0.4f};
    m.setFloat("_Reveal", 0.5f);
    EXPECT_EQ(eng::shadePart(&m, sphere, scratch, color), &sphere);
    EXPECT_FLOAT_EQ(color.a, 0.2f);
    m.setFloat("_TopPos", 100);
    m.setFloat("_BottomPos", 0);
    const ModelPart* band = eng::shadePart(&m, sphere, scratch, color);
    ASSERT_NE(band, nullptr);
    EXPECT_FLOAT_EQ(band->size.y, 0.5f);
    EXPECT_FLOAT_EQ(band->position.y, 0.25f);
    m.setFloat("_Reveal", 0);
    EXPECT_EQ(eng::shadePart(&m, sphere, scratch, color), nullptr);
    Material plain(nullptr, "p");
    EXPECT_EQ(eng::shadePart(&plain, sphere, scratch, color), &sphere);
}
