#pragma once
// The home base: one base of the sequence at a time, with its row of buildings raised brick by
// brick, up to three shields in front, ground segments that take colour as buildings complete, and
// the other bases of the sequence to the left (still to come, locked) and right (completed) that
// two arrows browse. An attack wave breaks a shield per attack while any stands; otherwise its last
// attack sends one attacker per complete building, records the damage and sets the repair cost.
//
// Order: created, it loads its keys and stands the stored shields; PlayerBase, created too, has it
// load the current base (SetEnvironment). Starting, it damages the stored damaged buildings, lays
// out the sub-base row, raises the buildings to the stored progress and colours the segments.
// Every frame it launches the pending attackers, one per attackDelay.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/base/BaseConfig.h"
#include "game/base/MetaConfig.h"

namespace eng {
class ImpulseSource;
class Material;
class ParticleSystem;
class Renderer;
class Text;
}  // namespace eng
class BaseAttacker;
class BaseBuilding;
class BaseDamagable;
class BaseShield;
class MetaDataSaver;
class PlayerBase;
class TimeCalculater;
class subBaseController;

struct BuildingsVarient {
    std::string name;
    std::vector<eng::Ref<BaseBuilding>> BaseBuildings;
    eng::Ref<eng::SceneObject> BuildingParent;
    std::vector<std::shared_ptr<eng::Material>> mats;
    std::vector<eng::Ref<eng::Renderer>> parts;
    std::vector<int> partNo;
    eng::Ref<eng::SceneObject> waterFalls;
    int waterFallNo = -1;
};

class Base : public eng::Component {
    ENG_COMPONENT(Base)
public:
    static constexpr float kSubBaseSpacing = 40;
    static constexpr double kBrowseSeconds = 0.8;

    Base();

    BaseConfig _config;
    std::vector<eng::Ref<BaseBuilding>> _baseBuildings;
    std::vector<eng::Ref<BaseShield>> _shields;
    std::vector<eng::Ref<BaseDamagable>> _emptyAttackPoints;
    float _pendingAttackers = 0;
    float _attackersTimer = 0;
    float AddBuildingValue = 0;
    eng::Ref<BaseBuilding> currentBuilding;
    eng::Ref<PlayerBase> pB;
    int partLength = 0;
    eng::Ref<TimeCalculater> tC;
    int shieldNoPref = 3;  // authored: the shields of a new base
    int attackedBaseNoPref = 0;
    int shieldBrokenNo = 0;
    int RepairBrickNoPref = 0;
    eng::Ref<eng::ImpulseSource> cI;
    std::shared_ptr<eng::Material> LockedMat;
    std::vector<eng::Ref<eng::SceneObject>> environment;
    std::vector<std::string> BasesName;
    std::string currentBaseName;
    std::vector<BuildingsVarient> BuidingsVar;
    int currentBuildingVarient = 0;  // index into BuidingsVar
    int CurrentsegmentNo = 0;
    int planeNoPref = 0;
    eng::Ref<eng::ParticleSystem> UnlockedParticle;
    eng::Ref<eng::SceneObject> Camera;
    eng::Ref<eng::SceneObject> subBaseParent;
    std::vector<eng::Ref<subBaseController>> subBases;
    std::vector<std::string> subBaseTemplates;  // one per base: the model DummySubBase copies
    eng::Ref<subBaseController> DummySubBase;
    int currentSubBase = 0;
    eng::Ref<eng::SceneObject> basePanel;
    eng::Ref<eng::Text> baseInfoText;
    eng::Ref<eng::SceneObject> prevSubBaseArrow, NextSubBaseArrow;
    MetaConfig metaData;
    eng::Ref<MetaDataSaver> metaSave;
    int attackedNo = 0;

    void SetEnvironment(int enviNo, bool isBaseChange, int PrevEnviNo);
    eng::SceneObject* SetBrickCurrentBuilding(int childNo, bool isStart);
    void SetCurrentBuilding(int partNo, bool isStart);
    void UpgradeBuilding();
    void SetTotalBaseBuildingsProgress(float progress, bool isReset);
    void AttackBase(int partNo, bool isEnd);
    void ResetBaseAttackNo();
    void RepairAllBuildings();
    void RepairShield();
    void ResetSubBase(int prevEn);
    void EnableSubBase();
    void NextSubBase();
    void PrevSubBase();
    bool NotShowUnlockInfo() const;
    float TotalBaseProgress() const;
    bool IsShieldActive() const;
    bool IsDestroyed() const;
    void DropBombOnBase(BaseAttacker& attacker);
    void SaveBaseAttackedNo(int n);
    void SetRepairHealth();
    // The main level index, 0-based.
    int levelNo() const;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    void SetBuildings(int n, bool isBaseChange, int prev);
    void SetStartBuildings(int partNo, int laid, int cost);
    void CheckSegment(bool isStart);
    void SetStartSegment();
    void SetSubBaseValue(bool isStart);
    void CheckArrows();
    void CheckCurrentSubBase();
    void showSegment(int s);
    void browseTo(int n);
    void spawnAttacker();
    BuildingsVarient* variant();
    void writeKey(const char* key, int value);
};
