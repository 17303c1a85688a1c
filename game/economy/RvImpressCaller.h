#pragma once
// The video-impression reporter on a shop card: when the card starts offering a video it forms the
// impression event's name, EventName followed by the card's value. No service takes the event yet,
// so the name is only kept (state view "lastEvent").
#include <string>

#include "engine/core/Component.h"

class RvImpressCaller : public eng::Component {
    ENG_COMPONENT(RvImpressCaller)
public:
    RvImpressCaller();

    std::string EventName;
    bool startcallOff = false;

    void CallImpression(std::string addVal);
    void RvImpressionEvent(std::string) {}

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    std::string lastEvent_;
};
