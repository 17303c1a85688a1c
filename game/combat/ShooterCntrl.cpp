/*
 * Each update first turns the turret from the finger's movement, then casts a ray from the camera
 * and lets the result drive two things: the zoom state with its reticle and gun effects, and
 * ShootBullet, which recycles bullets from the pools. SetGuns has to run before the effects and
 * muzzles mean anything, because it copies the selected gun's animators, flashes and bullet
 * positions out of the parallel lists into the single fields that the other methods use. Damage
 * arrives separately through Hurt and PlaneHurt, and both end in die, whose isDead flag stops
 * update from aiming or firing again.
 */
#include "game/combat/ShooterCntrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/combat/AIManager.h"
#include "game/combat/AudioManager.h"
#include "game/combat/GameExitManager.h"
#include "game/combat/bullet.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"

namespace {

// A ray hit on an object with one of these tags zooms and fires; a hit on another tag only holds
// back the next shot.
constexpr const char* kShootable[] = {"zoom", "enemy", "Rocket", "Buildings", "pieces", "Ground", "obs", "drop"};

bool isShootable(const eng::SceneObject& o) {
    return std::any_of(std::begin(kShootable), std::end(kShootable), [&](const char* t) { return o.compareTag(t); });
}

// Linear, not spherical: the aim eases in the way the turret always has.
eng::Quat towardsLinear(eng::Quat from, const eng::Quat& to, float t) {
    // A quaternion and its negation are the same rotation, so flipping one when the dot product is
    // negative makes the blend take the short way round.
    if (glm::dot(from, to) < 0) from = -from;
    // Blending componentwise shortens the quaternion, hence the normalize. The clamp on t keeps a
    // long frame from overshooting the target.
    return glm::normalize(glm::lerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}

// The signed difference from a to b the short way round, in (-180, 180].
float signedAngle(float a, float b) {
    // fmod keeps the sign of its first operand, so a negative remainder is lifted by a turn before
    // folding. From 350 to 10: -340 becomes 20. From 10 to 350: 340 becomes -20.
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360;
    return d > 180 ? d - 360 : d;
}

// Accepts null because pick returns an empty reference when a gun has no entry in a list.
void enable(eng::Animator* a, bool on) {
    if (a) a->setEnabled(on);
}

void heat(eng::Animator* a, bool on) {
    if (a) a->setBool("Heat", on);
}

}  // namespace

// The names given to callLater and cancelCalls in this class (StartZoom, StopZoom, OffGun) are
// among those registered here, so a rename has to change the strings too.
ShooterCntrl::ShooterCntrl() {
    auto& ops = operations();
    ENG_OP(ops, SetGuns);
    ENG_OP(ops, StopSHooting);
    ENG_OP(ops, ChangePos);
    ENG_OP(ops, ShootBullet);
    ENG_OP(ops, PlaneHurt);
    ENG_OP(ops, StartZoom);
    ENG_OP(ops, StopZoom);
    ENG_OP(ops, OffGun);
}

// References that are already set are kept; the singletons only fill the gaps. SetGuns comes last
// because it reads gM and aM.
void ShooterCntrl::onCreate() {
    isDevice = true;
    if (!audioM) audioM = AudioManager::instance;
    if (!aM) aM = AIManager::Instance;
    if (!gM) gM = gamemanager::Instance;
    if (setGun) SetGuns(true);
}

// Euler angles may come back as 350 where the limits say -10, so the value is shifted by a turn
// before it is judged. With limits -30 and 20, 350 becomes -10 and is returned; 40 becomes -320,
// which is still outside, and lies 20 degrees from the upper end against 70 from the lower, so the
// result is 20. When the range neither straddles zero nor lies wholly above it, a plain clamp is
// used.
float ShooterCntrl::ClampAngle(float angle, float min, float max) {
    if (min > max) std::swap(min, max);
    const bool outside = angle < min || angle > max;
    if (min < 0 && max > 0 && outside) angle -= 360;
    else if (min > 0 && outside) angle += 360;
    else return std::min(std::max(angle, min), max);
    if (angle >= min && angle <= max) return angle;
    return std::abs(signedAngle(angle, min)) < std::abs(signedAngle(angle, max)) ? min : max;
}

// ---- Each frame --------------------------------------------------------------------------

void ShooterCntrl::update() {
    // The quit question takes every tap while it shows.
    if (!StartMoving || !canshoot || isDead || GameExitManager::showExit) return;
    aim();
    fire();
}

// Only the first finger steers, and only in frames where it moved; a resting finger leaves the
// rotation as it is, even if the easing has not reached the target.
void ShooterCntrl::aim() {
    const eng::Input& input = engine().module<eng::Input>();
    if (input.touchCount() < 1) return;
    const eng::Touch t = input.touch(0);
    if (t.phase != eng::TouchPhase::Moved) return;
    const float toRadians = eng::math::kPi / 180.0f;
    // With rotationSpeed 4, a drag of 90 gives 90 * 4 / 18 = 20, and the factor pi / 180 brings
    // that to about 0.35.
    xValue = t.deltaPosition.x * rotationSpeed / 18.0f * toRadians;
    yValue = t.deltaPosition.y * rotationSpeed / 18.0f * toRadians;
    targetRotation.x -= yValue;
    targetRotation.y += xValue;
    eng::Transform& tr = transform();
    // The blend factor is ten times the frame time, so a frame of 1/60 s covers about a sixth of
    // the remaining way, and one of 0.1 s or longer covers all of it.
    tr.setLocalRotation(
        towardsLinear(tr.localRotation(), eng::math::fromEuler(targetRotation), static_cast<float>(time().deltaTime) * 10.0f));
    // The limits apply to the eased result, after the blend. Blending can bring in some roll, so z
    // is reset to keep the turret upright.
    eng::Vec3 e = tr.localEulerAngles();
    e.x = ClampAngle(e.x, xClamp.x, xClamp.y);
    e.y = ClampAngle(e.y, yClamp.x, yClamp.y);
    e.z = 0;
    tr.setLocalEulerAngles(e);
}

void ShooterCntrl::fire() {
    const eng::Input& input = engine().module<eng::Input>();
    if (input.pointerHeld()) {
        eng::SceneObject* cam = mainCam.get();
        // An assigned mainCam wins; otherwise the engine's main camera is used, and with neither
        // the held pointer does nothing.
        if (!cam) {
            if (eng::Camera* main = eng::Camera::main(engine())) cam = &main->object();
        }
        if (cam) {
            const eng::Ray ray{cam->transform().position(), cam->transform().forward()};
            // The range is unlimited and the mask has only bit 8 cleared, so a bullet just fired
            // cannot become the target of the next ray.
            const auto hit =
                engine().module<eng::PhysicsWorld>().raycast(ray, std::numeric_limits<float>::infinity(), ~(1u << kBulletLayer));
            if (!hit) {
                // Acting only on the change of state matters: calling stopZooming in each frame
                // without a hit would cancel and queue the delayed calls over and over.
                if (isZoomed) stopZooming("Unshooting");
            } else if (isShootable(*hit->object)) {
                if (!isZoomed) startZooming();
                // The point is set just for this call and cleared after it, so a ShootBullet
                // invoked in another way fires along the muzzle's own rotation instead of at an
                // old point.
                aimPoint_ = hit->point;
                ShootBullet();
                aimPoint_.reset();
            } else {
                bulletTimer = rateOfFire;  // the next shot waits a full period
            }
        }
    }
    // Release ends the zoom whether or not one was running. stopZooming leaves the firing sound
    // alone in a boss fight, so gun 1 has it paused here as well.
    if (input.pointerReleased()) {
        stopZooming("UpUnshoot");
        if (gunShopNoPref == 1 && audioM) audioM->PauseBullet("bulletshoot", gunShopNoPref, false);
    }
}

// The reticle and gun effects change at once, while the zoom camera follows 0.4 s later.
// Cancelling the pending StopZoom first keeps a quick return to a target from having its camera
// switched off again.
void ShooterCntrl::startZooming() {
    isZoomed = true;
    cancelCalls("StopZoom");
    callLater("StartZoom", 0.4);
    setReticle(true);
    spdlog::info("shooting");
    gunEffects(true);
}

void ShooterCntrl::stopZooming(const char* logLine) {
    isZoomed = false;
    cancelCalls("StartZoom");
    callLater("StopZoom", 0.4);
    setReticle(false);
    if (!bossFight && gunShopNoPref == 1 && audioM) audioM->PauseBullet("bulletshoot", gunShopNoPref, false);
    spdlog::info("{}", logLine);
    gunEffects(false);
}

// The boss fight has its own cursor set, so bossFight must not change between switching the
// reticle on and off, or the first set stays red. Parts that are not assigned are skipped.
void ShooterCntrl::setReticle(bool on) {
    eng::Image* image = bossFight ? Bosscursor.get() : cursor.get();
    eng::Animator* anim = bossFight ? BosscursorAnim.get() : cursorAnim.get();
    eng::SceneObject* outline = bossFight ? BosscursorOutline.get() : cursorOutline.get();
    if (image) image->color = on ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1};
    enable(anim, on);
    if (outline) outline->setActive(on);
}

// The gun animators are switched on and off, but the barrel animators stay as they are and only
// get their Heat flag changed. The shell particles belong to the single gun alone.
void ShooterCntrl::gunEffects(bool on) {
    if (isDoubleGun()) {
        enable(dGunAnim.get(), on);
        enable(dGunAnim1.get(), on);
        heat(dBarrelAnim.get(), on);
        heat(dBarrelAnim1.get(), on);
        return;
    }
    enable(gunAnim.get(), on);
    heat(barrelAnim.get(), on);
    if (eng::ParticleSystem* shells = bulletPart.get()) {
        if (on) shells->play();
        else shells->stop();
    }
}

void ShooterCntrl::StartZoom() {
    if (zoomCam) zoomCam->setActive(true);
}

void ShooterCntrl::StopZoom() {
    if (zoomCam) zoomCam->setActive(false);
}

// Without a game manager the turret counts as a single gun.
bool ShooterCntrl::isDoubleGun() const { return gM && gM->isDoubleGun; }

namespace {
// Takes the next bullet of a rotating pool to the muzzle, turned toward the aim point when there is
// one (the muzzle sits below the camera, so a bullet along the muzzle's own axis would pass under
// what the crosshair shows); false when the pool is empty.
bool shootFrom(std::vector<eng::Ref<eng::SceneObject>>& pool, const eng::SceneObject* muzzle,
               const std::optional<eng::Vec3>& aimPoint) {
    // Bullets destroyed elsewhere leave empty references in the pool; they are removed first
    // because the code below dereferences the front one unchecked.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& b) { return !b; }), pool.end());
    if (pool.empty()) return false;
    eng::Ref<eng::SceneObject> b = pool.front();
    // The front bullet is the one fired longest ago and may still be flying. Switching it off
    // before the move and on after it makes it start afresh at the muzzle.
    b->setActive(false);
    if (muzzle) {
        b->transform().setPosition(muzzle->transform().position());
        b->transform().setRotation(muzzle->transform().rotation());
        const eng::Vec3 to = aimPoint ? *aimPoint - muzzle->transform().position() : eng::Vec3{0, 0, 0};
        // The squared length must exceed 1e-4, a distance of 0.01, because normalizing a near-zero
        // vector gives no usable direction. The zero vector used when there is no aim point fails
        // the same test and keeps the muzzle's rotation.
        if (glm::dot(to, to) > 1e-4f) b->transform().setRotation(eng::math::lookRotation(glm::normalize(to)));
    }
    b->setActive(true);
    // Moving the front to the back turns a, b, c into b, c, a, so a bullet is reused only after
    // the rest of its pool.
    pool.erase(pool.begin());
    pool.push_back(b);
    return true;
}

void playFlash(const eng::Ref<eng::ParticleSystem>& p) {
    if (p) p->play();
}
}  // namespace

// The timer runs down only inside this call, so it stands still while the ray is off target, and
// the call that takes it to zero or below does not fire. With rateOfFire 0.2 and frames of 0.06 s,
// four calls count 0.14, 0.08, 0.02, -0.04 and the fifth shoots.
void ShooterCntrl::ShootBullet() {
    if (bulletTimer > 0) {
        bulletTimer -= static_cast<float>(time().deltaTime);
        return;
    }
    if (isDoubleGun()) {
        const bool first = shootFrom(bullet, dShootPos1.get(), aimPoint_);
        const bool second = shootFrom(bullet1, dShootPos2.get(), aimPoint_);
        // One filled pool is enough for a shot. If both are empty, the timer is left expired, so
        // the next call tries again without flash or sound.
        if (!first && !second) return;
        playFlash(dmuzzle);
        playFlash(dmuzzle1);
    } else {
        if (!shootFrom(bullet, shootPos.get(), aimPoint_)) return;
        playFlash(muzzle);
    }
    bulletTimer = rateOfFire;
    if (audioM) audioM->PlayBullet("bulletshoot", gunShopNoPref, false);
}

// ---- Guns --------------------------------------------------------------------------------

size_t ShooterCntrl::gunIndex(size_t size, const char* list) const {
    // A number outside the list falls back to gun 0, so the result is a valid index unless the
    // list is empty; pick covers that case by its own bounds check.
    if (gunShopNoPref >= 0 && static_cast<size_t>(gunShopNoPref) < size) return static_cast<size_t>(gunShopNoPref);
    if (size == 0) return 0;  // nothing authored to pick from
    // Remembering the last reported number keeps repeated SetGuns calls for the same gun from
    // logging the error again.
    if (reportedGun_ != gunShopNoPref) {
        reportedGun_ = gunShopNoPref;
        spdlog::error("{} and the other turret lists have no entry for gun {}; using gun 0", list, gunShopNoPref);
    }
    return 0;
}

namespace {
// The gun lists are filled independently and may differ in length; a short one yields an empty
// reference, which the users of these fields test for.
template <class T>
eng::Ref<T> pick(const std::vector<eng::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i] : eng::Ref<T>{};
}

// A bullet carries one child model per gun number; a number without a child changes nothing.
void showModel(eng::SceneObject& turretBullet, int no, bool on) {
    eng::Transform& t = turretBullet.transform();
    if (no >= 0 && no < t.childCount()) t.child(no)->object().setActive(on);
}
}  // namespace

// Bullets still hold the previous gun's number at this point, so their old model is hidden first;
// the loop at the end stores the new number and shows its model. Swapping the two would leave the
// old models visible. isStart shows a double gun at once instead of growing it in.
void ShooterCntrl::SetGuns(bool isStart) {
    if (armorData) gunShopNoPref = armorData->gun.currentGunNo;
    for (auto* pool : {&bullet, &bullet1})
        for (auto& b : *pool)
            if (b)
                if (auto* c = b->getComponent<::bullet>()) showModel(*b, c->bulletNo, false);

    if (isDoubleGun()) {
        // The index is checked against the longer of the two lists, so a gun present on one side
        // only is still chosen and the other side is skipped.
        const size_t g = gunIndex(std::max(Dguns.size(), Dguns1.size()), "Dguns");
        for (auto* side : {&Dguns, &Dguns1}) {
            eng::Ref<eng::SceneObject> model = pick(*side, g);
            if (!model) continue;
            model->setActive(false);
            if (isStart) {
                model->setActive(true);
                continue;
            }
            // The scale has to be read before it is zeroed, since it is the end value of the
            // one-second tween.
            const eng::Vec3 former = model->transform().localScale();
            model->transform().setLocalScale(eng::Vec3(0));
            model->setActive(true);
            eng::tween::scale(model->transform(), former, 1.0, {.ease = eng::Ease::InOutBounce, .delay = 0.1});
        }
        if (!isStart && smokePart) smokePart->play();
        dGunAnim = pick(g1Anim, g);
        dGunAnim1 = pick(g2Anim, g);
        dBarrelAnim = pick(dbarrelg1Anim, g);
        dBarrelAnim1 = pick(dbarrelg2Anim, g);
        dmuzzle = pick(dgmuzzle1, g);
        dmuzzle1 = pick(dgmuzzle2, g);
        dShootPos1 = pick(dgBulletPos, g);
        dShootPos2 = pick(dgBulletPos1, g);
    } else {
        // Using the checked index here leaves one gun active and the others off, with gun 0
        // standing in for an unknown number.
        const size_t g = gunIndex(guns.size(), "guns");
        for (size_t i = 0; i < guns.size(); ++i)
            if (guns[i]) guns[i]->setActive(i == g);
        gunAnim = pick(Anim, g);
        barrelAnim = pick(barrelgAnim, g);
        muzzle = pick(gmuzzle, g);
        shootPos = pick(BulletPos, g);
    }
    if (aM) aM->SetExplosion();
    for (auto* pool : {&bullet, &bullet1})
        for (auto& b : *pool)
            if (b)
                if (auto* c = b->getComponent<::bullet>()) {
                    // This stored number is what the next SetGuns uses to find the model to hide.
                    c->bulletNo = gunShopNoPref;
                    showModel(*b, gunShopNoPref, true);
                }
}

// Unlike gunEffects(false), this disables the barrel animators themselves rather than clearing
// Heat.
void ShooterCntrl::StopSHooting() {
    if (isDoubleGun()) {
        enable(dGunAnim.get(), false);
        enable(dGunAnim1.get(), false);
        enable(dBarrelAnim.get(), false);
        enable(dBarrelAnim1.get(), false);
        return;
    }
    enable(gunAnim.get(), false);
    enable(barrelAnim.get(), false);
    if (bulletPart) bulletPart->stop();
}

void ShooterCntrl::ChangePos() {}

void ShooterCntrl::OffGun() {
    if (gM && gM->gunObj) gM->gunObj->setActive(false);
}

// ---- The plane in the boss fight ---------------------------------------------------------

bool ShooterCntrl::ReduceBossPlane() {
    // From the default 100 the health goes 65, 30, -5, so the third hit is the first to return
    // true.
    bossPlaneHealth -= 35;
    return bossPlaneHealth <= 0;
}

// Health may go on falling below zero, but isDead lets die run only once. This path reports the
// failed level; PlaneHurt ends the run without that report.
void ShooterCntrl::Hurt(int val, planeCntrlr* pC) {
    planeHealth -= static_cast<float>(val);
    if (planeHealth <= 0 && !isDead) die(true, pC);
}

void ShooterCntrl::PlaneHurt(int val) {
    planeHealth -= static_cast<float>(val);
    if (planeHealth <= 0 && !isDead) die(false, nullptr);
}

// isDead is set first so that further damage and the next update see it at once. The gun object
// itself is hidden two seconds later, through OffGun.
void ShooterCntrl::die(bool report, planeCntrlr* pC) {
    isDead = true;
    enable(failAnim.get(), true);
    callLater("OffGun", 2);
    enable(gunAnim.get(), false);
    if (bulletPart) bulletPart->pause();
    if (gM && gM->doubleGunObj) {
        if (dmuzzle) dmuzzle->stop();
        if (dmuzzle1) dmuzzle1->stop();
    } else if (muzzle) {
        muzzle->stop();
    }
    if (gM && gM->gameplayPanel) gM->gameplayPanel->setActive(false);
    if (IngameUI* ui = IngameUI::Instance.get()) ui->Fail(2, false);
    if (report && !isEventCalled) {
        isEventCalled = true;
        if (pluginScript* pS = pluginScript::Instance.get()) {
            const IngameUI* ui = IngameUI::Instance.get();
            // levelNoPref counts from zero, so a stored 0 is reported as level 1; without the UI,
            // level 1 is assumed.
            pS->OptionalLevelFailed(pC ? pC->SetBossName() : std::string{}, (ui ? ui->levelNoPref : 0) + 1);
        }
    }
    if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateFail();
}

bool ShooterCntrl::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isZoomed);
    ENG_STATE(out, bossPlaneHealth);
    ENG_STATE(out, planeHealth);
    ENG_STATE(out, isDead);
    ENG_STATE(out, isEventCalled);
    ENG_STATE(out, gunShopNoPref);
    ENG_STATE(out, bulletTimer);
    return true;
}
