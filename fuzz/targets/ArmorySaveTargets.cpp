// The seven armory saves, one target each: the input is that save file in a fresh data folder and
// the armory's saver reads it as the game starts. A file it takes, written back and read again,
// gives the same text; a file it refuses is moved aside and the record starts as a new player's.
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "fuzz/FuzzTarget.h"
#include "game/armory/ArmoryAssets.h"
#include "game/armory/ArmoryDataSaver.h"

namespace {

namespace fs = std::filesystem;

const ArmoryAssets& shippedAssets() {
    static const ArmoryAssets assets = [] {
        eng::Content content(eng::Folders::findContentFolder("", ""));
        return loadArmoryAssets(content);
    }();
    return assets;
}

// The record as the saver holds it once the data folder has been read.
template <class R>
std::string loadedText(const fs::path& folder, R ArmoryDataSaver::*record) {
    eng::Engine engine;
    engine.setFolders({folder, eng::Folders::findContentFolder("", "")});
    auto* saver = engine.createObject("ArmoryDataSaver")->addComponent<ArmoryDataSaver>(shippedAssets());
    return recordText(saver->*record);
}

template <class R>
void runSave(std::string_view input, std::string SavingNameSO::*name, R ArmoryDataSaver::*record) {
    static const std::string newPlayer = loadedText(fuzz::freshFolder(), record);
    const fs::path folder = fuzz::freshFolder();
    const fs::path file = folder / (shippedAssets().saveData.get()->*name + ".json");
    fuzz::writeFile(file, input);
    const std::string first = loadedText(folder, record);
    if (!eng::files::exists(file)) {
        fs::path aside = file;
        aside += ".broken";
        FUZZ_CHECK(eng::files::exists(aside), "a refused save was neither kept nor moved aside");
        FUZZ_CHECK(first == newPlayer, "a refused save left " + first + " instead of the new player's record");
        return;
    }
    fuzz::writeFile(file, first);
    const std::string second = loadedText(folder, record);
    FUZZ_CHECK(eng::files::exists(file), "a save written by the game was refused: " + first);
    FUZZ_CHECK(second == first, "saved as " + first + ", read back as " + second);
}

template <class R>
fuzz::Target saveTarget(const char* name, std::string SavingNameSO::*file, R ArmoryDataSaver::*record) {
    return {name, 2048, "json", {}, [file, record](std::string_view input) { runSave(input, file, record); }};
}

const fuzz::Registration rocket{saveTarget("save_rocket", &SavingNameSO::RocketSaveName,
                                           &ArmoryDataSaver::rocket)};
const fuzz::Registration plane{saveTarget("save_plane", &SavingNameSO::PlaneSaveName,
                                          &ArmoryDataSaver::plane)};
const fuzz::Registration gun{saveTarget("save_gun", &SavingNameSO::GunSaveName,
                                        &ArmoryDataSaver::gun)};
const fuzz::Registration skin{saveTarget("save_skin", &SavingNameSO::skinSaveName,
                                         &ArmoryDataSaver::skin)};
const fuzz::Registration cards{saveTarget("save_cards", &SavingNameSO::cardSaveName,
                                          &ArmoryDataSaver::card)};
const fuzz::Registration loot{saveTarget("save_loot", &SavingNameSO::lootSaveName,
                                         &ArmoryDataSaver::loot)};
const fuzz::Registration indicators{saveTarget("save_indicators",
                                               &SavingNameSO::indicatorSaveName, &ArmoryDataSaver::indicator)};

}  // namespace
