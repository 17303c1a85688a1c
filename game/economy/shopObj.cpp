/*
 * Chooses what stands on the showcase by switching child objects on and off, then dresses and
 * turns it. The calls that show a plane, gun or missile share one pattern: show the container,
 * hide the other kinds, activate one child by index, and mostly finish in UnlockMethod or
 * LockMethod for the ring and the floor colour. Planes also pass through skinShownPlane, where the
 * shopmanager supplies the texture and switches the epic parts. update() reads the pointer and
 * moves between the idle turn and a drag through the canRotate and idleAnim flags.
 */
#include "game/economy/shopObj.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/economy/Shown.h"
#include "game/economy/shopmanager.h"

namespace {

constexpr eng::Color kLit{1, 1, 1, 1};
constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 0.6f};
// The idle turn of the shown item, degrees a second.
constexpr float kIdleTurn = 30;

}  // namespace

shopObj::shopObj() {
    auto& ops = operations();
    ENG_OP(ops, UnlockMethod);
    ENG_OP(ops, LockMethod);
    ENG_OP(ops, StopAnim);
    ENG_OP(ops, SetObjForUI);
    ENG_OP(ops, CloseContainer);
    ENG_OP(ops, StartRot);
    ENG_OP(ops, StopRot);
    ENG_OP(ops, EnablePlaneUpgrade);
    ENG_OP(ops, DisablePlaneUpgrade);
    ENG_OP(ops, ShowCrate);
    ENG_OP(ops, OpenCrate);
    ENG_OP(ops, CloseCrate);
}

// Sets the child at `index` active and its siblings inactive in one pass. An index that no child
// has hides them all: with three children, 1 leaves only the second on and -1 leaves none. The
// parent's own active flag is not touched.
void shopObj::showOnly(const eng::Ref<eng::SceneObject>& parent, int index) {
    if (!parent) return;
    eng::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) t.child(i)->object().setActive(i == index);
}

// The epic parts and the normal propeller have references of their own, so showOnly(planeParent,
// -1) is not enough when a gun, a missile or the crate takes the stage.
void shopObj::hideExtras() {
    if (sM) sM->TurnOffExtras(epicJetObj.get());
    economy::setShown(normalBlade, false);
}

void shopObj::placeStage(const eng::Vec3& at) {
    if (container) container->transform().setLocalPosition(at);
}

// Set jetno before calling this: it picks both the epic part and the body to paint. The shop may
// answer with common skin 0 when the asked skin has no texture, so the tint is looked up by the
// returned texture, not by `family` and `s`.
void shopObj::skinShownPlane(int family, int s) {
    shopmanager* shop = sM.get();
    if (!shop) return;
    const std::string texture = shop->ShopObjSetJetSkin(family, s, epicJetObj.get(), jetno, normalBlade.get());
    shownSkin = texture;
    if (jetno >= 0 && static_cast<size_t>(jetno) < jetSkin.size())
        if (eng::Renderer* body = jetSkin[static_cast<size_t>(jetno)].get()) {
            body->material().setTexture(eng::Material::kMainTexture, texture);
            body->material().setColor(shop->skinColor(texture));
        }
}

void shopObj::setObj(int value, bool isPlane) {
    economy::setShown(container, true);
    showOnly(gunParent, -1);
    economy::setShown(RocketParent, false);
    economy::setShown(crateObj, false);
    if (isPlane) {
        economy::setShown(planeParent, true);
        jetno = value;
        showOnly(planeParent, value);
        const shopmanager* shop = sM.get();
        skinShownPlane(shop && shop->isEpicSkins ? 1 : 0, shop ? shop->SKinSelectedNo : 0);
    } else {
        showOnly(planeParent, -1);
        hideExtras();
    }
    UnlockMethod();
}

void shopObj::setLoadImg(int value, bool isPlane) {
    setObj(value, isPlane);
    // This must follow setObj, which ends in UnlockMethod and so switches the ring on.
    economy::setShown(UnlockObj, false);
    if (shopImg) shopImg->material().setColor(kLit);
}

void shopObj::ChangeJet(int p, bool isUnLocked) {
    placeStage(NormalCamPos);
    economy::setShown(container, true);
    economy::setShown(RocketParent, false);
    showOnly(gunParent, -1);
    economy::setShown(crateObj, false);
    economy::setShown(planeParent, true);
    jetno = p;
    showOnly(planeParent, p);
    const shopmanager* shop = sM.get();
    skinShownPlane(shop && shop->isEpicSkins ? 1 : 0, shop ? shop->SKinSelectedNo : 0);
    // OpenShop sets isArmoryopen before it calls here, so from the armory the ring and floor keep
    // their last look and isUnLocked has no effect.
    if (shop && shop->isArmoryopen) return;
    if (isUnLocked) UnlockMethod();
    else LockMethod();
}

// Repaints the plane that jetno already names, so a ChangeJet for that plane has to come first.
void shopObj::ChangeJetSkin(int family, int s) {
    skinShownPlane(family, s);
    economy::setShown(RocketParent, false);
}

void shopObj::ChangeGun(int g, bool isUnLocked) {
    placeStage(NormalCamPos);
    economy::setShown(container, true);
    showOnly(planeParent, -1);
    economy::setShown(RocketParent, false);
    economy::setShown(crateObj, false);
    showOnly(gunParent, g);
    hideExtras();
    if (isUnLocked) UnlockMethod();
    else LockMethod();
}

void shopObj::ChangeRockets(int r, bool isUnLocked) {
    placeStage(NormalCamPos);
    economy::setShown(container, true);
    showOnly(planeParent, -1);
    showOnly(gunParent, -1);
    economy::setShown(crateObj, false);
    economy::setShown(RocketParent, true);
    // Missiles are chosen by their place in the Rockets list, not by child order; an `r` outside
    // the list leaves them all off.
    for (size_t i = 0; i < Rockets.size(); ++i)
        if (Rockets[i]) Rockets[i]->object().setActive(static_cast<int>(i) == r);
    hideExtras();
    if (isUnLocked) UnlockMethod();
    else LockMethod();
}

void shopObj::UnlockMethod() {
    isUnlocked = true;
    economy::setShown(UnlockObj, true);
    if (shopImg) shopImg->material().setColor(kLit);
    idleAnim = true;
}

// Unlike UnlockMethod, this leaves idleAnim alone, so an item stopped by StopAnim stays still when
// it is shown as locked.
void shopObj::LockMethod() {
    isUnlocked = false;
    economy::setShown(UnlockObj, false);
    if (shopImg) shopImg->material().setColor(kGrey);
}

void shopObj::StopAnim() {
    idleAnim = false;
    if (rotParent) rotParent->transform().setLocalRotation({1, 0, 0, 0});
}

void shopObj::SetObjForUI() { economy::setShown(UnlockObj, false); }

void shopObj::CloseContainer() {
    economy::setShown(container, false);
    // update() returns early while the container is hidden and would miss the finger's release, so
    // the drag is ended here.
    canRotate = false;
}

void shopObj::StartRot() {
    canRotate = true;
    idleAnim = false;
}

void shopObj::StopRot() {
    canRotate = false;
    idleAnim = true;
}

void shopObj::EnablePlaneUpgrade() {
    placeStage(upgradeCamPos);
    economy::setShown(container, true);
    showOnly(planeParent, 0);
    // Keeps jetno in step with the child just shown, since later skin calls paint the plane it
    // names.
    jetno = 0;
    economy::setShown(gunObj, true);
    economy::setShown(crateObj, false);
}

void shopObj::DisablePlaneUpgrade() {
    showOnly(planeParent, -1);
    economy::setShown(gunObj, false);
    economy::setShown(container, false);
}

void shopObj::ShowCrate() {
    placeStage(crateCamPos);
    economy::setShown(container, true);
    showOnly(planeParent, -1);
    showOnly(gunParent, -1);
    economy::setShown(RocketParent, false);
    hideExtras();
    if (crateObj) {
        // CloseCrate shrinks the crate to nothing, so it needs its full size back before it is
        // shown again.
        crateObj->transform().setLocalScale(eng::Vec3(1));
        crateObj->setActive(true);
    }
}

void shopObj::OpenCrate() {
    if (!crateObj) return;
    if (auto* anim = crateObj->getComponent<eng::Animator>()) anim->setTrigger("open");
}

void shopObj::CloseCrate() {
    if (crateObj) eng::tween::scale(crateObj->transform(), 0.0f, 0.5, {.ease = eng::Ease::InBack});
}

void shopObj::PlaySmoke() {
    if (smokePart) smokePart->play();
}

void shopObj::update() {
    if (!container || !container->activeInHierarchy() || !rotParent) return;
    const eng::Input& input = engine().module<eng::Input>();
    const float height = static_cast<float>(engine().module<eng::Screen>().height());
    // Pointer height as a fraction of the screen: 1500 of 2000 gives 0.75, inside the default band
    // of 0.62 to 0.95. A screen of zero height gives 0, which is below that band.
    const float y = height > 0 ? input.pointerPosition().y / height : 0;
    const bool overStage = y >= stageBottom && y <= stageTop;
    // The band is tested only at the press, so a drag that began on the stage keeps turning it
    // after the finger leaves the band, until the release.
    if (input.pointerPressed() && overStage) StartRot();
    if (canRotate && input.pointerReleased()) StopRot();
    eng::Transform& turntable = rotParent->transform();
    const float dt = static_cast<float>(time().deltaTime);
    if (canRotate && input.pointerHeld()) {
        // The finger's sideways movement (the pointer axis) turns the stage about the world's up axis.
        turntable.rotate({0, -input.pointerAxisX() * rotSpeed * dt, 0}, eng::Space::World);
    } else if (idleAnim) {
        // Scaled by the frame time, so the speed does not depend on the frame rate: at 60 frames a
        // second it is half a degree a frame.
        turntable.rotate({0, kIdleTurn * dt, 0}, eng::Space::World);
    }
}

bool shopObj::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, jetno);
    ENG_STATE(out, canRotate);
    ENG_STATE(out, isUnlocked);
    ENG_STATE(out, shownSkin);
    out["shown"] = container && container->activeInHierarchy();
    return true;
}
