#pragma once
// The end zone: a row of target buildings that ends in the jackpot boss. The swarm arrives (its
// trigger), turns toward the row and shows its power; the buildings rise; each building the swarm
// touches is attacked, one launch per frame, every missile carrying an equal share of the power,
// until the power or the buildings are used up. Landings break buildings and pay out; the last
// landing asks for the star check. Flying missiles are pooled here.
//
// States: waiting -> arrived (turn, power display, buildings rise) -> at a building (launching)
// -> between buildings -> out of missiles (braking, last flight) or out of buildings (over).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace eng {
class CameraBrain;
class ParticleSystem;
}  // namespace eng

class EconomyManager;
class explosionParent;
class gamemanager;
class meshRocket;
class newrocketContrlr;
class partrocket;
class partsDestroyer;

class endPart : public eng::Component {
    ENG_COMPONENT(endPart)
public:
    endPart();

    eng::Ref<newrocketContrlr> rC;
    eng::Ref<eng::CameraBrain> cB;
    eng::Ref<EconomyManager> eM;
    eng::Ref<gamemanager> gM;
    eng::Ref<explosionParent> exP;
    std::vector<eng::Ref<eng::SceneObject>> Winemojies, Failemojies;
    std::vector<eng::Vec3> points = std::vector<eng::Vec3>(20);
    eng::Vec2 trajectoryHeight{2, 6}, trajectoryWidth{2, 5};
    std::vector<eng::Ref<partrocket>> pRocket, storedpRocket;
    std::string pRocketPrefab;
    std::vector<std::string> RocketTrails;  // templates, by missile type
    std::vector<eng::Ref<partsDestroyer>> endBuildings;
    eng::Ref<partsDestroyer> currentBuilding;
    eng::Ref<eng::SceneObject> endBigCam, bossCam;
    float rateofFire = 0.02f, fireTimer = 0, delayEachPart = 0;
    bool canShoot = false;
    std::vector<float> lastMoveSpeed;
    int rocketPower = 0;
    eng::Ref<eng::SceneObject> PartsParent;
    eng::Ref<eng::ParticleSystem> smokeParticle, buildingFinishParticle;
    eng::Ref<eng::SceneObject> highScoreObj;
    std::vector<std::string> bossNames;
    std::string currentBossName;
    // The name of boss `number`, entry 0 past the list.
    std::string bossNameFor(int number) const;
    int jackpotBossNopref = 0, jackpotbossHealthMultiPref = 0, HighscoreBoardNoPref = -1;
    float startRocketSpeed = 30;
    std::vector<float> rocketSpeeds;
    bool startBigCam = false;

    void StartEndDestroy();
    void StartShoot();
    void FailDestroyRocket();
    void ChangeEndCam();
    void SaveBoss();
    void SaveHighSCore(int i);
    void PlaySmokePart(eng::Vec3 pos);
    void PlayBrickParticle(eng::Vec3 pos);
    void PlayMoneyParticle(eng::Vec3 pos);
    void PlayBuildingParticle(eng::Transform& at);
    void SpawnRocektTrails(eng::Transform& at);
    void SetEmojies(eng::SceneObject& parent, bool isWin);
    void ReturnRocket(partrocket& rocket);
    void ShowBossCam();

    bool reached() const { return reachedEnd; }
    bool over() const { return gameOver; }
    int destroyedCount() const { return destroyed_; }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    void launch();
    partrocket* takeRocket();
    void ShootMissile(partrocket& flying, meshRocket& missile, eng::Vec3 aim);
    void Trajectory(eng::Vec3 start, eng::Vec3 end);
    void nextBuilding();
    void recomputePower();
    void brake(float dt);
    eng::Routine RaiseBuildings();
    eng::Routine FailRockets();

    bool reachedEnd = false;
    bool gameOver = false, stopRockets = false, failing_ = false;
    float rocketSpeed = 0;
    float height = 0, width = 0;
    bool isRight = false;
    int currentHighScoreNo = -1;
    int rocketVarno = 0;
    int destroyed_ = 0;
    size_t buildingIndex_ = 0;
    std::vector<bool> emojiShown_;
};
