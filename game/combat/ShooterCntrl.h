#pragma once
// The touch-aimed turret of a boss level. Each frame, once the start sequence has set StartMoving:
// a moving finger turns the turret (clamped pitch and yaw), and while the finger is down the main
// camera's centre ray decides: on a shootable object the turret zooms and fires a pooled bullet
// every rateOfFire seconds, on anything else it waits a full period, on nothing it stops zooming.
// A bullet leaves its muzzle toward the point the ray met, so it lands under the crosshair.
// It also holds the plane's health against the boss's thrown objects. A rewarded video can turn it
// into a double gun (two barrels, two pools).
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class Camera;
class Image;
class ParticleSystem;
}  // namespace eng

class AIManager;
class ArmoryDataSaver;
class AudioManager;
class basemanager;
class gamemanager;
class planeCntrlr;

class ShooterCntrl : public eng::Component {
    ENG_COMPONENT(ShooterCntrl)
public:
    // The layer of the turret's own bullets, which its aim looks through.
    static constexpr int kBulletLayer = 8;

    ShooterCntrl();

    float xValue = 0, yValue = 0;
    float rotationSpeed = 4;
    eng::Vec2 xClamp{-30, 20}, yClamp{-60, 60};  // local pitch and yaw, degrees
    eng::Vec2 HandxClamp{0, 0}, HandyClamp{0, 0};
    eng::Vec3 targetRotation{0, 0, 0};
    bool isDevice = false;
    bool StartMoving = false;
    eng::Ref<eng::Image> cursor, Bosscursor;
    eng::Ref<eng::Animator> cursorAnim, BosscursorAnim;
    eng::Ref<eng::SceneObject> cursorOutline, BosscursorOutline;
    eng::Ref<eng::SceneObject> aimObj;
    eng::Ref<eng::SceneObject> mainCam;
    eng::Ref<eng::SceneObject> zoomCam;
    bool isZoomed = false;
    std::vector<eng::Ref<eng::SceneObject>> bullet, bullet1;  // rotating pools, one per barrel
    float bulletTimer = 0.5f;
    eng::Ref<eng::SceneObject> shootPos;
    float rateOfFire = 0.2f;
    eng::Ref<eng::Animator> gunAnim, barrelAnim;
    eng::Ref<eng::ParticleSystem> muzzle, bulletPart;
    bool isDead = false;
    eng::Ref<eng::Animator> failAnim;
    float planeHealth = 1;
    bool canshoot = true;
    eng::Ref<eng::SceneObject> dShootPos1, dShootPos2;
    eng::Ref<eng::ParticleSystem> dmuzzle, dmuzzle1;
    eng::Ref<eng::Animator> dBarrelAnim, dBarrelAnim1, dGunAnim, dGunAnim1;
    eng::Ref<gamemanager> gM;
    eng::Ref<AudioManager> audioM;
    eng::Ref<AIManager> aM;
    bool setGun = false;
    std::vector<eng::Ref<eng::SceneObject>> guns, Dguns, Dguns1;
    std::vector<eng::Ref<eng::Animator>> Anim, g1Anim, g2Anim, barrelgAnim, dbarrelg1Anim, dbarrelg2Anim;
    std::vector<eng::Ref<eng::ParticleSystem>> gmuzzle, dgmuzzle1, dgmuzzle2;
    std::vector<eng::Ref<eng::SceneObject>> BulletPos, dgBulletPos, dgBulletPos1;
    eng::Ref<eng::ParticleSystem> smokePart;
    int gunShopNoPref = 0;
    bool bossFight = false;
    int bossPlaneHealth = 100;
    eng::Ref<ArmoryDataSaver> armorData;
    bool isEventCalled = false;
    eng::Ref<basemanager> bM;

    void SetGuns(bool isStart);
    void StopSHooting();
    void ChangePos();
    void ShootBullet();
    bool ReduceBossPlane();
    void Hurt(int val, planeCntrlr* pC);
    void PlaneHurt(int val);
    void StartZoom();
    void StopZoom();
    void OffGun();

    // The angle clamp of the aim: shifts by a turn where that brings the angle into [min, max],
    // else the nearer end on the circle.
    static float ClampAngle(float angle, float min, float max);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void update() override;

private:
    void aim();
    void fire();
    void startZooming();
    void stopZooming(const char* logLine);
    void gunEffects(bool on);
    void setReticle(bool on);
    bool isDoubleGun() const;
    size_t gunIndex(size_t size, const char* list) const;
    void die(bool report, planeCntrlr* pC);

    mutable int reportedGun_ = -1;
    std::optional<eng::Vec3> aimPoint_;  // where the centre ray met a shootable object this frame
};
