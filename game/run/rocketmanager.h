#pragma once
// The level's missile models per type and evolution stage, the stage thresholds, and the short
// floating texts over the track: one info message at a time and a pool of damage numbers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class TextLabel;
struct Model;
}  // namespace eng

class EvolutionBar;

struct Rockets {
    std::string name;
    std::vector<std::shared_ptr<const eng::Model>> rocketVariants;  // one per stage
};

class rocketmanager : public eng::Component {
    ENG_COMPONENT(rocketmanager)
public:
    rocketmanager();

    int currentRocketNo = 0;
    int Pharse1Val = 0;
    int Pharse2Val = 0;
    int startPharse = 0;
    std::vector<Rockets> rocketMesh;
    eng::Ref<EvolutionBar> evolveBar;
    eng::Ref<eng::TextLabel> infoText;
    eng::Color disableColor{1, 1, 1, 0};
    std::vector<eng::Ref<eng::TextLabel>> DamageText;

    // A bad type or stage is logged and the nearest entry used; null only without any model.
    std::shared_ptr<const eng::Model> SetRocketMesh(int type, int stage) const;
    void SetPharseVal(int rocketPower);
    void DisplayInfo(std::string text, eng::Color color, eng::Vec3 pos, eng::Vec3 scale);
    void ShowDamageText(int damage, eng::Vec3 pos);

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    int damageNo = 0;
    bool canDisplay = false;  // an info text is on show
};
