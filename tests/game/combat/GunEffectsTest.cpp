// What the targets call on the forward gun: the accuracy roll, the hit and explosion effects of the
// equipped gun, its icon, and the health bar a gate add-on shows while it is shot.
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Rng.h"
#include "engine/present/Recorder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/combat/AudioManager.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planegunmanager.h"
#include "game/run/VibrationManager.h"

namespace {

// A test world with one scene: the gun manager, the sound and vibration managers, a gate bar and a
// target. The constructor only registers the scene, so gun and target stay null until load()
// builds it.
struct EffectsWorld {
    explicit EffectsWorld(uint64_t seed = 7) : world(seed) {
        engine().module<eng::Recorder>();
        // The builder captures this and runs later, inside load(), so the struct must stay where
        // it was constructed until then.
        engine().scenes().add(1, "Gun", [this](eng::Engine& e) {
            e.createObject("AudioManager")->addComponent<AudioManager>();
            e.createObject("VibrationManager")->addComponent<VibrationManager>();
            eng::SceneObject* fx = e.createObject("fx");
            gun = e.createObject("gunObj")->addComponent<planegunmanager>();
            // Each gun number indexes three parallel lists: hit effect, explosion effect and icon.
            // With three entries in each, the valid numbers are 0 to 2.
            for (int g = 0; g < 3; ++g) {
                const std::string no = std::to_string(g);
                gun->hitParticles.emplace_back(e.createObject("hit" + no, fx)->addComponent<eng::ParticleSystem>());
                gun->ExplodeParticles.emplace_back(e.createObject("boom" + no, fx)->addComponent<eng::ParticleSystem>());
                gun->allGunImg.push_back("gun_" + no);
            }
            // Read when the scene is built, so a different starting gun has to be set on the
            // struct before load().
            gun->gunNo = gunNo;
            eng::SceneObject* bar = e.createObject("gateHshow");
            // A scale other than 1 shows that startScale is taken from the object itself.
            bar->transform().setLocalScale({2, 2, 2});
            gun->gateHshow = bar->addComponent<PlaneHealthShow>();
            gun->gateHshow->Filler = e.createObject("Filler", bar)->addComponent<eng::Image>();
            gun->gateHshow->isRingBar = true;
            // Hidden at first, so SetDroneFiller has to show it.
            bar->setActive(false);
            target = e.createObject("addon");
        });
    }
    void load() {
        engine().scenes().load(1);
        engine().step();
    }
    eng::Engine& engine() { return world.engine; }
    eng::Recorder& recorder() { return engine().module<eng::Recorder>(); }

    testing_support::TestWorld world;
    planegunmanager* gun = nullptr;
    eng::SceneObject* target = nullptr;
    // Gun 1 is neither the first gun nor the fallback, so "hit1" and "boom1" cannot come from a
    // default index.
    int gunNo = 1;
};

TEST(GunEffects, AccuracyRollsAWholeNumberBelowAHundredAgainstThePercentage) {
    // Full accuracy never misses.
    EffectsWorld full;
    // The draws run from 0 to 99, so a percentage of 100 is above the highest of them.
    full.load();
    full.gun->bulletAccuracy = 100;
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(full.gun->CheckAccuracuy());

    // Zero accuracy hits exactly when the draw is 0; the draws are the logic stream's, so the
    // same seed replays them.
    EffectsWorld none(11);
    // Loading must take no draw from the logic stream, or the replay below would be out of step
    // from the first roll.
    none.load();
    none.gun->bulletAccuracy = 0;
    eng::Rng same(11);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        // Both generators advance by one draw per round. A second draw inside CheckAccuracuy would
        // break the match.
        const bool zero = same.range(0, 100) == 0;
        const bool hit = none.gun->CheckAccuracuy();
        ASSERT_EQ(hit, zero) << "draw " << i;
        hits += hit;
    }
    EXPECT_GT(hits, 0);  // 2000 draws do meet a 0
    // One draw in 100 is a 0, so about 20 hits are expected in 2000; 60 leaves a wide margin.
    EXPECT_LT(hits, 60);
}

TEST(GunEffects, HitAndExplosionPlayTheEquippedGunsEffectsWhereTheTargetIs) {
    EffectsWorld w;
    w.load();
    // Events from loading fall before the mark. Both effect calls fall after it, so the single
    // blast and the single haptic are the total for the hit and the explosion together.
    const size_t mark = w.recorder().mark();
    w.gun->PlayHitParticle({1, 2, 3});
    EXPECT_EQ(w.gun->currentHitParticle->object().name(), "hit1");
    EXPECT_EQ(w.gun->currentHitParticle->transform().position(), eng::Vec3(1, 2, 3));
    EXPECT_TRUE(w.gun->currentHitParticle->isPlaying());

    w.gun->PlayExplodeParticle({4, 5, 6});
    auto* boom = w.gun->currentExplodeParticle.get();
    EXPECT_EQ(boom->object().name(), "boom1");
    EXPECT_EQ(boom->transform().position(), eng::Vec3(4, 5, 6));
    EXPECT_TRUE(boom->isPlaying());
    size_t blasts = 0, haptics = 0;
    for (const auto& ev : w.recorder().since(mark)) {
        if (ev.kind == "sound.play" && ev.object == "blast") ++blasts;
        if (ev.kind == "haptic") ++haptics;
    }
    EXPECT_EQ(blasts, 1u);
    EXPECT_EQ(haptics, 1u);

    // An enemy bullet on the plane always shows the first gun's hit.
    w.gun->PlayBulletHit({0, 0, 9});
    EXPECT_TRUE(w.gun->hitParticles[0]->isPlaying());
    EXPECT_EQ(w.gun->hitParticles[0]->transform().position(), eng::Vec3(0, 0, 9));
}

TEST(GunEffects, TheIconAndEffectsFollowTheGunAndABadGunNumberFallsBackToTheFirst) {
    EffectsWorld w;
    w.load();
    EXPECT_EQ(w.gun->GetCurrentImg(), "gun_1");
    w.gun->ChangeGun(2);
    EXPECT_EQ(w.gun->GetCurrentImg(), "gun_2");
    EXPECT_EQ(w.gun->currentHitParticle->object().name(), "hit2");
    // One below the first index, one past the last (three guns, so 3), and one far outside.
    for (int bad : {-1, 3, 99}) {
        w.gun->ChangeGun(bad);
        EXPECT_EQ(w.gun->GetCurrentImg(), "gun_0") << bad;
        EXPECT_EQ(w.gun->currentExplodeParticle->object().name(), "boom0") << bad;
    }
}

TEST(GunEffects, TheGateBarFillsAtOnceOnANewTargetAndTweensOnFurtherHits) {
    EffectsWorld w;
    w.load();
    PlaneHealthShow& bar = *w.gun->gateHshow;
    // The fourth argument, true, sets the fill directly: 6 of 8 is 0.75.
    bar.SetDroneFiller(6, 8, {0, 1, 20}, true, &w.target->transform(), "addon");
    EXPECT_FLOAT_EQ(bar.startScale, 2);  // recorded when first shown
    EXPECT_TRUE(bar.object().activeSelf());
    EXPECT_EQ(bar.transform().parent(), &w.target->transform());
    EXPECT_EQ(bar.transform().position(), eng::Vec3(0, 1, 20));
    EXPECT_FLOAT_EQ(bar.Filler->fillAmount(), 0.75f);
    EXPECT_EQ(bar.Obsname, "addon");

    // A ring bar shrunk by its last target takes its scale back on the next one.
    bar.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    bar.SetDroneFiller(8, 8, {0, 1, 20}, true, &w.target->transform(), "addon");
    EXPECT_EQ(bar.transform().localScale(), eng::Vec3(2, 2, 2));
    // Puts the fill back to 0.75, so the tween below has a known start.
    bar.SetDroneFiller(6, 8, {0, 1, 20}, true, &w.target->transform(), "addon");

    bar.SetDroneFiller(2, 8, {0, 1, 20}, false, &w.target->transform(), "addon");
    EXPECT_FLOAT_EQ(bar.Filler->fillAmount(), 0.75f);  // tweened, not set
    // Long enough for the tween to finish at 2 / 8 = 0.25.
    w.engine().runFor(0.25);
    EXPECT_FLOAT_EQ(bar.Filler->fillAmount(), 0.25f);

    bar.DisableObj();
    EXPECT_FALSE(bar.object().activeSelf());
}

}  // namespace
