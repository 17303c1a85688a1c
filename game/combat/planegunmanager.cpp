/*
 * Keeps the plane gun's firing values, picks the models and effects of gun gunNo, and fires
 * bullets from a pool. GetAbilities sets the base values, and the Add and Reduce methods move two
 * level counters from which fireRate and fireRange are recomputed, so gate gains survive a change
 * of gun. fireRate is a period in seconds, so a faster gun has a smaller number. fixedUpdate
 * counts delay down and calls fireBullet, which moves a bullet from availableBullets to
 * usedBullets; RestoreBullets moves it back when its flight ends.
 */
#include "game/combat/planegunmanager.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/AudioManager.h"
#include "game/combat/bullet.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "game/run/ringmanager.h"

eng::Ref<planegunmanager> planegunmanager::Instance;

planegunmanager::planegunmanager() {
    auto& ops = operations();
    ENG_OP(ops, AddFireRange);
    ENG_OP(ops, AddFireRate);
    ENG_OP(ops, ReduceFireRate);
    ENG_OP(ops, ReduceFireRange);
    ENG_OP(ops, StartShooting);
    ENG_OP(ops, StopShooting);
    ENG_OP(ops, ChangeGun);
    ENG_OP(ops, SetGun);
}

// References already set are kept, and the shared instances only fill the gaps. SetGun runs here
// as well as in start, so the per-gun picks are in place as soon as the gun exists.
void planegunmanager::onCreate() {
    eng::claimInstance(Instance, this);
    if (!aM) aM = AudioManager::instance;
    if (!vM) vM = VibrationManager::instance;
    SetGun();
}

// The armory's save names the equipped gun when it is created, after this gun: show that one.
void planegunmanager::start() { SetGun(); }

// Turns the armory's units into the ones used here: 4 shots per second become a period of 0.25 s,
// an accuracy of 0.5 becomes 50 percent, and a damage of 12.9 is cut to 12. The parameters
// fireRate and fireRange hide the members of the same names, so the members need this->.
void planegunmanager::GetAbilities(float fireRate, float fireRange, float damage, float criticalHit, float Accuracy) {
    bulletCriticalHit = criticalHit;
    // Zero or a negative rate gives no usable period, so the previous DefaultFireRate stays and
    // the later recalculation starts from it.
    if (fireRate > 0) {
        DefaultFireRate = 1.0f / fireRate;
    } else {
        spdlog::error("gun {} has fire rate {}; keeping the period of {} s", gunNo, fireRate, DefaultFireRate);
    }
    DefaultFireRange = fireRange;
    bulletAccuracy = Accuracy * 100.0f;
    bulletDamage = static_cast<int>(damage);
    if (fireRate > 0) this->fireRate = 1.0f / fireRate;
    this->fireRange = fireRange;
    // Gates collected before a re-equip still count on top of the new gun.
    AddFireRange(0);
    // Rebuilds the period from the base and the collected levels, replacing the plain value set
    // above: with a base of 0.5 s, AddRateVal 0.1 and level 2 it is 0.3 s, but not below
    // MaxFireRate.
    this->fireRate = std::max(MaxFireRate, DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel));
}

// Gives a usable index into a per-gun list, falling back to gun 0 when gunNo is negative or past
// the end. The result 0 for an empty list is not a valid index, so callers check for emptiness
// before indexing. reportedGun_ is shared by the lists, so a bad gun number is logged for the
// first list that lacks it and not again for the others.
size_t planegunmanager::gunIndex(size_t size, const char* list) const {
    if (gunNo >= 0 && static_cast<size_t>(gunNo) < size) return static_cast<size_t>(gunNo);
    if (size == 0) return 0;  // nothing authored to pick from
    if (reportedGun_ != gunNo) {
        reportedGun_ = gunNo;
        spdlog::error("{} and the other per-gun lists have no entry for gun {}; using gun 0", list, gunNo);
    }
    return 0;
}

void planegunmanager::ChangeGun(int GunNo) {
    spdlog::info("GunNo is : {}", GunNo);
    gunNo = GunNo;
    SetGun();
}

// Lists may be shorter than the number of guns, and each is indexed with its own size, so one can
// fall back to gun 0 while another still has the right entry. An empty list leaves the earlier
// pick as it was.
void planegunmanager::SetGun() {
    if (eng::SceneObject* parent = gunParent.get()) {
        eng::Transform& t = parent->transform();
        const int shown = static_cast<int>(gunIndex(static_cast<size_t>(t.childCount()), "gunParent"));
        for (int i = 0; i < t.childCount(); ++i) t.child(i)->object().setActive(i == shown);
    }
    if (!gunAnims.empty()) gAnim = gunAnims[gunIndex(gunAnims.size(), "gunAnims")];
    if (!muzzles.empty()) gMuzzle = muzzles[gunIndex(muzzles.size(), "muzzles")];
    if (!hitParticles.empty()) currentHitParticle = hitParticles[gunIndex(hitParticles.size(), "hitParticles")];
    if (!ExplodeParticles.empty())
        currentExplodeParticle = ExplodeParticles[gunIndex(ExplodeParticles.size(), "ExplodeParticles")];
    currentGunImg = GetCurrentImg();
    // Fire gates already on the track take the new gun's icon; later ones ask GetCurrentImg.
    if (gamemanager* gm = gamemanager::Instance.get())
        if (ringmanager* gates = gm->rM.get()) gates->SetFireRingIcon(currentGunImg);
}

std::string planegunmanager::GetCurrentImg() const {
    if (allGunImg.empty()) return {};
    return allGunImg[gunIndex(allGunImg.size(), "allGunImg")];
}

// Recomputes from the base and the level instead of adding to the range, so a call with 0 just
// applies the current level again. Only the range is capped, not the level: with base 10,
// AddRangeVal 1, MaxFireRange 12 and level 5 the range is 12, and it is still 12 at level 4.
void planegunmanager::AddFireRange(int val) {
    fireRangeLevel += val;
    fireRange = DefaultFireRange + AddRangeVal * static_cast<float>(fireRangeLevel);
    if (fireRange > MaxFireRange) fireRange = MaxFireRange;
    if (eng::SceneObject* blocker = RangeBlockerObj.get()) {
        eng::Vec3 p = blocker->transform().localPosition();
        p.x = fireRange;
        blocker->transform().setLocalPosition(p);
        // A jump, not a flight: it must not sweep through the bullets between its old and new place.
        if (auto* c = blocker->getComponent<eng::Collider>()) c->resetSweep();
    }
}

void planegunmanager::AddFireRate(int val) {
    fireRateLevel += val;
    fireRate = DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel);
    if (fireRate < MaxFireRate) fireRate = MaxFireRate;
}

// Cannot make the gun slower than its own base: at level 1 a reduction of 3 gives level -2 and a
// period above DefaultFireRate, so both are reset. Without resetting the level, later gains would
// first have to make up the negative count.
void planegunmanager::ReduceFireRate(int val) {
    fireRateLevel -= val;
    fireRate = DefaultFireRate - AddRateVal * static_cast<float>(fireRateLevel);
    if (fireRate > DefaultFireRate) {
        fireRate = DefaultFireRate;
        fireRateLevel = 0;
    }
}

void planegunmanager::ReduceFireRange(int val) {
    fireRangeLevel -= val;
    fireRange = DefaultFireRange + AddRangeVal * static_cast<float>(fireRangeLevel);
    if (fireRange < DefaultFireRange) {
        fireRange = DefaultFireRange;
        fireRangeLevel = 0;
    }
    AddFireRange(0);  // places the range blocker
}

void planegunmanager::StartShooting() {
    canShoot = true;
    if (gAnim) gAnim->setEnabled(true);
}

void planegunmanager::StopShooting() {
    canShoot = false;
    if (gAnim) gAnim->setEnabled(false);
}

// A roll equal to the percentage counts as a hit. The roll comes from the engine's logicRng, so
// each call advances that generator and changes the rolls after it.
bool planegunmanager::CheckAccuracuy() { return static_cast<float>(engine().logicRng().range(0, 100)) <= bulletAccuracy; }

bool planegunmanager::CheckCritcalHit() { return static_cast<float>(engine().logicRng().range(0, 100)) <= bulletCriticalHit; }

// Moves the one existing effect object instead of creating a new one, so a second hit takes over
// the effect of the first. The move comes first so that it plays at the new place.
void planegunmanager::playAt(eng::ParticleSystem* effect, eng::Vec3 position) {
    if (!effect) return;
    effect->transform().setPosition(position);
    effect->play();
}

void planegunmanager::PlayHitParticle(eng::Vec3 position) { playAt(currentHitParticle.get(), position); }

void planegunmanager::PlayExplodeParticle(eng::Vec3 position) {
    playAt(currentExplodeParticle.get(), position);
    if (aM) aM->PlayPlaneBullet("blast", gunNo);
    if (vM) vM->VibrateCollect();
}

// Uses the first hit effect whatever gun is equipped, unlike PlayHitParticle.
void planegunmanager::PlayBulletHit(eng::Vec3 position) {
    if (!hitParticles.empty()) playAt(hitParticles[0].get(), position);
}

// ---- Firing (physics step) -----------------------------------------------------------------

void planegunmanager::fixedUpdate() {
    // Returning here leaves delay as it is, so a gun that is stopped and started again waits out
    // the rest of its period. delay starts at 0, so the first shot comes on the first step with
    // canShoot set.
    if (!canShoot) return;
    if (delay <= 0) {
        // The step that fires does not count down: with a period of 0.25 s and a step of 0.125 s,
        // two counting steps follow the shot and the next one fires on the third.
        delay = fireRate;
        fireBullet();
    } else {
        delay -= static_cast<float>(time().fixedDeltaTime);
    }
}

void planegunmanager::fireBullet() {
    bullet* b = nullptr;
    // Takes the bullet that has been idle longest. An entry whose bullet no longer exists gives
    // null and is dropped, and the search goes on; a new bullet is created only when the list runs
    // out.
    while (!availableBullets.empty() && !b) {
        b = availableBullets.front().get();
        availableBullets.erase(availableBullets.begin());
    }
    if (!b) {
        eng::SceneObject* o = engine().templates().instantiate(engine(), spawnBullets, bulletParent.get());
        b = o ? o->getComponent<bullet>() : nullptr;
        if (!b) return;  // the template is logged by instantiate, or has no bullet
        // Set once at creation and kept through reuse, because a pooled bullet stays with this
        // gun.
        b->planegM = this;
        b->isPlaneGunBullet = true;
    }
    usedBullets.push_back(b);
    b->object().setActive(true);
    // Without a bulletParent the shot starts from the gun's own transform.
    eng::Transform* muzzle = bulletParent ? &bulletParent->transform() : &transform();
    b->SetPlaneBullet(gunNo, muzzle);
    if (gMuzzle) gMuzzle->play();
}

void planegunmanager::RestoreBullets(bullet* b) {
    if (!b) return;
    const auto is = [b](const eng::Ref<bullet>& r) { return r.get() == b; };
    // Once per flight: a second contact in the same step finds it already idle.
    if (std::any_of(availableBullets.begin(), availableBullets.end(), is)) return;
    b->object().setActive(false);
    // A bullet missing from usedBullets is still hidden and made idle; only the removal is
    // skipped.
    auto used = std::find_if(usedBullets.begin(), usedBullets.end(), is);
    if (used != usedBullets.end()) usedBullets.erase(used);
    availableBullets.push_back(b);
}

bool planegunmanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, gunNo);
    ENG_STATE(out, DefaultFireRate);
    ENG_STATE(out, DefaultFireRange);
    ENG_STATE(out, fireRate);
    ENG_STATE(out, fireRange);
    ENG_STATE(out, fireRateLevel);
    ENG_STATE(out, fireRangeLevel);
    ENG_STATE(out, bulletAccuracy);
    ENG_STATE(out, bulletDamage);
    ENG_STATE(out, bulletCriticalHit);
    ENG_STATE(out, canShoot);
    ENG_STATE(out, currentGunImg);
    // The pool is reported as two counts, not as the bullets themselves.
    out["availableBullets"] = availableBullets.size();
    out["usedBullets"] = usedBullets.size();
    return true;
}
