#pragma once
// One gate of a gate group. The swarm passing through it adds to, subtracts from, multiplies or
// divides one stat (missile level or count, the gun's fire rate or range). Level and count gates
// can be shot: every few hits step the operand in the swarm's favour, so a loss gate can turn into
// a gain gate. Only the first gate of a group that the swarm touches counts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class SceneObject;
class TextLabel;
}  // namespace eng

class AudioManager;
class newrocketContrlr;
class planegunmanager;
class ringsParent;

class rings : public eng::Component {
    ENG_COMPONENT(rings)
public:
    enum class MathAction { add = 0, sub = 1, multiply = 2, divide = 3 };
    enum class Stat { Levels = 0, Count = 1, FireRate = 2, FireRange = 3 };

    rings();

    MathAction mathAction = MathAction::add;
    eng::Ref<eng::TextLabel> valueText, VarText;
    eng::Ref<eng::SceneObject> objParent;  // the gate's visual root
    int rockVal = 0;
    eng::Ref<newrocketContrlr> rocketC;
    eng::Ref<planegunmanager> planegM;
    int varVal = 0;
    eng::Vec3 P{0, 0, 0};
    eng::Ref<ringsParent> rP;
    eng::Ref<eng::SceneObject> ringMesh;
    eng::Ref<eng::SceneObject> innerCircles;
    bool isShootable = false;
    int TotalHealth = 0;
    int chealth = 0;
    bool isMultiply = false;
    bool isDivide = false;
    float ExtraNo = 0;
    bool isHitted = false;
    eng::Ref<eng::Collider> ringCollider;
    eng::Ref<AudioManager> aM;
    bool PositiveBombRing = false;
    eng::Ref<eng::SceneObject> infoPos;
    eng::Vec3 infoScale{1, 1, 1};
    bool canShake = false;

    void SetMethod(int no, int value, int varValue, eng::Ref<newrocketContrlr> rC, float deciVal);
    void HitMethod();
    void AddValue(bool muted);
    void UpdateRingText();
    void ShakeRing();

    Stat stat() const { return static_cast<Stat>(varVal); }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;

private:
    void Take();
    void ShotBy(eng::SceneObject& bullet, bool doubleHit);
    void SpawnInnerCircle(int disc);
    int positiveDisc() const;
    int negativeDisc() const;
    std::string operandText() const;
    int extraTenths() const;
    bool InnerDiscsSmall() const;
};
