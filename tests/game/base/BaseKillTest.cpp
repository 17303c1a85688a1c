// Kill tables of the base's damage and repair: each runs in a child process killed at every step
// of its durable writes in turn; a restart must find the base as before (undamaged, or damaged with
// its cost) or as after, never damaged without a repair cost or mended with one still owed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <utility>

#include "BaseWorld.h"
#include "common/KilledWriter.h"
#include "common/StoreSteps.h"
#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"
#include "game/SceneIndex.h"
#include "game/base/Base.h"
#include "scenes/Registry.h"

namespace {

namespace fs = std::filesystem;

using base_test::BaseOn;
using testing_support::StepCounter;
using testing_support::StopAt;

using Damage = std::pair<int, int>;  // attackedBaseNoPref, RepairBrickNoPref

Damage found(const fs::path& data) {
    eng::Prefs prefs(data / "prefs.db");
    return {prefs.getInt("attackedBaseNoPref", 0), prefs.getInt("RepairBrickNoPref", 0)};
}

}  // namespace

TEST(BaseKill, DamageAndItsRepairCostLandTogether) {
    struct Case {
        const char* what;
        Damage start;
        std::function<void(Base&)> act;
        Damage after;  // worked out by hand: level 11, unlock at 7, 4 steps
    };
    const Case cases[] = {
        {"the wave's last attack", {0, 0}, [](Base& b) { b.AttackBase(4, true); }, {4, 305}},
        {"the repair", {4, 305}, [](Base& b) { b.ResetBaseAttackNo(); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUp = [&](const fs::path& data) {
            eng::Prefs prefs(data / "prefs.db");
            prefs.setInt("levelNoPref", 10);
            prefs.setInt("PlayerBasePartNoPref", 4);
            prefs.setInt("prevBaseHealthpref", 80);
            prefs.setInt("attackedBaseNoPref", c.start.first);
            prefs.setInt("RepairBrickNoPref", c.start.second);
        };
        auto play = [&](const fs::path& data, eng::StoreObserver* observer) {
            BaseOn world(data);
            eng::setStoreObserver(observer);
            c.act(*world.base);
            eng::setStoreObserver(nullptr);
        };
        int total = 0;
        {
            testing_support::TempDir data;
            setUp(data.path());
            StepCounter counter;
            play(data.path(), &counter);
            total = counter.steps;
        }
        ASSERT_GE(total, 1);
        for (int at = 1; at <= total + 1; ++at) {
            testing_support::TempDir data;
            setUp(data.path());
            testing_support::killAfterReports(at, [&](const testing_support::ReportStep& report) {
                StopAt stop(at, report);
                play(data.path(), &stop);
                for (;;) report(-1);
            });
            const Damage d = found(data.path());
            EXPECT_TRUE(d == c.start || d == c.after)
                << "killed at step " << at << " of " << total << ": " << d.first << ", " << d.second;
            if (at == total + 1) EXPECT_EQ(d, c.after);
        }
    }
}
