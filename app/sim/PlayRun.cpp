/*
 * Lets the autopilot play a number of levels and reports a row for each, with totals of time and
 * memory. playLevels drives the loop: the pilot acts, a finished or stuck row is closed, the
 * engine steps, and a newly loaded level scene opens the next row. RowTracker reads the game's
 * objects and prefs between opened and close to fill the row. The second playLevels builds a
 * session of its own and hands it to the first.
 */
#include "app/sim/PlayRun.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/combat/basemanager.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/endPart.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"

namespace sim {

namespace {

// The way from the first scene to the first level, and between levels, takes a few seconds.
constexpr double kBetweenLevelsTimeout = 60;

bool levelScene(int index) { return index == SceneIndex::kLevel.index || index == SceneIndex::kBossStage.index; }

bool shown(const eng::Ref<eng::SceneObject>& panel) { return panel && panel->activeInHierarchy(); }

// The fail panel's own words, as the report names them.
std::string failureCause(const IngameUI& ui) {
    // The comparison is with the exact text on the panel, so a change of wording there makes the
    // report show the raw text instead of the cause's name.
    if (shown(ui.PlanefailPanel)) {
        const std::string said = ui.failpaneltext ? ui.failpaneltext->text() : std::string();
        if (said == "飞机被摧毁!") return "plane destroyed";
        if (said == "导弹出界 !") return "out of missiles";
        return said.empty() ? "plane panel" : said;
    }
    if (shown(ui.failPanel)) return "too little power";
    // Reached when neither fail panel is on screen as the level is left.
    return "left early";
}

// Returns the number after the first line that starts with `field`, or 0 when the file or the line
// is missing. The field is passed with its colon so that a longer name cannot match.
long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) {
            // atol skips the blanks before the number and stops at the unit after it.
            kb = std::atol(line + n);
            break;
        }
    std::fclose(f);
    return kb;
}

// Follows the level in play from the game's state, for the report only.
class RowTracker {
public:
    // The options are held by reference and must outlive the tracker.
    RowTracker(eng::Engine& engine, const PlayOptions& options) : engine_(engine), options_(options) {}

    bool open() const { return row_.has_value(); }
    // Game time, not wall time, so the level limit does not depend on how fast the run goes.
    double openSeconds() const { return engine_.time().time - openedAt_; }

    // Starts a fresh row and notes the balances, time and frame that close later subtracts. The
    // objects are looked up again because each level is a newly loaded scene.
    void opened() {
        eng::Engine& e = engine_;
        row_.emplace();
        row_->scene = e.scenes().activeIndex();
        eng::Prefs* prefs = e.prefs();
        // The pref holds a count from 0 and the row a number from 1: a stored 4 is level 5. close
        // relies on this offset.
        row_->level = (prefs ? prefs->getInt("levelNoPref", 0) : 0) + 1;
        startCoins_ = prefs ? prefs->getInt("cashPref", 0) : 0;
        startBricks_ = prefs ? prefs->getInt("brickNoPref", 0) : 0;
        openedAt_ = e.time().time;
        openedFrame_ = e.time().frameCount;
        ui_ = e.findComponent<IngameUI>(true);
        swarm_ = e.findComponent<newrocketContrlr>(true);
        end_ = e.findComponent<endPart>(true);
        forced_ = false;
        planeFailSeen_ = false;
        if (row_->scene == SceneIndex::kBossStage.index) {
            const basemanager* bosses = e.findComponent<basemanager>(true);
            // Also counted from 1; without a basemanager it reads "boss 1".
            row_->layout = "boss " + std::to_string((bosses ? bosses->baseLevelNo : 0) + 1);
        } else if (const ringmanager* rM = e.findComponent<ringmanager>(true)) {
            // Keeps the file name without folder and extension: a/b7.json gives b7.
            row_->layout = std::filesystem::path(rM->l.id).stem().string();
            row_->minPower = rM->l.minPower;
            row_->maxPower = rM->l.maxPower;
        }
    }

    // After each frame.
    void watch() {
        if (!row_) return;
        newrocketContrlr* swarm = swarm_.get();
        // Taken once, on the first frame the end is seen as reached, so later changes to power and
        // missile count do not alter the row.
        if (swarm && !row_->reachedEnd && end_ && end_->reached()) {
            row_->reachedEnd = true;
            row_->power = swarm->currentPowerNo;
            row_->missiles = swarm->spawnCount;
        }
        if (swarm && options_.forceMissiles > 0 && !forced_ && swarm->StartDropRocket) {
            // Set before the count is looked at, so the top-up is tried once per level. With 50
            // asked for and 30 there, 20 are added; with 60 there, none.
            forced_ = true;
            const int extra = options_.forceMissiles - swarm->spawnCount;
            if (extra > 0) swarm->operations().call("AddRocket", static_cast<float>(extra));
        }
        if (const IngameUI* ui = ui_.get()) {
            const bool planeFail = shown(ui->PlanefailPanel);
            // The panel goes only with a revive; skips and replays leave with it on screen.
            if (planeFailSeen_ && !planeFail) row_->revived = true;
            // Remembered for the next frame: a revive is a panel seen on one frame and gone on a
            // later one.
            planeFailSeen_ = planeFail;
        }
    }

    // The armory as it stands: the coins its levels cost (the autopilot buys with coins only) and
    // the unlocked items' levels, "missiles 2,0 planes 1 guns 0".
    void armoryTotals(LevelRow& row) const {
        // Without a save the row's armory fields stay as they were.
        const ArmoryDataSaver* save = engine_.findComponent<ArmoryDataSaver>(true);
        if (!save || !save->armoryData) return;
        const char* names[] = {"missiles", "planes", "guns"};
        const int unlocked[] = {save->rocket.totalUnlocked, save->plane.totalUnlocked, save->gun.totalUnlocked};
        // The index serves both arrays here and the save's own lookups, so the order missiles,
        // planes, guns must stay the same in all of them.
        for (int c = 0; c < 3; ++c) {
            row.itemLevels += (c ? " " : "") + std::string(names[c]) + " ";
            for (int i = 0; i < unlocked[c]; ++i) {
                const int level = save->GetArmoryItemLevel(c, i);
                row.itemLevels += (i ? "," : "") + std::to_string(level);
                // An item at level 3 has cost the prices at 0, 1 and 2.
                for (int l = 0; l < level; ++l) row.coinsSpent += save->GetItemsCashData(c, i, l);
            }
        }
    }

    // The skins held, and the coins the shop took for them since the play began.
    void skinTotals(LevelRow& row) const {
        if (const ArmoryDataSaver* save = engine_.findComponent<ArmoryDataSaver>(true)) {
            for (int owned : save->skin.rareSkinsUnlock) row.skinsOwned += owned == 1 ? 1 : 0;
            for (int owned : save->skin.epicSkinsUnlock) row.skinsOwned += owned == 1 ? 1 : 0;
        }
        // The counter is static and runs on across plays, so the value from the tracker's start is
        // taken off.
        row.skinCoins = static_cast<int>(shopmanager::skinCoinsSpent - skinCoinsAtStart_);
    }

    // Needs an open row, so callers test open() first. The row is moved out of play before the
    // totals are read, and open() is false from then on.
    LevelRow close(bool stuck) {
        LevelRow row = *row_;
        row_.reset();
        eng::Prefs* prefs = engine_.prefs();
        const int levelNow = prefs ? prefs->getInt("levelNoPref", 0) : 0;
        row.coinsTotal = prefs ? prefs->getInt("cashPref", 0) : 0;
        row.bricksTotal = prefs ? prefs->getInt("brickNoPref", 0) : 0;
        // The change over the level, so it is negative when more was spent than earned.
        row.coins = row.coinsTotal - startCoins_;
        row.bricks = row.bricksTotal - startBricks_;
        armoryTotals(row);
        skinTotals(row);
        row.frames = engine_.time().frameCount - openedFrame_;
        const IngameUI* ui = ui_.get();
        if (ui) row.stars = ui->starVal;
        // Level 5 opens with the pref at 4. If the pref is 5 or more now, the level was passed: a
        // win with the win panel on screen, else a skip. A pref still at 4 is a fail. Running out
        // of time goes before all of these.
        if (stuck) {
            row.result = "stuck";
        } else if (levelNow >= row.level) {
            row.result = ui && shown(ui->winPanel) ? "win" : "skip";
        } else {
            row.result = "fail";
        }
        if (row.result != "win" && ui) row.cause = stuck ? "no end in time" : failureCause(*ui);
        return row;
    }

private:
    eng::Engine& engine_;
    const PlayOptions& options_;
    std::optional<LevelRow> row_;
    int startCoins_ = 0, startBricks_ = 0;
    // Read when the tracker is built, so it covers the whole play and not one level.
    int64_t skinCoinsAtStart_ = shopmanager::skinCoinsSpent;
    double openedAt_ = 0;
    int64_t openedFrame_ = 0;
    eng::Ref<IngameUI> ui_;
    eng::Ref<newrocketContrlr> swarm_;
    eng::Ref<endPart> end_;
    bool forced_ = false;
    bool planeFailSeen_ = false;
};

}  // namespace

long residentKb() { return statusKb("VmRSS:"); }
// The highest resident size the process has reached, which never falls, unlike residentKb.
long peakResidentKb() { return statusKb("VmHWM:"); }

PlayResult playLevels(Session& session, const PlayOptions& options) {
    using Clock = std::chrono::steady_clock;
    eng::Engine& engine = session.engine();
    autopilot::Autopilot pilot(options.pilot);
    RowTracker tracker(engine, options);
    PlayResult result;
    const auto wallStart = Clock::now();
    const int64_t frameStart = engine.time().frameCount;
    const double timeStart = engine.time().time;
    int loads = engine.scenes().loadCount();
    // Unscaled time, so that waiting between levels still runs out when the game's time scale is
    // 0.
    double outsideSince = engine.time().unscaledTime;
    // The session may already stand in a level, and then no load would come to open its row.
    if (levelScene(engine.scenes().activeIndex())) tracker.opened();

    while (static_cast<int>(result.rows.size()) < options.levels) {
        pilot.act(engine);
        const bool stuck = tracker.open() ? tracker.openSeconds() > options.levelTimeout
                                          : engine.time().unscaledTime - outsideSince > kBetweenLevelsTimeout;
        // The row is closed while the load is still pending, because the panels and counters it
        // reads belong to the scene about to go.
        if (tracker.open() && (engine.scenes().loadPending() || stuck)) {
            result.rows.push_back(tracker.close(stuck));
            result.measure.rssKb.push_back(residentKb());
            outsideSince = engine.time().unscaledTime;
            if (options.onRow) options.onRow(result.rows.back(), static_cast<int>(result.rows.size()));
        }
        // A level that ran out of time has its row by now; getting stuck between levels adds none.
        if (stuck) {
            result.stuck = true;
            break;
        }
        // Tested again after the row is added, so no further frame runs once the last level is in.
        if (static_cast<int>(result.rows.size()) >= options.levels || engine.quitRequested()) break;
        engine.step();
        // The load count is compared and not the scene index, since a replay or the next level can
        // load the same scene again.
        if (engine.scenes().loadCount() != loads) {
            loads = engine.scenes().loadCount();
            if (levelScene(engine.scenes().activeIndex())) tracker.opened();
        }
        tracker.watch();
    }
    result.measure.frames = engine.time().frameCount - frameStart;
    result.measure.gameSeconds = engine.time().time - timeStart;
    result.measure.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    result.measure.peakKb = peakResidentKb();
    return result;
}

PlayResult playLevels(const std::string& dataDir, uint64_t seed, const PlayOptions& options, const std::string& contentDir) {
    SessionOptions so;
    so.seed = seed;
    so.seedGiven = true;
    so.dataDir = dataDir;
    so.contentDir = contentDir;
    so.record = false;
    Session session(so);
    std::string error;
    // An empty object stands for a scenario with no settings or steps of its own.
    auto scenario = Scenario::parse(eng::Json::object(), error);
    if (!scenario || !session.setUp(*scenario, error)) {
        PlayResult failed;
        // A failed set-up comes back as stuck with no rows, and `error` tells it from a run that
        // got stuck in play.
        failed.stuck = true;
        failed.error = error;
        return failed;
    }
    return playLevels(session, options);
}

}  // namespace sim
