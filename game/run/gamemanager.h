#pragma once
// The controlling object of one run: its start, the camera order, sky and fog, slow motion,
// camera shake and the final win check that hands the result to the HUD.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class newrocketContrlr;
class ringmanager;
class planeCntrlr;
class IngameUI;
class ArmoryDataSaver;
class ShooterCntrl;
class basemanager;

namespace eng {
class CameraBrain;
class ImpulseSource;
class Material;
class Animator;
class ParticleSystem;
}  // namespace eng

class gamemanager : public eng::Component {
    ENG_COMPONENT(gamemanager)
public:
    gamemanager();
    static eng::Ref<gamemanager> Instance;

    bool canStart = false;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<ringmanager> rM;
    eng::Ref<planeCntrlr> pC;
    eng::Ref<eng::SceneObject> mainCam;
    std::vector<eng::Ref<eng::SceneObject>> cameras;  // 0 menu, 1 plane, 2 drop, 3 fall, 4 end zone
    eng::Ref<eng::ImpulseSource> cI, bulletcI;
    bool isSlowMO = false;
    std::vector<int> RocketPower;
    float currentRocketCount = 0;
    float WinPowerNo = 0;
    float passPowerNo = 0;
    eng::Ref<IngameUI> UI;
    std::vector<std::shared_ptr<eng::Material>> skies;
    std::vector<eng::Color> fogColor, fogEndColor;
    // The end zone's own sky per background, over its ground; none keeps the run's sky.
    std::vector<std::shared_ptr<eng::Material>> endSkies;
    bool isRocketGame = true;
    bool isAttackGame = false;
    bool isBaseLevel = false;
    eng::Ref<eng::SceneObject> EnemyWarningObj, gameplayPanel, tutorialObj;
    eng::Ref<eng::CameraBrain> cB;
    eng::Ref<eng::Animator> planeAnim;
    bool isDoubleGun = false;
    eng::Ref<eng::SceneObject> gunObj, doubleGunObj;
    bool pauseBombSound = false;
    eng::Ref<eng::SceneObject> DirectionLight, finalLightRot;
    eng::Ref<eng::SceneObject> ChestObj, EpicSkinUnlockPanel, bossCam;
    eng::Ref<eng::ParticleSystem> smokePart;
    int baseLevelNo = 0;
    int baseShopNo = 0;
    bool checkedWin = false;
    std::vector<eng::Ref<eng::SceneObject>> disableObjs;  // 0 is the controllers root
    eng::Ref<ArmoryDataSaver> armoryData;
    eng::Ref<ShooterCntrl> sC;  // the boss stage's turret
    eng::Ref<basemanager> bM;   // the boss stage's chooser

    void GameStart();
    void StartRocketGame();
    void StartBaseGame();
    void SetSky(int bgno);
    void SetEndSky();
    void CheckWin(float delay, bool isSlowMOOff);
    void RocketSKinWin(float delay);
    void BaseWin(float delay);
    void SetLight();
    void RvDoubleGun();
    void Shake(eng::Vec3 position);
    void BulletShake(eng::Vec3 position);
    void StartSlowMO();
    void BlastSlowMo();
    void ChangeCam(bool startRocket);
    void DisableAll();
    void EnableAll();
    void DisableControllers();
    void EnableControllers();

    int cameraIndex() const { return cameraCount; }
    // A background number past a table of the scene is logged and the nearest entry used.
    size_t backgroundIndex(int bgno, size_t size, const char* table) const;
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    eng::Routine BaseStart();
    eng::Routine SlowMO();
    eng::Routine RocketSlowMO(float delay, bool isSlowMOOff);
    void RocketWin(float delay, bool isSlowMOOff);

    bool isDone = false;
    int cameraCount = 0;
};
