// A thousand falling missiles as the window draws them: past their model's far distance the
// window draws each with its far parts, which is a choice made while drawing. The swarm itself
// keeps every missile, where it is, with its full model: the state view's count, the missiles'
// places and their models are the same as with no window at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "app/sim/StateView.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"
#include "game/run/meshRocket.h"
#include "game/run/newrocketContrlr.h"

namespace {

TEST(FarMissiles, AThousandFallingKeepTheirCountPlacesAndModels) {
    sim::SessionOptions options;
    options.record = false;
    sim::Session session(options);
    std::string error;
    const auto scenario = sim::Scenario::parse({{"scene", 1},
                                                {"steps",
                                                 {{{"wait", 0.5}},
                                                  {{"click", "StartButton"}},
                                                  {{"wait", 0.2}},
                                                  {{"call", "newrocketContrlr.DropBomb"}},
                                                  {{"until", "newrocketContrlr.StartDropRocket == true"}, {"timeout", 5}},
                                                  {{"call", "newrocketContrlr.AddRocket"}, {"arg", 997}},
                                                  {{"wait", 1.0}}}}},
                                               error);
    ASSERT_TRUE(scenario) << error;
    ASSERT_TRUE(session.setUp(*scenario, error)) << error;
    ASSERT_TRUE(session.run(*scenario, error)) << error;
    eng::Engine& engine = session.engine();
    auto swarms = engine.findComponents<newrocketContrlr>();
    ASSERT_EQ(swarms.size(), 1u);
    const auto& missiles = swarms[0]->activeRocketList;
    const eng::Json view = sim::stateViews(engine);
    EXPECT_EQ(view["newrocketContrlr"]["activeRockets"], 1000);
    ASSERT_EQ(missiles.size(), 1000u);

    const eng::Camera* camera = eng::Camera::main(engine);
    ASSERT_TRUE(camera);
    const eng::Vec3 eye = camera->transform().position();
    eng::Vec3 centre{0, 0, 0};
    for (const auto& m : missiles) centre += m->mF->transform().position() / 1000.0f;
    std::vector<std::pair<const eng::Model*, float>> seen;
    size_t within = 0;  // nearer than the far distance
    for (const auto& m : missiles) {
        ASSERT_TRUE(m && m->mF);
        const eng::Model& model = *m->mF->model();
        // The full model stays on the renderer: the far parts are only the window's choice.
        EXPECT_EQ(model.name.rfind("Missile", 0), 0u) << model.name;
        ASSERT_FALSE(model.farParts.empty()) << model.name;
        const eng::Vec3 at = m->mF->transform().position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        const float distance = glm::length(at - eye);
        seen.emplace_back(&model, distance);
        within += distance <= model.farDistance;
    }
    const std::vector<bool> drawn = eng::drawnFar(seen);
    const size_t far = static_cast<size_t>(std::count(drawn.begin(), drawn.end(), true)), near = 1000 - far;
    // The fall's camera (content/run/scene.json) sits 22 up and 4 back from the swarm, 22.4 away,
    // beyond the missiles' far distance of 17: those nearer and the 60 nearest beyond it keep their
    // parts (content/models/missiles.json), the rest are drawn far.
    EXPECT_NEAR(glm::length(centre - eye), 22.4f, 1.5f);
    EXPECT_EQ(near, within + 60);
    EXPECT_GT(far, near);
}

}  // namespace
