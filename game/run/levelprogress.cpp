/*
 * Shows where the player stands in a repeating cycle of five levels and stores that position.
 * onCreate reads the stored counter through ReadCounter, lights the strip with SetLevel and then
 * numbers the steps. SaveLevel advances the counter and writes it, but does not redraw the strip.
 */
#include "game/run/levelprogress.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/economy/PrefKeys.h"

levelprogress::levelprogress() {
    ENG_OP(operations(), SetLevel);
    ENG_OP(operations(), SaveLevel);
}

// The remainder of a negative number is negative in C++, hence the added 5: -1 gives -1, then 4,
// and 4 is the result. 7 gives 2.
int levelprogress::Wrap(int levelprogressNo) { return (levelprogressNo % 5 + 5) % 5; }

int levelprogress::ReadCounter(const eng::Prefs* prefs) {
    // Not the key table's clamp: a counter past 4 is somewhere in a later cycle.
    const int stored = prefs ? prefs->getInt(PrefKeys::levelprogressNo.name, 0) : 0;
    const int wrapped = Wrap(stored);
    if (wrapped != stored) spdlog::error("levelprogressNo {} is outside 0..4; read as {}", stored, wrapped);
    return wrapped;
}

void levelprogress::onCreate() {
    Currentlevel = ReadCounter(engine().prefs());
    SetLevel();
    // Step i of the cycle is the level i - Currentlevel away from the player's own.
    const eng::Prefs* prefs = engine().prefs();
    const int level = prefs ? PrefKeys::levelNoPref.read(*prefs) + 1 : 1;
    for (size_t i = 0; i < stepNumbers.size(); ++i) {
        // With level 8 and the counter at 2 the five steps read 6, 7, 8, 9, 10. Numbers below 1
        // are left blank: level 1 with the counter at 2 blanks the first two steps.
        const int n = level - Currentlevel + static_cast<int>(i);
        if (eng::Text* t = stepNumbers[i].get()) t->setText(n >= 1 ? std::to_string(n) : "");
    }
}

void levelprogress::SetLevel() {
    // Markers are only switched on here, none is switched off, so the strip is expected to start
    // with its markers hidden.
    if (!levelParent) return;
    eng::Transform& steps = levelParent->transform();
    for (int i = 0; i < steps.childCount(); ++i) {
        eng::SceneObject& step = steps.child(i)->object();
        if (i == Currentlevel) {
            if (eng::SceneObject* current = step.childObject(0)) current->setActive(true);
            if (static_cast<size_t>(i) < anims.size() && anims[static_cast<size_t>(i)])
                anims[static_cast<size_t>(i)]->setEnabled(true);
        } else if (i < Currentlevel) {
            if (eng::SceneObject* done = step.childObject(1)) done->setActive(true);
        }
    }
}

void levelprogress::SaveLevel() {
    Currentlevel = Currentlevel == 4 ? 0 : Currentlevel + 1;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::levelprogressNo.write(*prefs, Currentlevel);
}

bool levelprogress::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, Currentlevel);
    return true;
}
