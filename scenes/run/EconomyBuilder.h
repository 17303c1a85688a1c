#pragma once
// The level's economy, built from content/economy/economy.json: the EconomyManager with its
// reward table, its three effect pools (coin bursts, obstacle coins with their labels, brick
// bursts), the per-missile reward labels and the HUD's brick counter.
//
//     EconomyManager* eM = scenes::buildEconomy(engine, managers, hudCanvas);
//
// The caller wires UI (and eM into the HUD and the swarm).
#include <vector>

namespace eng {
class Content;
class Engine;
class SceneObject;
}  // namespace eng

class EconomyManager;

namespace scenes {

constexpr const char* kEconomyFile = "economy/economy.json";

struct EconomyContent {
    std::vector<int> ListCountPrice;
    int moneyPool = 8, obsMoneyPool = 6, brickPool = 8;
    int missileLabels = 40;

    static EconomyContent load(eng::Content& content);
};

EconomyManager* buildEconomy(eng::Engine& e, eng::SceneObject* parent, eng::SceneObject* hudCanvas);

}  // namespace scenes
