#pragma once
// Screen rectangles that native ads are drawn in: the cross-promotion strip and the high and low
// load-message slots. Each passes its own rectangle, measured against the root canvas.
#include "engine/core/Component.h"
#include "game/services/ads/AdRect.h"

// Width, height, left and top edges, and the canvas size, in canvas units; zeros without a rect.
AdRect measureAdRect(const eng::SceneObject& object);

class AdHutui : public eng::Component {
    ENG_COMPONENT(AdHutui)
public:
    AdHutui();
    void OpenHutuiRect();
    void HideHutui() {}
};

class AdLoadMsgSlot : public eng::Component {
public:
    AdLoadMsgSlot();
    void OpenLoadMsgRect();
    AdRect rectTrans;  // the rectangle last passed on
};

class AdLoadMsgH : public AdLoadMsgSlot {
    ENG_COMPONENT(AdLoadMsgH)
};

class AdLoadMsgL : public AdLoadMsgSlot {
    ENG_COMPONENT(AdLoadMsgL)
};
