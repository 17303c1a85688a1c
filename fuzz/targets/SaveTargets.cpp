// The save files, one target each: the input is that save in a fresh data folder and its saver
// reads it as the game starts. A file it takes, written back and read again, gives the same text;
// a file it refuses is moved aside and the record starts as a new player's.
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "fuzz/FuzzTarget.h"
#include "game/armory/ArmoryAssets.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/base/MetaDataSaver.h"

namespace {

namespace fs = std::filesystem;

// Loaded on the first call and kept for the rest of the process, so a run over many inputs reads
// the content files once and the armory targets share one copy.
const ArmoryAssets& shippedAssets() {
    static const ArmoryAssets assets = [] {
        eng::Content content(eng::Folders::findContentFolder("", ""));
        return loadArmoryAssets(content);
    }();
    return assets;
}

// The record's text once its saver has read the data folder.
using LoadedText = std::string (*)(const fs::path& folder);

// The folders are set before the component is added because the saver reads its files when it is
// created. The engine owns the returned saver, so a caller takes what it needs while its engine is
// still alive.
template <class Saver, class... Args>
Saver* createSaver(eng::Engine& engine, const fs::path& folder, const Args&... args) {
    engine.setFolders({folder, eng::Folders::findContentFolder("", "")});
    return engine.createObject(Saver::kTypeName)->template addComponent<Saver>(args...);
}

// Record is a pointer to one of the saver's record members. A new engine is built per call, so a
// second read of the same folder knows only what the files hold.
template <auto Record>
std::string armoryText(const fs::path& folder) {
    eng::Engine engine;
    return recordText(createSaver<ArmoryDataSaver>(engine, folder, shippedAssets())->*Record);
}

std::string metaText(const fs::path& folder) {
    eng::Engine engine;
    return recordText(createSaver<MetaDataSaver>(engine, folder)->metaData);
}

void runSave(std::string_view input, const std::string& fileName, LoadedText loaded, const std::string& newPlayer) {
    const fs::path folder = fuzz::freshFolder();
    const fs::path file = folder / fileName;
    fuzz::writeFile(file, input);
    const std::string first = loaded(folder);
    // The folder gives the verdict: a file still in place was taken, one that is gone was refused.
    if (!eng::files::exists(file)) {
        fs::path aside = file;
        // Appended to the whole name, so "a.json" is looked for as "a.json.broken".
        aside += ".broken";
        FUZZ_CHECK(eng::files::exists(aside), "a refused save was neither kept nor moved aside");
        FUZZ_CHECK(first == newPlayer, "a refused save left " + first + " instead of the new player's record");
        return;
    }
    // Replaces the input with the saver's own text. A level of -3 in a save that is taken has
    // become 0 in this text, and the second read must leave it at 0.
    fuzz::writeFile(file, first);
    const std::string second = loaded(folder);
    FUZZ_CHECK(eng::files::exists(file), "a save written by the game was refused: " + first);
    FUZZ_CHECK(second == first, "saved as " + first + ", read back as " + second);
}

using FileName = std::string (*)();

// The file name and a new player's record are read once, on the target's first input.
fuzz::Target saveTarget(const char* name, FileName fileName, LoadedText loaded) {
    struct Known {
        std::string file, newPlayer;
    };
    // Copies of the lambda share this state. It stays empty at registration, which runs during
    // static initialisation, so no content is loaded before an input arrives; for the same reason
    // the file name comes in as a function.
    auto known = std::make_shared<std::optional<Known>>();
    return {name, 2048, "json", {}, [fileName, loaded, known](std::string_view input) {
                if (!*known) *known = Known{fileName(), loaded(fuzz::freshFolder())};
                runSave(input, (*known)->file, loaded, (*known)->newPlayer);
            }};
}

// Must build the name as ArmoryDataSaver::savePath does. Under another name the input would lie
// unread, stay in place and pass for a save that was taken.
template <std::string SavingNameSO::*Name>
std::string armoryFile() {
    return shippedAssets().saveData.get()->*Name + ".json";
}

std::string metaFile() { return MetaDataSaver::kSaveFile; }
std::string attackFile() { return MetaDataSaver::kAttackFile; }

std::string attackText(const fs::path& folder) {
    eng::Engine engine;
    return recordText(createSaver<MetaDataSaver>(engine, folder)->attackData);
}

// Both template arguments must mean the same record, since runSave writes the text of the second
// into the file named by the first.
const fuzz::Registration rocket{
    saveTarget("save_rocket", armoryFile<&SavingNameSO::RocketSaveName>, armoryText<&ArmoryDataSaver::rocket>)};
const fuzz::Registration plane{
    saveTarget("save_plane", armoryFile<&SavingNameSO::PlaneSaveName>, armoryText<&ArmoryDataSaver::plane>)};
const fuzz::Registration gun{saveTarget("save_gun", armoryFile<&SavingNameSO::GunSaveName>, armoryText<&ArmoryDataSaver::gun>)};
const fuzz::Registration skin{
    saveTarget("save_skin", armoryFile<&SavingNameSO::skinSaveName>, armoryText<&ArmoryDataSaver::skin>)};
const fuzz::Registration cards{
    saveTarget("save_cards", armoryFile<&SavingNameSO::cardSaveName>, armoryText<&ArmoryDataSaver::card>)};
const fuzz::Registration loot{
    saveTarget("save_loot", armoryFile<&SavingNameSO::lootSaveName>, armoryText<&ArmoryDataSaver::loot>)};
const fuzz::Registration indicators{
    saveTarget("save_indicators", armoryFile<&SavingNameSO::indicatorSaveName>, armoryText<&ArmoryDataSaver::indicator>)};
const fuzz::Registration playerData{saveTarget("save_player_data", metaFile, metaText)};
const fuzz::Registration attackData{saveTarget("save_attack_data", attackFile, attackText)};

}  // namespace
