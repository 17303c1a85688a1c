#pragma once
// The player's plane. In a run level it carries the swarm (it follows the swarm's tilting holder
// until the drop), has health, a capacity and a damage per hit from the equipped plane, shows its
// health in the HUD, dies at zero and revives immune. In a boss level it carries the turret: the
// background brings the enemies, and the level's "End" trigger starts the boss attack sequence,
// whose panel offers the fight behind the gate of RvBossAttack.
//
// Per frame: follow the carrier (while carrying), then move along its own forward axis by speed
// unless stopPlane.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class AudioSource;
class Image;
class Renderer;
class Slider;
class Text;
}  // namespace eng

class Boss;
class IngameUI;
class ShooterCntrl;
class basemanager;
class gamemanager;
class newrocketContrlr;
class planegunmanager;
class shopmanager;

class planeCntrlr : public eng::Component {
    ENG_COMPONENT(planeCntrlr)
public:
    planeCntrlr();

    eng::Ref<shopmanager> sM;
    eng::Ref<eng::SceneObject> planeParent;  // one child model per plane
    bool stopPlane = false;
    std::vector<eng::Ref<eng::Renderer>> jetSkin;  // body of each plane model
    std::vector<eng::Ref<eng::Renderer>> wings;
    eng::Ref<eng::SceneObject> epicExtras;             // child per skin, grandchild per plane
    float speed = -10;                                 // along its own forward axis; negative travels backwards
    std::vector<eng::Ref<eng::AudioSource>> JetAudio;  // per plane model
    bool isDOne = false;                               // the boss attack sequence has started
    eng::Ref<basemanager> bM;
    eng::Ref<eng::Animator> bossFightRotateAnim;
    eng::Ref<ShooterCntrl> sC;
    eng::Ref<Boss> bS;
    eng::Ref<eng::SceneObject> enemyHolder, missilesObj, enemyCam;
    eng::Ref<eng::Animator> planeAnim;
    bool isFightLevel = false;
    eng::Ref<eng::SceneObject> RVSkinButton, FreeSkinButton;
    eng::Ref<eng::Image> BossImg, FightBossImg;
    eng::Ref<eng::Text> bossNameText;
    std::vector<std::string> bossName;
    bool isPlaneRunner = false;  // this scene shows the plane's health
    eng::Ref<planegunmanager> pgM;
    float defaultPlaneHealth = 0;
    eng::Ref<eng::Text> HealthText, minusHealthText;
    eng::Ref<eng::Slider> planehealthFiller;
    eng::Ref<eng::Image> PLaneHealthBarImg;
    eng::Color HalfHealthColor{1, 0.75f, 0.2f, 1}, startHealthColor{0.3f, 0.85f, 0.35f, 1};
    bool hasImmunity = false;
    float halfHealth = 0;
    float LowHealth = 0;
    float planeHealth = 5;  // until the armory sets it
    int maxCapacity = 0;
    float durablityDamage = 10;  // health lost per hit, a whole number
    eng::Ref<gamemanager> gM;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<IngameUI> UI;
    // The swarm's tilting holder the plane rides with, at carrierOffset in its axes, until the
    // swarm leaves it.
    eng::Ref<eng::SceneObject> carrier;
    eng::Vec3 carrierOffset{0, 0, 0};

    void GetAbilities(float Hp, float Capacity, float durability);
    void SetPlane();
    void SetPlaneSkin();
    void ChangeExtraMat(int jetNo, int ShopINo);
    void MovePlane(bool isStartRocket);
    void FadeVol();
    void OffPlane();
    void OnPlane();
    void ReduceHealth();
    void ResetHealth();
    void RvBossAttack();
    void GrantRvBoss(bool isSuccess);
    void StopBossFight();
    void StartBossFight();
    std::string SetBossName() const;
    void SetPlanehealth();
    void DisableHeartFiller();
    void DisableObj();
    // The plane leaves the swarm's holder and flies on by itself.
    void LeaveCarrier();

    int selectedPlane() const;
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    eng::Routine BossAttack();
    eng::Routine DetachEnemyCam();
    void ShowMinusValue();
    void showHealthText();
    void fadeJet(float to, double seconds);
    int bossIndex(size_t size, const char* list) const;
    eng::AudioSource* jetAudio() const;

    void tweenBar(float value, double seconds);
    void tweenBarColor(const eng::Color& color, double seconds);

    eng::Vec3 restScale_{1, 1, 1};
    eng::TweenHandle popupGrow_, popupShrink_;
    eng::TweenHandle barTween_, colorTween_;  // the latest wins: a revive right after a hit shows full
    mutable int reportedIndex_ = -1;
};
