// The scene table: the registry registers every scene that has a builder from it, and a second
// registration of a taken index or name is refused, leaving the first scene in place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/TestWorld.h"
#include "game/SceneIndex.h"
#include "scenes/Registry.h"

namespace {

// The message of what `add` threw, or "" when it did not throw.
std::string refusal(eng::Engine& engine, int index, const std::string& name) {
    try {
        engine.scenes().add(index, name, [](eng::Engine& e) { e.createObject("StandIn"); });
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

TEST(SceneTable, TheRegistryRegistersTheTableAndATakenIndexOrNameIsRefused) {
    testing_support::TestWorld world;
    scenes::registerAll(world.engine);
    for (const eng::SceneId& s : {SceneIndex::kStart, SceneIndex::kLevel, SceneIndex::kBossStage, SceneIndex::kMainMenu,
                                  SceneIndex::kInitial, SceneIndex::kSandbox, SceneIndex::kWindowTest}) {
        EXPECT_TRUE(world.engine.scenes().has(s.index)) << s.name;
        EXPECT_TRUE(world.engine.scenes().has(std::string(s.name))) << s.name;
    }

    EXPECT_EQ(refusal(world.engine, 100, "Other"),
              "scene 100 \"Other\" not registered: scene 100 \"Sandbox\" already has its build index");
    EXPECT_EQ(refusal(world.engine, 7, "Sandbox"),
              "scene 7 \"Sandbox\" not registered: scene 100 \"Sandbox\" already has its name");
    EXPECT_FALSE(world.engine.scenes().has(7));

    // The first registration still builds its scene.
    ASSERT_TRUE(world.engine.scenes().load(SceneIndex::kSandbox));
    world.engine.step();
    EXPECT_EQ(world.engine.scenes().activeName(), "Sandbox");
    EXPECT_NE(world.engine.find("Counter"), nullptr);
    EXPECT_EQ(world.engine.find("StandIn"), nullptr);
}

}  // namespace
