#pragma once
// An information overlay: opening it hides the objects behind it, darkens the background, pops
// the headers, then each info (and its arrow) in turn, then the continue button and the
// full-screen close control. Closing puts everything back at scale zero and shows the hidden
// objects again. In the base scene it also hides the upgrade panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
}

class infopanel : public eng::Component {
    ENG_COMPONENT(infopanel)
public:
    infopanel();

    eng::Ref<eng::Image> bg;
    eng::Color StartColor{0, 0, 0, 0};
    eng::Color bgColor{0, 0, 0, 0.7f};
    eng::Ref<eng::SceneObject> header, header1;
    std::vector<eng::Ref<eng::SceneObject>> infos;
    std::vector<eng::Ref<eng::SceneObject>> arrows;  // one optional arrow per info
    eng::Ref<eng::SceneObject> continueButton, fullButton;
    std::vector<eng::Ref<eng::SceneObject>> disableObj;
    bool playerBase = false;
    eng::Ref<eng::SceneObject> upgradePanel;

    void OpenInfoPanel();
    void CloseInfoPanel();

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    eng::Routine Open();
    bool open_ = false;
};
