/*
 * Converts an object's screen rectangle into root canvas units and passes it to the AD facade,
 * which opens the native ad there. The rectangle is measured anew on each open call.
 */
#include "game/services/ads/AdSlots.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ads/AD.h"

AdRect measureAdRect(const eng::SceneObject& object) {
    const eng::RectTransform* rt = object.getComponent<eng::RectTransform>();
    if (!rt) return {};
    const eng::Canvas* canvas = rt->canvas();
    const float scale = canvas ? canvas->root().scaleFactor() : 1.0f;
    const eng::Vec2 size = canvas ? canvas->root().size() : eng::Vec2{0, 0};
    const eng::Rect px = rt->screenRect();
    AdRect r;
    r.width = px.width / scale;
    r.height = px.height / scale;
    r.x = px.x / scale;
    // With scale 2, canvas height 960, px.y 100 and px.height 200, the top edge is 960 - 300 / 2 =
    // 810.
    r.y = size.y - (px.y + px.height) / scale;  // from the top: the native side counts downwards
    r.canvasWidth = size.x;
    r.canvasHeight = size.y;
    return r;
}

AdHutui::AdHutui() {
    ENG_OP(operations(), OpenHutuiRect);
    ENG_OP(operations(), HideHutui);
}

void AdHutui::OpenHutuiRect() { AD::OpenHutuiRect(measureAdRect(object())); }

AdLoadMsgSlot::AdLoadMsgSlot() { ENG_OP(operations(), OpenLoadMsgRect); }

void AdLoadMsgSlot::OpenLoadMsgRect() {
    rectTrans = measureAdRect(object());
    AD::OpenLoadMsgRect(rectTrans);
}
