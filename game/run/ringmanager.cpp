#include "game/run/ringmanager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"

namespace {
// Once every layout was played, the missile-run layouts repeat from here.
constexpr int kRepeatFrom = 16;
}

ringmanager::ringmanager() {
    operations().add("SetPowers", this, &ringmanager::SetPowers);
    operations().add("SpawnFirstRocket", this, &ringmanager::SpawnFirstRocket);
    operations().add("StartRocketDrop", this, &ringmanager::StartRocketDrop);
    operations().add("SaveParts", this, &ringmanager::SaveParts);
    operations().add("EnableNextRing", this, &ringmanager::EnableNextRing);
}

void ringmanager::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        rocketLevelNoPref = prefs->getInt("rocketLevelNoPref", rocketLevelNoPref);
        randomNoPref = prefs->getInt("randomNoPref", 16);
        attackLevelPref = prefs->getInt("attackLevelPref", attackLevelPref);
        attackrandomNoPref = prefs->getInt("attackrandomNoPref", 0);
    }
    chooseLayout();
}

void ringmanager::chooseLayout() {
    const auto& list = isAttackLevel ? attacklevels : levels;
    if (list.empty()) {
        spdlog::error("no level layouts for this scene");
        return;
    }
    const int size = static_cast<int>(list.size());
    int& counter = isAttackLevel ? attackLevelPref : rocketLevelNoPref;
    int& random = isAttackLevel ? attackrandomNoPref : randomNoPref;
    if (counter >= 0 && counter < size) {
        layoutIndex = counter;
    } else {
        // A stored random counter past the list (a shorter list than the one it was written for)
        // starts the repeat cycle again instead of reading past the end.
        const int repeatFrom = isAttackLevel ? 0 : std::min(kRepeatFrom, size - 1);
        if (random < 0 || random >= size) random = repeatFrom;
        layoutIndex = random;
        random = random + 1 >= size ? repeatFrom : random + 1;
    }
    l = list[static_cast<size_t>(layoutIndex)];
}

void ringmanager::start() {
    if (gM) gM->SetSky(l.bgNo);
    layOutTrack();
    if (UI) levelNo = UI->levelNoPref + 1;
}

void ringmanager::layOutTrack() {
    // The gate groups themselves are placed along the track by the gates; here the swarm is set
    // up for where the level begins.
    if (l.StartRocket) {
        if (rC) {
            rC->isForward = false;
            rC->StartMidPlaneUp();
        }
        transform().setPosition({0, -80, -1.2f});
        if (rC) {
            rC->FlipRocket();
            rC->ChangeCollectParticleUp();
        }
        if (auto* gun = planegunmanager::Instance.get()) gun->object().setActive(false);
    } else if (isAttackLevel) {
        if (rC) rC->ChangeCollectParticleUp();
    } else {
        transform().setLocalPosition({0, 0, static_cast<float>(l.startDistance)});
    }
}

void ringmanager::SetPowers() {
    if (!gM) return;
    gM->WinPowerNo = l.maxPower;
    gM->passPowerNo = l.minPower;
    if (rC) rC->SetLevelSlider();
}

void ringmanager::SpawnFirstRocket() {
    // The deferred enemy rocket of an early gate group is armed here once obstacles exist.
}

void ringmanager::StartRocketDrop() {
    if (l.StartRocket) {
        if (rC && rC->rocketObj && rC->moveParent) {
            eng::Transform& missiles = rC->rocketObj->transform();
            missiles.setParent(&rC->moveParent->transform(), true);
            missiles.setLocalEulerAngles({-45, 0, 0});
        }
        if (gM) gM->ChangeCam(true);
        if (rC) rC->RocketDrop();
        if (auto* pS = pluginScript::Instance.get()) pS->miniLevelStarted(levelNo, 2);
    } else {
        if (gM) gM->ChangeCam(false);
        if (!isAttackLevel)
            if (auto* pS = pluginScript::Instance.get()) pS->miniLevelStarted(levelNo, 1);
    }
}

void ringmanager::SaveParts() {
    if (isAttackLevel) {
        SavePrefs("attackLevelPref", attackLevelPref + 1);
        SavePrefs("attackrandomNoPref", attackrandomNoPref);
    } else {
        SavePrefs("rocketLevelNoPref", rocketLevelNoPref + 1);
        SavePrefs("randomNoPref", randomNoPref);
    }
}

void ringmanager::EnableNextRing() {}

void ringmanager::SetRingIcon() {}

void ringmanager::SetRingPos(eng::Vec3 position) {
    if (EndPart) {
        eng::Transform& t = EndPart->transform();
        eng::tween::moveAxis(t, eng::Axis::Z, position.z, 0.2);
    }
}

void ringmanager::SavePrefs(std::string name, int value) {
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt(name, value);
}

bool ringmanager::writeState(nlohmann::ordered_json& out) const {
    out["layout"] = l.id;
    out["layoutIndex"] = layoutIndex;
    out["rocketLevelNoPref"] = rocketLevelNoPref;
    out["randomNoPref"] = randomNoPref;
    out["isAttackLevel"] = isAttackLevel;
    out["levelNo"] = levelNo;
    return true;
}
