#pragma once
// The boss level's chooser. So far it holds what the plane asks of it: the boss number of this
// level, the boss portraits, the background scroller, the boss and the circling animator; choosing
// the boss from the level counters and laying out the background come with the boss stage.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

class Boss;
class scrollBg;

class basemanager : public eng::Component {
    ENG_COMPONENT(basemanager)
public:
    basemanager();

    int baseLevelNo = 0;  // boss number of this level
    int currentLevelNo = 0;
    std::vector<std::string> bossPrite;  // boss portraits
    eng::Ref<scrollBg> BgMove;
    std::vector<eng::Ref<Boss>> bossList;
    std::vector<eng::Ref<eng::Animator>> rotAnim;  // circling animators
    int animNo = 0;

    // Shows and returns this level's boss (null when there is none).
    Boss* SetBoss();
    // This level's circling animator (null when there is none).
    eng::Animator* SetRotParent();
    void MoveBg();

    bool writeState(nlohmann::ordered_json& out) const override;
};
