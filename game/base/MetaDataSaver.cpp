/*
 * Keeps the metagame's records in memory and mirrors them to two files. Both are loaded when the
 * component is created, and the methods that change a record save it before they return, so
 * callers need no save of their own. Opponents live in three lists matched by position, which is
 * why additions, removals and repairs have to keep them in step. Values read from disk are brought
 * into range before they replace the ones in memory.
 */
#include "game/base/MetaDataSaver.h"

#include <algorithm>
#include <functional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/armory/RecordFile.h"
#include "game/economy/PrefKeys.h"

MetaDataSaver::MetaDataSaver() {
    auto& ops = operations();
    ENG_OP(ops, LoadGame);
    ENG_OP(ops, LoadAttackData);
    ENG_OP(ops, SaveGame);
    ENG_OP(ops, SaveAttackGame);
    ENG_OP(ops, ResetForceBase);
    ENG_OP(ops, RemoveRevengeList);
    ENG_OP(ops, ResetAttackFreeCount);
    ENG_OP(ops, ReduceAttackFreeCount);
    ENG_OP(ops, ResetPartSegment);
    ENG_OP(ops, SetRevengeData);
    // These three return a value, which the wrappers drop to fit an operation without a result.
    ops.set("SetAttackFreeCOunt", std::function<void()>([this] { SetAttackFreeCOunt(); }));
    ops.set("AddEnemyShield", std::function<void()>([this] { AddEnemyShield(); }));
    ops.set("CheckForceBase", std::function<void()>([this] { CheckForceBase(); }));
}

void MetaDataSaver::onCreate() {
    // Both paths have to be set before the loads below, which read from them.
    saveFilePath = engine().folders().persistentData / kSaveFile;
    saveAttackFilePath = engine().folders().persistentData / kAttackFile;
    LoadGame();
    LoadAttackData();
}

void MetaDataSaver::LoadGame() {
    // Read into a copy, so nothing reaches metaData until the checks below have passed over it. A
    // missing or broken file leaves the current values in place.
    MetaData read = metaData;
    switch (readRecordFile(saveFilePath, read)) {
        case RecordFileRead::Missing: spdlog::info("There is no save files to load!"); break;
        case RecordFileRead::Broken: break;
        case RecordFileRead::Read: {
            // The arrays are parallel by opponent; a short one is padded, never cut, so no name is lost.
            const size_t n = read.enemyName.size();
            if (read.flagNo.size() < n || read.loots.size() < n)
                spdlog::warn("{}: {} opponents but {} flags and {} loots; the missing ones read as 0", kSaveFile, n,
                             read.flagNo.size(), read.loots.size());
            if (read.flagNo.size() < n) read.flagNo.resize(n, 0);
            if (read.loots.size() < n) read.loots.resize(n, 0);
            // The counts index the revenge list and the free attacks of a cycle; a save can hold anything.
            const bool revengeFits = read.revengeNo >= 0 && static_cast<size_t>(read.revengeNo) < std::max<size_t>(n, 1);
            // A stored count of 5 is used as 2, a negative one as 0.
            const int free = std::clamp(read.freeAttackNo, 0, kMostFreeAttacks);
            if (!revengeFits || free != read.freeAttackNo)
                spdlog::error("{}: revengeNo {} and freeAttackNo {} out of range, used as {} and {}", kSaveFile, read.revengeNo,
                              read.freeAttackNo, revengeFits ? read.revengeNo : 0, free);
            // With three opponents the marks 0 to 2 fit. An empty list is measured as if it had
            // one slot, so the resting mark 0 is not reported as an error.
            if (!revengeFits) {
                // A mark on no opponent would take a wrong one off the list.
                read.revengeNo = 0;
                read.isRevenge = false;
            }
            read.freeAttackNo = free;
            // The corrected values are only in memory at this point; they reach the file with the
            // next SaveGame.
            metaData = std::move(read);
            spdlog::info("Load game complete! \nPlayer name: {}, Player Flag: {}", eng::Json(metaData.enemyName).dump(),
                         eng::Json(metaData.flagNo).dump());
            break;
        }
    }
    // Runs whichever way the file read went, since the base level comes from the preferences and
    // not from the save.
    if (eng::Prefs* prefs = engine().prefs()) baseLevelNopref = PrefKeys::baseLevelNopref.read(*prefs, baseLevelNopref);
}

void MetaDataSaver::LoadAttackData() {
    AttackData read = attackData;
    switch (readRecordFile(saveAttackFilePath, read)) {
        case RecordFileRead::Missing: spdlog::info("There is no Attack files to load!"); return;
        case RecordFileRead::Broken: return;
        case RecordFileRead::Read: break;
    }
    // Only the lower bound can be checked here. The number of segments is known to the caller of
    // AddPartSegment, which stops advancing at that limit.
    if (read.CurrentsegmentNo < 0) {
        spdlog::error("{}: CurrentsegmentNo {} is below 0, used as 0", kAttackFile, read.CurrentsegmentNo);
        read.CurrentsegmentNo = 0;
    }
    attackData = read;
    spdlog::info("Load Attackgame complete!");
}

void MetaDataSaver::SaveGame() {
    if (writeRecordFile(saveFilePath, metaData)) spdlog::info("Save file created at: {}", saveFilePath.string());
}

void MetaDataSaver::SaveAttackGame() {
    if (writeRecordFile(saveAttackFilePath, attackData))
        spdlog::info("Save Attack file created at: {}", saveAttackFilePath.string());
}

// The shared gate for indexed access. A false result makes the getters return their empty value
// and the changing methods leave the lists alone; on an empty list even index 0 is refused.
bool MetaDataSaver::inList(int index, size_t size, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    spdlog::error("MetaDataSaver: {} {} is past the {} stored", what, index, size);
    return false;
}

std::string MetaDataSaver::GetEnemyName(int index) const {
    return inList(index, metaData.enemyName.size(), "opponent") ? metaData.enemyName[static_cast<size_t>(index)] : std::string{};
}

int MetaDataSaver::GetFlgNo(int index) const {
    return inList(index, metaData.flagNo.size(), "flag") ? metaData.flagNo[static_cast<size_t>(index)] : 0;
}

int MetaDataSaver::GetLoot(int index) const {
    return inList(index, metaData.loots.size(), "loot") ? metaData.loots[static_cast<size_t>(index)] : 0;
}

int MetaDataSaver::GetEnemyCount() const { return static_cast<int>(metaData.enemyName.size()); }

int MetaDataSaver::GetLootCount() const { return static_cast<int>(metaData.loots.size()); }

// Adds no loot. AddLoot has to follow once for each opponent, because the loot belongs to whoever
// has the same position in the name list.
void MetaDataSaver::AddEnemyData(const std::string& name, int flgNo) {
    metaData.enemyName.push_back(name);
    metaData.flagNo.push_back(flgNo);
    SaveGame();
}

void MetaDataSaver::ReplaceEnemyData(int index, const std::string& name, int flgNo) {
    if (!inList(index, metaData.enemyName.size(), "opponent")) return;
    const auto i = static_cast<size_t>(index);
    metaData.enemyName[i] = name;
    // The flag list can be shorter than the names, so it is grown to reach this slot, with 0 in
    // the gap.
    if (i >= metaData.flagNo.size()) metaData.flagNo.resize(i + 1, 0);
    metaData.flagNo[i] = flgNo;
    SaveGame();
}

void MetaDataSaver::AddLoot(int Loot) {
    metaData.loots.push_back(Loot);
    SaveGame();
}

// The index is stored as given; RemoveRevengeList and the next LoadGame are where it is compared
// with the list.
void MetaDataSaver::SetRevengeData(int index) {
    metaData.revengeNo = index;
    metaData.isRevenge = true;
    SaveGame();
}

// Takes the opponent out of all three lists at the same position, so later ones move down: without
// number 1 of three, number 2 becomes number 1 and indexes held elsewhere no longer match.
// isRevenge is not consulted, so call this only after SetRevengeData; an unset mark of 0 would
// remove the first opponent.
void MetaDataSaver::RemoveRevengeList() {
    MetaData& m = metaData;
    const int r = m.revengeNo;
    if (inList(r, m.enemyName.size(), "revenge opponent")) {
        const auto at = static_cast<std::ptrdiff_t>(r);
        m.enemyName.erase(m.enemyName.begin() + at);
        // A shorter list may have no entry at this position, and then there is nothing to erase
        // from it.
        for (auto* list : {&m.flagNo, &m.loots})
            if (static_cast<size_t>(r) < list->size()) list->erase(list->begin() + at);
    }
    // The mark is cleared even if the index was refused, so a bad one cannot linger.
    m.revengeNo = 0;
    m.isRevenge = false;
    SaveGame();
}

void MetaDataSaver::SaveAttackEnterName(const std::string& name) {
    metaData.AttackEntername = name;
    SaveGame();
}

void MetaDataSaver::SaveRvEntrance(const std::string& name) {
    metaData.AttackRvEntrance = name;
    SaveGame();
}

int MetaDataSaver::SetAttackFreeCOunt() {
    // Once the count is at its limit nothing changes, so nothing is written and the same count
    // comes back.
    if (metaData.freeAttackNo <= kMostFreeAttacks - 1) {
        ++metaData.freeAttackNo;
        SaveGame();
    }
    return metaData.freeAttackNo;
}

void MetaDataSaver::ResetAttackFreeCount() {
    metaData.freeAttackNo = 0;
    SaveGame();
}

void MetaDataSaver::ReduceAttackFreeCount() {
    // Undone before the early return, so the shield alternation is restored even when there is no
    // free attack to give back.
    if (flippedShield_) AddEnemyShield();
    if (metaData.freeAttackNo <= 0) return;
    --metaData.freeAttackNo;
    SaveGame();
}

// Flips the alternation and returns its new value. The private flag flips along with it, so two
// calls cancel out and a later refund has nothing to undo.
bool MetaDataSaver::AddEnemyShield() {
    attackData.addEnemyShield = !attackData.addEnemyShield;
    flippedShield_ = !flippedShield_;
    SaveAttackGame();
    return attackData.addEnemyShield;
}

// True only for the call that uses up the permission; repeated calls get false until
// ResetForceBase. PlayerBase does that reset when a building completes.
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

int MetaDataSaver::AddPartSegment(int length, bool isStart) {
    // With a length of 4 the stored number climbs from 0 to 3 and stays there. A call with isStart
    // only reads it.
    if (!isStart && attackData.CurrentsegmentNo < length - 1) {
        ++attackData.CurrentsegmentNo;
        SaveAttackGame();
    }
    return attackData.CurrentsegmentNo;
}

void MetaDataSaver::ResetPartSegment() {
    attackData.CurrentsegmentNo = 0;
    SaveAttackGame();
}

bool MetaDataSaver::writeState(nlohmann::ordered_json& out) const {
    out["baseUnlocked"] = metaData.baseUnlocked;
    out["baseForceLand"] = metaData.baseForceLand;
    out["freeAttackNo"] = metaData.freeAttackNo;
    out["AttackEntername"] = metaData.AttackEntername;
    out["AttackRvEntrance"] = metaData.AttackRvEntrance;
    out["enemies"] = metaData.enemyName.size();
    out["isRevenge"] = metaData.isRevenge;
    out["revengeNo"] = metaData.revengeNo;
    out["addEnemyShield"] = attackData.addEnemyShield;
    out["CurrentsegmentNo"] = attackData.CurrentsegmentNo;
    return true;
}
