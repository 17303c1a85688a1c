/*
 * Runs the armory's save and screen against a plane, a rocket swarm and a gun without the shipped
 * content. The constructor registers a scene under index 1, and startScene loads it, which calls
 * build to create the components and refill the pointers. Files seeded in the data folder, the
 * assets and the with-flags are taken up during that load, so tests must set them before calling
 * startScene. The pointers are null until then, and a further call replaces them with those of the
 * new scene.
 */
#pragma once
// A headless world with the armory's components and a small catalogue whose numbers the tests can
// reason about: three items a category, loaded into a fresh data folder.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Files.h"
#include "game/armory/ArmoryAssets.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryLoadout.h"
#include "game/armory/ArmoryUI.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"

namespace armory_test {

// The unlock numbers differ between categories after item 0, so item 1 opens at 3, 4 or 2 for
// rocket, plane or gun and a mixed-up category shows. Rockets have three prices, planes and guns
// just one.
inline ArmoryDataStorage smallCatalogue() {
    ArmoryDataStorage d;
    const int rocketUnlocks[] = {0, 3, 6};
    const int planeUnlocks[] = {0, 4, 8};
    const int gunUnlocks[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        RocketDataClass r;
        r.title = "rocket " + std::to_string(i);
        r.Img = "rocket_img_" + std::to_string(i);
        r.unlockNo = rocketUnlocks[i];
        // Filled by position, so the order of the ability fields matters. Rocket 2 gets {30, 0.5,
        // 10, 5}.
        r.abilities = {10 * (i + 1), 0.5f, 10, 3 + i};
        r.AddCashAmount = 50;
        r.cashAmount = {100, 200, 300};
        d.rockets.push_back(r);

        PlaneDataClass p;
        p.title = "plane " + std::to_string(i);
        p.Img = "plane_img_" + std::to_string(i);
        p.unlockNo = planeUnlocks[i];
        p.abilities = {100, 10, 20 + i};
        p.cashAmount = {100};
        d.planes.push_back(p);

        GunDataClass g;
        g.title = "gun " + std::to_string(i);
        g.Img = "gun_img_" + std::to_string(i);
        g.unlockNo = gunUnlocks[i];
        g.abilities = {2, 10, 10, 0.5f, 50};
        g.cashAmount = {100};
        d.guns.push_back(g);
    }
    d.totalRockets = d.totalPlanes = d.totalGuns = 3;
    d.powerUpgrade = 2;
    d.countUpgrade = 1;
    d.HealthUpgrade = 5;
    d.capacityUpgrade = 1;
    d.DurabilityUpgrade = 5;
    d.damageUpgrade = 2;
    d.rangeUpgrade = 5;
    d.CardsAmount = {10, 20, 30};
    d.IncreaseCardValue = 5;
    return d;
}

inline ArmoryAssets smallAssets() {
    ArmoryAssets a;
    a.armoryData = std::make_shared<ArmoryDataStorage>(smallCatalogue());
    a.lootBoxData = std::make_shared<LootBoxData>(LootBoxData{{3, 5}, 4});
    a.saveData =
        std::make_shared<SavingNameSO>(SavingNameSO{"rockets", "planes", "guns", "skins", "cards", "loot", "indicators"});
    // The inner lists hold three entries where there is one per item, matching the three items a
    // category of smallCatalogue.
    a.initial.rocket = {0, 1, 0, {0, 0, 0}};
    a.initial.plane = {0, 1, 0, {0, 0, 0}};
    a.initial.gun = {0, 1, 0, {0, 0, 0}};
    a.initial.skin = {{1, 0, 0}, {0, 0}, false, 0};
    a.initial.card = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0};
    return a;
}

struct ArmoryWorld {
    ArmoryWorld() {
        eng::LogCapture::install().clear();
        // The builder captures this, so the world must stay at its address while the scene is
        // registered.
        world.engine.scenes().add(1, "RunLevel", [this](eng::Engine& e) { build(e); });
    }

    // Loads the run-level scene again: the save reads its files, then the screen pushes the loadout.
    void startScene() {
        world.engine.scenes().load(1);
        world.engine.step();
    }

    std::filesystem::path file(const std::string& name) const { return world.dir / (name + ".json"); }
    std::string text(const std::string& name) const { return eng::files::readText(file(name)).value_or("<missing>"); }
    void seed(const std::string& name, const std::string& text) const { eng::files::writeAtomic(file(name), text); }
    // Every file in the data folder but the preferences store.
    std::vector<std::string> dataFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(world.dir.path())) {
            const std::string n = e.path().filename().string();
            // Searching backwards from position 0 is a prefix test, so files whose names merely
            // begin with prefs.db are left out too.
            if (n.rfind("prefs.db", 0) != 0) out.push_back(n);
        }
        // Directory iteration has no set order; sorting lets tests compare the list directly.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> log() { return eng::LogCapture::installed()->lines(); }
    static bool logged(const std::string& line) {
        // log returns a new vector at each call, so both iterators must come from this one copy.
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    testing_support::TestWorld world;
    ArmoryAssets assets = smallAssets();
    bool withSwarm = true;
    bool withGun = true;
    float gunMaxFireRange = 100;

    ArmoryDataSaver* saver = nullptr;
    ArmoryUI* ui = nullptr;
    planeCntrlr* plane = nullptr;
    newrocketContrlr* swarm = nullptr;
    planegunmanager* gun = nullptr;

private:
    // The plane comes first because the swarm points to it, and the loadout last because it takes
    // all three. Without its flag, swarm or gun is passed as null.
    void build(eng::Engine& e) {
        plane = e.createObject("planeCntrlr")->addComponent<planeCntrlr>();
        plane->isPlaneRunner = true;
        swarm = withSwarm ? e.createObject("newrocketContrlr")->addComponent<newrocketContrlr>() : nullptr;
        if (swarm) swarm->pC = plane;
        gun = withGun ? e.createObject("planegunmanager")->addComponent<planegunmanager>() : nullptr;
        if (gun) {
            gun->MaxFireRate = 0.05f;
            gun->MaxFireRange = gunMaxFireRange;
        }
        const ArmoryLoadout loadout = addArmoryLoadout(e, nullptr, assets, plane, swarm, gun);
        saver = loadout.saver;
        ui = loadout.ui;
    }
};

}  // namespace armory_test
