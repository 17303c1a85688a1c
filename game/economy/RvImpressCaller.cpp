/*
 * Joins EventName and the value given to CallImpression into one text and keeps just the latest,
 * which writeState shows as lastEvent.
 */
#include "game/economy/RvImpressCaller.h"

#include <nlohmann/json.hpp>

RvImpressCaller::RvImpressCaller() {
    operations().add("CallImpression", this, &RvImpressCaller::CallImpression);
    operations().add("RvImpressionEvent", this, &RvImpressCaller::RvImpressionEvent);
}

void RvImpressCaller::CallImpression(std::string addVal) { lastEvent_ = EventName + addVal; }

bool RvImpressCaller::writeState(nlohmann::ordered_json& out) const {
    out["EventName"] = EventName;
    out["lastEvent"] = lastEvent_;
    return true;
}
