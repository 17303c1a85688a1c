#pragma once
// The boss stage's effects and score hub: the hit and blast effects of the turret's gun, the barrel
// blast, the kill counter, the combo pop-up (reset after 3 s without a kill), the pool of boss
// damage pop-ups and a slow-motion burst. The first one created is AIManager::Instance.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class Camera;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace eng

class AudioManager;
class ShooterCntrl;
class VibrationManager;
class enemyManager;

class AIManager : public eng::Component {
    ENG_COMPONENT(AIManager)
public:
    AIManager();
    static eng::Ref<AIManager> Instance;

    static constexpr double kComboResetSeconds = 3;

    eng::Ref<eng::ParticleSystem> blastParticle, bulletParticle;  // the equipped gun's
    eng::Ref<eng::ParticleSystem> RocketBlastParticle;            // barrel blast
    eng::Ref<eng::Text> killcountText, killcountCanvasText;
    int killCount = 0;
    eng::Ref<eng::Animator> killcountAnim;
    std::vector<eng::Color> bonusColors;  // 0..3 for combos
    int comboNo = 0;
    int bonusColorNo = 0;
    eng::Ref<eng::Camera> MainCam;
    eng::Ref<eng::Animator> CombocountAnim;
    eng::Ref<eng::Text> CombocountText;
    eng::Ref<eng::RectTransform> ComboTextParent;
    eng::Ref<AudioManager> aM;
    eng::Ref<VibrationManager> vM;
    eng::Ref<ShooterCntrl> sC;
    eng::Ref<enemyManager> eM;
    // The boss damage pop-ups, a pool in three parallel lists.
    std::vector<eng::Ref<eng::Text>> bosshealthText;
    std::vector<eng::Ref<eng::RectTransform>> bosshealthTextParent;
    std::vector<eng::Ref<eng::Animator>> bossHealthAnim;
    int bossHealthNo = 0;
    std::vector<eng::Ref<eng::ParticleSystem>> gunExplodeParticle, gunHitParticle;  // per gun
    int gunShopNoPref = 0;

    void SetExplosion();
    // soundNO 0 plays "bullethit", anything else "bulletconcrete".
    void PlayHit(eng::Vec3 pos, int soundNO);
    void PlayBlast(eng::Vec3 pos);
    void PlayRocketHit(eng::Vec3 pos);
    void AddKillCount(eng::Vec3 pos);
    void AddKillWholeCount(int no);
    void ShowBonusKill(eng::Vec3 pos);
    void ShowBonusBlastKill(int addNo, eng::Vec3 pos);
    void ShowBossKill(eng::Vec3 pos, int no);
    void BlastSlowMo();
    void ResetCombo();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void showKills();
    void showCombo(int colorNo, eng::Vec3 pos);
    void placeOnScreen(eng::RectTransform* rect, eng::Vec3 world) const;
    eng::Color bonusColor(int i) const;
    eng::Routine SlowMo();
};
