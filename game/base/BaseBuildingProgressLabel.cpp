/*
 * Polls the player base each frame and rewrites the text only when total minus current health has
 * changed.
 */
#include "game/base/BaseBuildingProgressLabel.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/TextLabel.h"
#include "game/base/PlayerBase.h"

void BaseBuildingProgressLabel::update() {
    const PlayerBase* p = pB.get();
    if (!p) return;
    const int remaining = p->totalBaseHealth - p->PlayerBaseHealthPref;
    // The stored number starts at -1, so a first count of 0 still reaches the label.
    if (remaining == _displayedHealth) return;
    _displayedHealth = remaining;
    if (eng::TextLabel* l = _label.get()) l->setText(std::to_string(remaining));
}

bool BaseBuildingProgressLabel::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, _displayedHealth);
    return true;
}
