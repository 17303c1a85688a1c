#include "game/base/MetaDataSaver.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/armory/RecordFile.h"

namespace {
constexpr int kMostFreeAttacks = 2;
}  // namespace

MetaDataSaver::MetaDataSaver() {
    auto& ops = operations();
    ENG_OP(ops, LoadGame);
    ENG_OP(ops, SaveGame);
    ENG_OP(ops, ResetForceBase);
    ENG_OP(ops, RemoveRevengeList);
}

void MetaDataSaver::onCreate() {
    saveFilePath = engine().folders().persistentData / kSaveFile;
    LoadGame();
}

void MetaDataSaver::LoadGame() {
    MetaData read = metaData;
    switch (readRecordFile(saveFilePath, read)) {
        case RecordFileRead::Missing: spdlog::info("There is no save files to load!"); return;
        case RecordFileRead::Broken: return;
        case RecordFileRead::Read: break;
    }
    // The counts index the revenge list and the free attacks of a cycle; a save can hold anything.
    const int revenge = std::clamp(read.revengeNo, 0, std::max(0, static_cast<int>(read.enemyName.size()) - 1));
    const int free = std::clamp(read.freeAttackNo, 0, kMostFreeAttacks);
    if (revenge != read.revengeNo || free != read.freeAttackNo)
        spdlog::error("{}: revengeNo {} and freeAttackNo {} out of range, used as {} and {}", kSaveFile, read.revengeNo,
                      read.freeAttackNo, revenge, free);
    read.revengeNo = revenge;
    read.freeAttackNo = free;
    metaData = std::move(read);
    spdlog::info("Load game complete! \nPlayer name: {}, Player Flag: {}", eng::Json(metaData.enemyName).dump(),
                 eng::Json(metaData.flagNo).dump());
}

void MetaDataSaver::SaveGame() {
    if (writeRecordFile(saveFilePath, metaData)) spdlog::info("Save file created at: {}", saveFilePath.string());
}

void MetaDataSaver::RemoveRevengeList() {
    MetaData& m = metaData;
    const size_t r = static_cast<size_t>(std::max(0, m.revengeNo));
    for (auto* list : {&m.flagNo, &m.loots})
        if (r < list->size()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(r));
    if (r < m.enemyName.size()) m.enemyName.erase(m.enemyName.begin() + static_cast<std::ptrdiff_t>(r));
    m.revengeNo = 0;
    m.isRevenge = false;
    SaveGame();
}

bool MetaDataSaver::CheckForceBase() {
    if (metaData.baseForceLand) return false;
    metaData.baseForceLand = true;
    SaveGame();
    return true;
}

void MetaDataSaver::ResetForceBase() {
    if (!metaData.baseForceLand) return;
    metaData.baseForceLand = false;
    SaveGame();
}

bool MetaDataSaver::writeState(nlohmann::ordered_json& out) const {
    out["baseUnlocked"] = metaData.baseUnlocked;
    out["baseForceLand"] = metaData.baseForceLand;
    out["freeAttackNo"] = metaData.freeAttackNo;
    out["AttackEntername"] = metaData.AttackEntername;
    out["AttackRvEntrance"] = metaData.AttackRvEntrance;
    out["enemies"] = metaData.enemyName.size();
    return true;
}
