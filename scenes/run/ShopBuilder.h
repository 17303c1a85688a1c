#pragma once
// The skin shop of a level scene, from content/shop/shop.json: the skin textures and tints the
// plane wears, its normal propeller and epic extra parts, the showcase stage in front of the main
// camera, the shop panel with its two tabs of cards, the daily-reward panel and its skin reveal,
// the unlock bar's offer over the win panel, and the menu's shop and daily buttons.
//
//     ShopContent shop = ShopContent::load(content);
//     scenes::buildShop(engine, {canvas, mainCamera, UI, shopmanager, plane, planeContent, loadout}, shop);
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Content;
class Engine;
class SceneObject;
}  // namespace eng

class ArmoryUI;
class IngameUI;
class planeCntrlr;
class shopmanager;

namespace scenes {

struct PlaneContent;

constexpr const char* kShopFile = "shop/shop.json";

struct SkinEntry {
    std::string name;
    eng::Color color;
    eng::Color extra;  // epic skins: the colour of their extra parts
    int UnlocklevelNo = 1;
    int Money = 0;
};

struct DailySlot {
    int money = 0;
    bool isSpecial = false;
};

struct ShopContent {
    std::vector<SkinEntry> common, epic;
    long long msToWait = 86'400'000;
    std::vector<DailySlot> slots;
    float loadVal = 0.34f;
    std::vector<std::string> rewardsWords;

    static std::string commonTexture(size_t i) { return "planeSkin" + std::to_string(i); }
    static std::string epicTexture(size_t i) { return "planeEpicSkin" + std::to_string(i); }
    // Throws eng::ContentError naming the file and JSON path.
    static ShopContent load(eng::Content& content);
};

struct ShopParts {
    eng::SceneObject* canvas = nullptr;
    eng::SceneObject* mainCamera = nullptr;
    IngameUI* UI = nullptr;
    shopmanager* shop = nullptr;
    planeCntrlr* plane = nullptr;
    const PlaneContent* planes = nullptr;
    ArmoryUI* armory = nullptr;
};

void buildShop(eng::Engine& e, const ShopParts& parts, const ShopContent& content);

}  // namespace scenes
