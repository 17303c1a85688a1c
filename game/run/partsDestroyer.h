#pragma once
// One target building of the end zone, or the jackpot boss at the end of the row. Launches take its
// health at once (totalHealth), landings take the shown health (UIHealth); when the shown health is
// used up it breaks into physical pieces and pays out. The boss shows one of its models by the
// persisted boss number, with health stepped up by the persisted multiplier step.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class AudioSource;
class BoxCollider;
class Image;
class RigidBody;
class TextLabel;
}  // namespace eng

class endPart;
class gamemanager;
class VibrationManager;
class pluginScript;
class rocketmanager;

class partsDestroyer : public eng::Component {
    ENG_COMPONENT(partsDestroyer)
public:
    partsDestroyer();

    int totalHealth = 100;  // authored; at scene start it becomes the stepped-up health
    float startHealth = 0;
    float UIHealth = 0;
    eng::Ref<eng::SceneObject> mainBuilding, PartParent;
    std::vector<eng::Ref<eng::RigidBody>> rbs;
    eng::Ref<endPart> eP;
    eng::Ref<gamemanager> gM;
    eng::Ref<VibrationManager> vM;
    eng::Ref<pluginScript> pM;
    eng::Ref<rocketmanager> rM;
    float Power = 40, Radius = 50, Height = 25;
    eng::Ref<eng::SceneObject> healthBarUI;
    eng::Ref<eng::Image> HealthFiller;
    eng::Ref<eng::TextLabel> healthText, CountText;
    std::vector<float> multiplier;
    eng::Ref<eng::BoxCollider> boxColls;
    std::vector<eng::Vec3> randomPosList;  // aim points of launched missiles, the oldest first
    bool isBoss = false;
    std::vector<eng::Ref<eng::Animator>> Anims;  // per boss model
    eng::Ref<eng::Animator> bossAnim;
    std::vector<eng::Ref<eng::SceneObject>> bossParent;  // per boss model: its holder, pieces under "pieces"
    std::vector<eng::Ref<eng::AudioSource>> BossAudio;   // per boss model
    bool isBossDead = false, grantedBossReward = false, eventsCalled = false, shakeOnce = false, isHit = false;
    eng::Ref<eng::SceneObject> HighScoreBoardPos, particlepos, infoPos;
    std::vector<eng::Ref<eng::SceneObject>> missPosList;
    eng::Vec3 infoScale{1, 1, 1};
    int bossModel = 0;  // which boss model shows

    int ReduceHealth(int v, bool critical);
    void DestroyParts(eng::Vec3 pos, bool isLast, bool idestroy);
    void RocketMiss(bool isLast);
    void CheckWin(bool isLast);
    void HidePieces();

    bool done() const { return isDone; }
    bool dead() const { return isDead; }
    bool criticalPending() const { return isCriticalHit; }
    // A point a missile that misses flies to; the building itself when none is authored.
    eng::Vec3 missPoint(int roll) const;
    // A point of the building a hit flies to: one of its pieces, or the building itself.
    eng::Vec3 aimPoint(int roll) const;
    size_t aimChoices() const;
    void markReached() { isDone = true; }

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;

private:
    void setHealth();
    void showBoss();
    void breakApart(eng::Vec3 pos);
    void updateHealthBar();
    void setHealthText();
    int levelNo() const;
    eng::Vec3 infoAt() const;

    int redhealth = 0;
    bool isDead = false, isStarted = false, isDone = false;
    bool isCriticalHit = false;
};
