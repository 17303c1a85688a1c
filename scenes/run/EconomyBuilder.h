#pragma once
// The level's economy, built from content/economy/economy.json and content/base/MetaConfig.json:
// the EconomyManager with its reward table, its three effect pools (coin bursts, obstacle coins with
// their labels, brick bursts) and the per-missile reward labels; the base's metamanager; the HUD's
// brick and boost counters; the win panel's reward texts and its two multiplier meters; and the
// menu's purchase buttons.
//
//     scenes::LevelEconomy economy = scenes::buildEconomy(engine, managers, hudCanvas, winPanel, menuPanel);
//
// The caller wires UI into both and the economy into the HUD and the swarm.
#include <string>
#include <vector>

namespace eng {
class Content;
class Engine;
class SceneObject;
}  // namespace eng

class EconomyManager;
class metamanager;

namespace scenes {

constexpr const char* kEconomyFile = "economy/economy.json";

struct EconomyContent {
    struct PurchaseButton {
        std::string itemId, itemName, Location;
    };
    std::vector<int> ListCountPrice;
    int moneyPool = 8, obsMoneyPool = 6, brickPool = 8;
    int missileLabels = 40;
    std::vector<float> multiplier{2, 3, 5, 3, 2};
    std::vector<PurchaseButton> purchaseButtons;

    static EconomyContent load(eng::Content& content);
};

struct LevelEconomy {
    EconomyManager* eM = nullptr;
    metamanager* metaM = nullptr;
};

LevelEconomy buildEconomy(eng::Engine& e, eng::SceneObject* parent, eng::SceneObject* hudCanvas, eng::SceneObject* winPanel,
                          eng::SceneObject* menuPanel);

}  // namespace scenes
