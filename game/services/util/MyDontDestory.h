#pragma once
// Small authored helpers: an object that survives scene loads, and a shop-buttons holder that
// does nothing (its buttons are authored but never read).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class MyDontDestory : public eng::Component {
    ENG_COMPONENT(MyDontDestory)
protected:
    void onCreate() override { object().keepAcrossLoads(); }
};

class MyShowShopUis : public eng::Component {
    ENG_COMPONENT(MyShowShopUis)
public:
    std::vector<eng::Ref<eng::SceneObject>> shopBtns;
};
