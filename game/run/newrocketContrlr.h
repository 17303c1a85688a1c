#pragma once
// The player's missile swarm: it flies down the track, steers under the finger, tilts the plane,
// lays the missiles out (two wing groups under the plane, rings once dropped), keeps the count,
// the level and the power, evolves the missiles through their three stages, reacts to hazards,
// leaves the plane halfway and reports its death.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/run/RingPlaces.h"
#include "game/run/RocketAbs.h"

namespace eng {
class Animator;
class Collider;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Slider;
class Text;
class Transform;
}  // namespace eng

class AudioManager;
class EvolutionBar;
class IngameUI;
class EconomyManager;
class endPart;
class VibrationManager;
class gamemanager;
class meshRocket;
class planeCntrlr;
class planegunmanager;
class ringmanager;
class rocketmanager;

class newrocketContrlr : public eng::Component {
    ENG_COMPONENT(newrocketContrlr)
public:
    newrocketContrlr();

    // Ranges of the run's numbers, whatever the gates, abilities and callers ask: the most missiles
    // the swarm holds once no plane limits it, and the highest missile level.
    static constexpr int kMaxMissiles = 2000;
    static constexpr int kMaxLevel = 1000000;

    // Movement and steering.
    float swipeSpeed = 8;
    float xMin = -3, xMax = 3;
    bool stopMovement = true;
    bool isMobile = true;
    eng::Ref<eng::SceneObject> moveParent;  // steering parent, carries the missiles sideways
    eng::Ref<eng::SceneObject> rocketObj;   // the missiles' root
    float moveSpeed = 27;
    bool isForward = true;
    float radiusValue = 1;
    float radiusX = 0.3f, radiusZ = 0.3f;
    float radiusClamp = 0;
    float planeRotSpeed = 10;
    eng::Ref<eng::SceneObject> rotObj;  // the plane, tilted by steering
    float xRotValue = 0;
    eng::Vec2 rotationClamp{-30, 30};
    eng::Ref<eng::Animator> planeAnim;
    float rotLerpValue = 0.2f;

    // Formation.
    eng::Ref<eng::SceneObject> rightRocketPos, leftRocketPos;  // wing anchors
    std::vector<eng::Vec3> rightEndPos, leftEndPos;
    std::vector<eng::Vec3> rightRocketPosList, leftRocketPosList;  // per plane model
    std::vector<float> RocketDefaultZ, RocketMaxZ;                 // per plane model
    float currentDefaultZ = 0, currentMaxZ = 0;
    float rocketDownDecrease = 0.075f;
    int planeNo = 0;  // the equipped plane model; the shop or the scene sets it
    int MultiplyBombCount = 4;

    // Count.
    std::deque<eng::Ref<meshRocket>> totalRockets;  // idle missiles (object pool)
    std::vector<eng::Ref<meshRocket>> activeRocketList;
    std::string rocketPrefab;  // template of a missile
    int spawnCount = 0;
    int currentRocketCountNo = 0;  // missiles gained during the run; the start count is not in it
    bool reachedMaxCapacity = false;

    // Feedback.
    std::vector<eng::Ref<eng::ParticleSystem>> collectParticles;  // 0 gain, 1 loss, 2 evolve, 3 missiles
    std::vector<eng::Ref<eng::ParticleSystem>> smokePart;
    eng::Ref<eng::ParticleSystem> obsHitParticle;
    std::vector<eng::Ref<eng::ParticleSystem>> obsBreakParticle;  // by obstacle kind
    eng::Ref<eng::Text> RocketNoText;
    eng::Ref<eng::Slider> RocketIndiSlider;
    std::vector<eng::Color> textColors;  // 0 gain, 1 loss
    eng::Ref<eng::Animator> reduceLevelAnim;
    eng::Ref<eng::Text> reduceLevelText;
    eng::Ref<eng::SceneObject> maxCapacityObj;
    eng::Ref<eng::Image> RocketCountImg;
    std::string Maxsprite, NoMaxSprite;

    // Run state.
    bool failDropBomb = false;
    bool slowRocket = false;
    bool dropDownRocket = false;
    float StartCurveSpeed = 30, SlowRocketSpeed = 15;
    std::vector<float> moveSpeeds;
    RocketAbs rocketData;
    bool StartDropRocket = false;
    bool isAttackLevel = false;
    eng::Ref<eng::Collider> playerEndCollider;

    // Level, evolution and power.
    int currentLevel = 0;
    int currentLevelNo = 0;  // levels gained during the run
    int powerLevel = 0;
    int currentPowerNo = 0;
    int selectedRocketNo = 0;
    int currentRocketVariation = 0;
    int NextPharseVal = 0, PrevPharseVal = 0;
    int rocketStartPower = 0;
    float rocketStartCount = 0;
    float rocketAccuracy = 0;     // percent
    float rocketCriticalHit = 0;  // percent
    std::vector<int> upgradeValList;
    int nextUpgradeVal = 0, PrevUpgradeVal = 0;
    eng::Ref<eng::SceneObject> LevelDisplayObj;
    eng::Ref<eng::Text> LevelNoText, powerNoText, nextRocketText;
    eng::Ref<eng::Slider> levelIndiSlider;
    bool startDisplay = false;
    eng::Ref<eng::Animator> upgradeUIAnim;
    eng::Ref<eng::SceneObject> PowerDisplayPos, midDisplayPos, BigCamDisplayPos;
    eng::Ref<eng::RectTransform> RocketUpgradedText;
    bool isEndPart = false;
    float finalMoveSpeed = 0;  // the end zone's speed for how many buildings the power can clear; not read
    eng::Ref<endPart> eP;      // set by the end zone as the swarm arrives

    eng::Ref<gamemanager> gM;
    eng::Ref<IngameUI> UI;
    eng::Ref<EconomyManager> eM;
    eng::Ref<AudioManager> aM;
    eng::Ref<VibrationManager> vM;
    eng::Ref<ringmanager> rM;
    eng::Ref<planeCntrlr> pC;
    eng::Ref<planegunmanager> planeGunM;
    eng::Ref<rocketmanager> rocketM;

    // Movement, formation and count.
    void StartRocket();
    void AddRocket(float Count, eng::Vec3 Pos, bool isMenu, bool isStart);
    void RemoveRocket(float Count, eng::Vec3 Pos);
    void UpdateRocketCount();
    void SetMaxCapacity(bool on);
    void MaxCapacity(eng::Vec3 Pos);
    void AdjustBombPos(bool ismenu, bool isStart);
    void BombPositionUpdater(bool ismenu, bool isStart, bool isLerp);
    void AttackBombUpdater(bool isLerp);
    void MidBombShake(float shakeVal, float Duration);
    void MidPlaneUp();
    void SetRocketPos(bool UpdatePos);
    void AssignZpos();
    void DropBomb();
    void StartMidPlaneUp();
    void RocketDrop();
    void FlipRocket();
    void BumbObs();
    void DestroyRocket(eng::Vec3 Pos);
    void HideRocketWarning();
    void Dead();
    void NoRocketDead(bool isRocketSegment);
    void Revive();
    int GetDaoDanNum() const { return spawnCount; }
    void PlayCollectParticle(int no, eng::Vec3 pos, eng::SceneObject* parent);
    void PlayObsHitEffect(eng::Vec3 pos, int kind);
    void PlayBreakParticle(int kind, eng::Vec3 pos);
    void KillBreakParticle(int kind, eng::Vec3 pos);
    void PlaySmokeParticle(eng::Transform& t);
    void ChangeCollectParticleUp();
    void BlastEffect();

    // Level, evolution and power.
    void GetAbilities(float rocketPower, float startCount, float accuracy, float criticalHit);
    void SetROcketVariants();
    void ChangeRocket(int rocketNo);
    void AddInGameLevel(int Val, eng::Vec3 Pos);
    void ReduceLevels(int Val, eng::Vec3 Pos);
    void SetStartRockeLevel(int startVal);
    void SetPower();
    void ReducePower(int Value);
    void DisplayLevelText(int ActionNo);
    void SetLevelSlider();
    void UpdateSlider(int endValue);
    void UpdateFinalSlider(int endValue);
    void CalculateValues();
    void SetShangHaiAndDaoDanNum();

    // The end zone.
    void RotateBombEnd();
    void MovePlaneUp();
    void SetPowerDisplay();
    void SetBigCamDisplay();
    void CallEndMiniEvent();
    void SetAttackEnd();
    int GetShangHaiNum() const { return currentLevel; }
    void AddFireRate(int val, eng::Vec3 Pos);
    void AddFireRange(int val, eng::Vec3 Pos);
    void ReduceFireRate(int val, eng::Vec3 Pos);
    void ReduceFireRange(int val, eng::Vec3 Pos);
    int GetFireRateLevel() const;
    int GetFireRangeLevel() const;

    bool dead() const { return isDead; }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;
    void update() override;

private:
    void movementStep(float dt);
    void rampSpeeds(float dt);
    void SetPhaseVal(bool isStart, bool isReduce);
    eng::Routine DelayUpgrade(bool isStart, bool isReduce);
    void UpgradeEffects(bool isReduce);
    eng::Routine MidRocketSepreate();
    eng::Routine EndRocketSepreate();
    void failWithoutStars();
    eng::Text* numberText() const;
    eng::Routine BumpBack();
    void CombineRockets();
    void MergeEndRocket(bool isSudden);
    void SetSizeRocket();
    void DisplayRocketCountText(int RocketNo, int ActionNo);
    void showCountAtOnce();
    void ShowReduceRocket(float n);
    void UpdateRingShape();
    void applyMeshToAll();
    void flashText(eng::Text& text, int colorNo, bool punch);
    void animateLevelBar(int endValue, double delay);
    void moveLevelDisplayTo(const eng::SceneObject* place);
    void playBurst(eng::ParticleSystem& p);
    void placeCollectBurst(int no, eng::Vec3 pos, eng::SceneObject* parent);
    meshRocket* takeMissile();
    bool levelStartsFalling() const;
    int levelNo() const;
    eng::Vec3 planePosition() const;
    eng::Vec3 steeringPosition() const;
    eng::ParticleSystem* breakParticle(int kind) const;
    template <class T>
    T perPlane(const std::vector<T>& list, const char* name) const;

    RingPlaces ringPlaces;  // kept between layouts, as steering lays the ring out every frame
    float MouseX = 0;
    bool stopCircleMovement = false;
    bool isDead = false;
    bool bumbObs = false;
    bool dropStarted_ = false;  // the swarm leaves the plane once
    int smokeNo_ = 0;
    mutable int reportedPlane_ = -1;  // a bad plane number is logged once
    float countShown_ = 0;            // what the count text shows, mid-animation too
};

// The swarm's collider rides on the steering parent; this hands its contacts to the swarm.
class SwarmContacts : public eng::Component {
    ENG_COMPONENT(SwarmContacts)
public:
    eng::Ref<newrocketContrlr> swarm;
    void onTriggerEnter(eng::SceneObject& other) override;
};
