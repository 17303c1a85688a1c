/*
 * Two entry points drive one bar: SetFiller detects a new target by comparing names, while
 * SetDroneFiller is told by its caller. Each keeps its own last name. Both activate the bar, so it
 * reappears after DisableObj on the next hit.
 */
#include "game/combat/PlaneHealthShow.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"

namespace {
// A zero maximum shows an empty bar rather than dividing by zero.
float fraction(float value, float max) { return max > 0 ? value / max : 0.0f; }
}  // namespace

PlaneHealthShow::PlaneHealthShow() { ENG_OP(operations(), DisableObj); }

// Only x is kept and later applied to all three axes, so the bar is expected to be scaled evenly.
void PlaneHealthShow::onCreate() { startScale = transform().localScale().x; }

void PlaneHealthShow::SetFiller(std::string Oname, float totalVal, float currentVal, eng::Vec3 Pos, eng::Transform* Prnt) {
    // A new name sets isStart, which makes this call fill the bar at once and bounce it to its
    // starting scale. With the same name the fill slides over 0.2 seconds; 3 left of 5 ends at
    // 0.6.
    if (Oname != objName) {
        objName = std::move(Oname);
        isStart = true;
    }
    object().setActive(true);
    transform().setPosition(Pos);
    if (Prnt) transform().setParent(Prnt);
    faceCamera();
    shake();
    if (isStart) {
        isStart = false;
        eng::tween::scale(transform(), startScale, 0.5, {.ease = eng::Ease::InOutBounce});
        if (Filler) Filler->setFillAmount(fraction(currentVal, totalVal));
        return;
    }
    if (Filler) eng::tween::fill(*Filler, fraction(currentVal, totalVal), 0.2);
    shake();
}

void PlaneHealthShow::SetDroneFiller(float val, float maxVal, eng::Vec3 Pos, bool isStartBar, eng::Transform* Parent,
                                     std::string name) {
    object().setActive(true);
    if (isStartBar) {
        if (Parent) transform().setParent(Parent);
        Obsname = std::move(name);
        if (Filler) Filler->setFillAmount(fraction(val, maxVal));
        if (isRingBar) transform().setLocalScale(eng::Vec3(startScale));
    } else {
        shake();
        // Covers going back to a drone hit earlier: after A, B and A again, the caller no longer
        // reports a start, yet the bar must move back under A. The fill then slides from B's
        // level.
        if (name != Obsname) {
            Obsname = std::move(name);
            if (Parent) transform().setParent(Parent);
        }
        if (Filler) eng::tween::fill(*Filler, fraction(val, maxVal), 0.2);
    }
    // Placed after any change of parent, so the requested position is the one that stands.
    transform().setPosition(Pos);
}

void PlaneHealthShow::DisableObj() { object().setActive(false); }

void PlaneHealthShow::faceCamera() {
    if (mainCam) transform().lookAt(mainCam->transform().position());
}

void PlaneHealthShow::shake() {
    if (anim) anim->setTrigger("shake");
}

bool PlaneHealthShow::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, objName);
    ENG_STATE(out, Obsname);
    out["fill"] = Filler ? Filler->fillAmount() : 0.0f;
    out["active"] = object().activeInHierarchy();
    return true;
}
