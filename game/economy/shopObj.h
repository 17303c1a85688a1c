#pragma once
// The showcase: a stage in front of the main camera with a turntable that shows one plane (with
// a skin and its epic extras), a gun, a missile or the loot crate. It serves the shop, the daily
// skin reveal and the unlock bar's offer. A drag across the stage's part of the screen turns the
// turntable; the plane idles with a slow turn otherwise.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class ParticleSystem;
class Renderer;
}  // namespace eng

class shopmanager;

class shopObj : public eng::Component {
    ENG_COMPONENT(shopObj)
public:
    shopObj();

    eng::Ref<eng::SceneObject> container;  // the stage
    eng::Ref<eng::SceneObject> rotParent;  // the turntable
    eng::Ref<eng::SceneObject> planeParent, gunParent, RocketParent;
    std::vector<eng::Ref<eng::Renderer>> jetSkin;  // body per plane
    std::vector<eng::Ref<eng::Renderer>> Rockets;  // missile meshes
    eng::Ref<eng::SceneObject> epicJetObj;         // child s = epic skin s, its child p = plane p
    eng::Ref<eng::SceneObject> normalBlade;
    eng::Ref<eng::SceneObject> UnlockObj;  // the owned/unlocked look (a lit ring under the plane)
    eng::Ref<eng::Renderer> shopImg;       // the stage's floor, grey while what it shows is locked
    eng::Ref<eng::SceneObject> crateObj, gunObj;
    eng::Ref<eng::ParticleSystem> smokePart;
    eng::Ref<shopmanager> sM;
    // Where the stage stands in front of the camera: in the top third of the screen, above the panels.
    eng::Vec3 NormalCamPos{0, 3.2f, 10.5f}, upgradeCamPos{0, 2.8f, 9.5f}, crateCamPos{0, 2.6f, 8.5f};
    // The stage turns only while a finger drags over this band of the screen (fractions of its height).
    float stageBottom = 0.62f, stageTop = 0.95f;

    int jetno = 0;
    float rotSpeed = 1000;
    bool canRotate = false;
    bool isUnlocked = true;
    bool idleAnim = true;
    std::string shownSkin;  // the texture on the shown plane's body

    void setObj(int value, bool isPlane);
    void setLoadImg(int value, bool isPlane);
    void ChangeJet(int p, bool isUnLocked);
    void ChangeJetSkin(int family, int s);
    void ChangeGun(int g, bool isUnLocked);
    void ChangeRockets(int r, bool isUnLocked);
    void UnlockMethod();
    void LockMethod();
    void StopAnim();
    void SetObjForUI();
    void CloseContainer();
    void StartRot();
    void StopRot();
    void EnablePlaneUpgrade();
    void DisablePlaneUpgrade();
    void ShowCrate();
    void OpenCrate();
    void CloseCrate();
    void PlaySmoke();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;

private:
    void showOnly(const eng::Ref<eng::SceneObject>& parent, int index);
    void hideExtras();
    void skinShownPlane(int family, int s);
    void placeStage(const eng::Vec3& at);
};
