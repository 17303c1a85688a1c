/*
 * Joins EventName and the caller's text into one name, which replaces the previous one and is
 * shown by writeState.
 */
#include "game/economy/RvImpressCaller.h"

#include <nlohmann/json.hpp>

RvImpressCaller::RvImpressCaller() {
    ENG_OP(operations(), CallImpression);
    ENG_OP(operations(), RvImpressionEvent);
}

void RvImpressCaller::CallImpression(std::string addVal) { lastEvent_ = EventName + addVal; }

bool RvImpressCaller::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, EventName);
    out["lastEvent"] = lastEvent_;
    return true;
}
