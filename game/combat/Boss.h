#pragma once
// The boss of a boss stage. The plane's attack sequence starts its intro (one of two kinds), which
// ends on the fight offer; the fight proper starts once the plane's gate grants it. While it
// fights it throws an object at the plane every 7 to 8.1 s; turret bullets take 1 health, a
// destroyed thrown object 20. At no health the death sequence slows time and wins the level.
//   waiting -> intro -> offer -> fighting (canFight) -> dying (isDead) -> won
//                          \-> ended without a fight (StopBossFight)
// Its animation clips call the hooks Collect .. ResetToBomb by name.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace eng

class AIManager;
class IngameUI;
class gamemanager;
class planeCntrlr;
class shopmanager;

class Boss : public eng::Component {
    ENG_COMPONENT(Boss)
public:
    Boss();

    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::SceneObject> bossCam;
    eng::Ref<gamemanager> gM;
    eng::Ref<AIManager> aM;
    eng::Ref<planeCntrlr> pC;
    eng::Ref<shopmanager> sM;
    eng::Ref<IngameUI> UI;
    eng::Ref<eng::SceneObject> playerPos, rotParent;
    float health = 50;
    float totalHealth = 0;
    bool canFight = false;
    float throwTimer = 0;
    eng::Ref<eng::SceneObject> BossSkin;
    eng::Ref<eng::ParticleSystem> entryParticle, thanosParticle;
    eng::Ref<eng::SceneObject> gameplaypanel, bosspanel;
    eng::Ref<eng::Image> firstSlider, secoundSlider;
    bool canHit = false;
    int bossKillTime = 2;
    eng::Ref<eng::SceneObject> throwObj, handPos;
    bool isKong = false, isGodzilla = false;
    eng::Ref<eng::SceneObject> movePos, reachPos;
    std::vector<eng::Ref<eng::SceneObject>> tO;
    float moveSpeed = 2;
    int toCount = 0;
    eng::Ref<eng::AudioSource> squidAudio, bossAudio;
    eng::Ref<eng::SceneObject> bossHipPos, bossCamPos;
    bool isDead = false;
    float COllectRadius = 4;
    bool bossFIghting = false;
    bool playAudio = false;

    bool isIntro = false;    // StartFight was called
    bool isFight = false;    // the fight proper was granted
    bool isStopped = false;  // ended without a fight
    bool isWon = false;

    void StartFight();
    void PlayBossFIghtButton();
    void StopBossFight();
    void ReduceHealth(int no);
    // A turret bullet on the boss.
    void BulletHit(eng::SceneObject& bulletObj);

    // Animation hooks.
    void Collect();
    void CollectRocket();
    void Throw();
    void RotateStart();
    void RotateEnd();
    void Shake();
    void PlaySound();
    void PlayDieSound();
    void PlaySquidAudio();
    void PlayEntryParticle();
    void PlayThanosBlast();
    void ResetToBomb();
    void ShowNormalButton();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onCreate() override;
    void update() override;

private:
    eng::Routine KongIntro();
    eng::Routine GodzillaIntro();
    eng::Routine FightStart();
    eng::Routine DeathSequence();
    void approachSteps();
    void offer();
    void payOwedVideo();
    // False when the level is already decided, or lost: then nothing more happens.
    bool winLevel();
    bool levelLost() const;
    void moveGun(eng::Vec3 to);
    void solid(bool on);
    void tweenBars(double first, double second, double delay);
    bool isFirstFight() const;
    IngameUI* ui() const;
};
