/*
 * Decides which boss a level gets and dresses the stage for it. SetBaseLevel turns the stored
 * level, or the stored loop counter once that is running, into baseLevelNo and currentBs; SetLevel
 * then uses both to pick the background, thrown objects, sky, boss picture and enemy group.
 * SetBoss and SetRotParent rely on the numbers left behind by these two. StartLoopBoss only moves
 * the counter on for a later setup.
 */
#include "game/combat/basemanager.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/combat/Boss.h"
#include "game/economy/PrefKeys.h"
#include "game/run/gamemanager.h"
#include "game/run/scrollBg.h"

namespace {
constexpr const char* kLoopKey = "bossRandomLevelNoPref";
}  // namespace

basemanager::basemanager() {
    ENG_OP(operations(), MoveBg);
    ENG_OP(operations(), StartLoopBoss);
}

// The order matters: SetLevel reads the baseLevelNo and currentBs that SetBaseLevel fills in.
void basemanager::onCreate() {
    if (!gM) gM = gamemanager::Instance;
    SetBaseLevel();
    SetLevel();
}

template <class T>
size_t basemanager::checked(const std::vector<T>& list, int i, const char* name) const {
    // An index outside the list is logged and moved to the nearest end: with 3 entries, 5 becomes
    // 2 and -1 becomes 0. An empty list also gives 0, which is no valid index, so callers test for
    // empty first.
    const int last = static_cast<int>(list.size()) - 1;
    const int at = std::clamp(i, 0, std::max(last, 0));
    if (at != i) spdlog::error("{} has no entry {} ({} entries); using {}", name, i, list.size(), at);
    return static_cast<size_t>(at);
}

int basemanager::bossCount() const {
    // A boss needs both a background and a base level, so the shorter list counts. The minimum of
    // 1 keeps the modulo in SetBaseLevel from dividing by zero.
    const size_t n = std::min(bg.size(), baseLevels.size());
    return static_cast<int>(std::max<size_t>(n, 1));
}

// A loop counter of -1 means that looping has not begun and the boss follows from the level;
// another value picks the boss directly.
void basemanager::SetBaseLevel() {
    eng::Prefs* prefs = engine().prefs();
    const int L = (prefs ? PrefKeys::levelNoPref.read(*prefs) : 0) + 1;
    int R = prefs ? PrefKeys::bossRandomLevelNoPref.read(*prefs) : -1;
    const int n = bossCount();
    if (R != -1 && (R < 0 || R >= n)) {
        // A stored counter outside the bosses (an edited store, or fewer bosses than before).
        const int wrapped = ((R % n) + n) % n;
        spdlog::error("{} {} is past the {} bosses; wrapped to {}", kLoopKey, R, n, wrapped);
        R = wrapped;
        if (prefs) prefs->setInt(kLoopKey, R);
    }
    if (R != -1) {
        baseLevelNo = R;
        isRandom = true;
    } else {
        // A boss spans five levels: 5 to 9 give 0, 10 to 14 give 1. Levels 1 to 4 would give -1
        // and are set to 0 below. With 3 backgrounds, level 20 gives 3, which is past the end and
        // starts the loop.
        baseLevelNo = L / 5 - 1;
        if (L <= 4) {
            baseLevelNo = 0;
        } else if (baseLevelNo > static_cast<int>(bg.size()) - 1) {
            // Every boss has been met: the looping counter takes over from the first.
            baseLevelNo = 0;
            R = 0;
            if (prefs) prefs->setInt(kLoopKey, 0);
            isRandom = true;
        }
    }
    bossRandomLevelNoPref = R;
    if (gM) gM->baseLevelNo = baseLevelNo;
    if (!baseLevels.empty()) currentBs = baseLevels[checked(baseLevels, baseLevelNo, "baseLevels")];
    if (platColr && !platFormColor.empty())
        platColr->setColor(platFormColor[checked(platFormColor, currentBs.bgNo, "platFormColor")]);
}

// The background is chosen by baseLevelNo, but thrown objects, boss picture and enemy group by the
// bgNo of the current entry, so the two numbers may differ.
void basemanager::SetLevel() {
    currentLevelNo = currentBs.bgNo;
    if (!bg.empty()) {
        const std::string& templ = bg[checked(bg, baseLevelNo, "bg")];
        currentBg = engine().templates().instantiate(engine(), templ, bgParent.get());
        // The last child of the new background is the part that MoveBg hides later, so the child
        // order in the template matters.
        if (currentBg && currentBg->transform().childCount() > 0)
            MovebgObj = &currentBg->transform().child(currentBg->transform().childCount() - 1)->object();
    }
    if (!throwObjects.empty())
        if (eng::SceneObject* o = throwObjects[checked(throwObjects, currentLevelNo, "throwObjects")].get()) o->setActive(true);
    if (gM) gM->SetSky(currentBs.skyNo);
    if (baseLevelNo == 1)
        for (auto& o : extraObj)
            if (o) o->setActive(true);
    if (bossImg && !bossPrite.empty()) bossImg->setSprite(bossPrite[checked(bossPrite, currentLevelNo, "bossPrite")]);
    if (eng::SceneObject* groups = gatesParent.get()) {
        eng::Transform& t = groups->transform();
        if (t.childCount() > 0) {
            const int last = t.childCount() - 1;
            const int g = std::clamp(currentLevelNo, 0, last);
            if (g != currentLevelNo) spdlog::error("enemy group {} does not exist ({}); using {}", currentLevelNo, last + 1, g);
            // Switches on the chosen group and off the others, whatever state they were in before.
            for (int i = 0; i < t.childCount(); ++i) t.child(i)->object().setActive(i == g);
        }
    }
    // The looping boss takes its own circling animation; otherwise the background group's.
    const basespawner& circling =
        isRandom || baseLevels.empty() ? currentBs : baseLevels[checked(baseLevels, currentLevelNo, "baseLevels")];
    animNo = circling.animNo;
}

// Returns null when the list is empty or its slot is unset, so the caller has to check.
Boss* basemanager::SetBoss() {
    if (bossList.empty()) return nullptr;
    Boss* b = bossList[checked(bossList, currentLevelNo, "bossList")].get();
    if (b) b->object().setActive(true);
    return b;
}

// rotObj is attached under the chosen animator, so it moves along with that animation.
eng::Animator* basemanager::SetRotParent() {
    if (rotAnim.empty()) return nullptr;
    eng::Animator* a = rotAnim[checked(rotAnim, animNo, "rotAnim")].get();
    if (a && rotObj) rotObj->transform().setParent(&a->transform());
    return a;
}

void basemanager::MoveBg() {
    if (BgMove) BgMove->speed = -15;
    if (MovebgObj) MovebgObj->setActive(false);
}

// With 3 bosses the counter runs 0, 1, 2, 0. baseLevelNo is left alone, so the stage already built
// does not change; SetBaseLevel reads the new value when it next runs.
void basemanager::StartLoopBoss() {
    eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    int R = PrefKeys::bossRandomLevelNoPref.read(*prefs);
    if (R == -1) return;
    R = R < bossCount() - 1 ? R + 1 : 0;
    prefs->setInt(kLoopKey, R);
    bossRandomLevelNoPref = R;
}

bool basemanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, baseLevelNo);
    ENG_STATE(out, currentLevelNo);
    ENG_STATE(out, bossRandomLevelNoPref);
    ENG_STATE(out, isRandom);
    ENG_STATE(out, animNo);
    return true;
}
