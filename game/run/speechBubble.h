#pragma once
// The bubble over an opponent who attacked the player's base: their flag, name and animation;
// the player base fills these in.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

class speechBubble : public eng::Component {
    ENG_COMPONENT(speechBubble)
public:
    eng::Ref<eng::SceneObject> flagImg;  // the flag's picture
    eng::Ref<eng::Text> enemyName;
    eng::Ref<eng::Animator> anim;
};
