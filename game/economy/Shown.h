#pragma once
// Shows or hides an object a component may or may not have been given.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace economy {

inline void setShown(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace economy
