#pragma once
// The object that lets the pointer reach the widgets. A scene need not have one; once it has,
// the widgets take presses only while one is enabled on an active object, so hiding it stops
// every tap (and the click driver) until it is shown again.
#include "engine/core/Component.h"

namespace eng {

class EventSystem : public Component {
    ENG_COMPONENT(EventSystem)
protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace eng
