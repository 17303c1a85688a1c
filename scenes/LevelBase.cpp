/*
 * Creates the objects a level starts from and returns the few pointers its builder goes on to
 * wire. buildLevelBase fills the manager's sky, fog, impulse and light fields. requireLevelBase
 * names fields that must be set when the level's check runs, and several of them, such as UI, pC
 * and armoryData, are left for the level's own builder to fill.
 */
#include "scenes/LevelBase.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "scenes/BootstrapScenes.h"
#include "scenes/Wiring.h"

namespace scenes {

LevelBase buildLevelBase(eng::Engine& e, const std::vector<LevelSky>& skies) {
    buildPersistentManagers(e);
    LevelBase base;
    base.managers = e.createObject("Managers");
    base.gM = e.createObject("gamemanager", base.managers)->addComponent<gamemanager>();
    e.createObject("VibrationManager", base.managers)->addComponent<VibrationManager>();
    gamemanager& gM = *base.gM;
    for (const LevelSky& s : skies) {
        auto sky = eng::Material::create(e, "Sky_" + s.name, "Skybox");
        sky->setColor(s.sky);
        // skies, fogColor and fogEndColor grow together, one entry per LevelSky, so one index
        // means the same background in all three.
        gM.skies.push_back(sky);
        gM.fogColor.push_back(s.fog);
        gM.fogEndColor.push_back(s.fogEnd);
        // endSkies lines up with skies index for index only when every background brings an end
        // sky, as the run level's backgrounds do.
        if (!s.endSky) continue;
        auto endSky = eng::Material::create(e, "EndSky_" + s.name, "Skybox");
        endSky->setColor(*s.endSky);
        gM.endSkies.push_back(endSky);
    }
    gM.cI = e.createObject("cI")->addComponent<eng::ImpulseSource>();
    gM.bulletcI = e.createObject("bulletcI")->addComponent<eng::ImpulseSource>();
    base.light = e.createObject("DirectionLight");
    base.light->addComponent<eng::Light>();
    base.light->transform().setEulerAngles({50, -60, 0});  // from the front right, so shadows fall beside what casts them
    gM.DirectionLight = base.light;
    return base;
}

// Only collects requirements; the objects are looked at when the caller passes the engine to
// check.
void requireLevelBase(Wiring& w) {
    SKYSWARM_REQUIRE(w, gamemanager, UI);
    SKYSWARM_REQUIRE(w, gamemanager, pC);
    SKYSWARM_REQUIRE(w, gamemanager, cB);
    SKYSWARM_REQUIRE(w, gamemanager, cI);
    SKYSWARM_REQUIRE(w, gamemanager, bulletcI);
    SKYSWARM_REQUIRE(w, gamemanager, DirectionLight);
    SKYSWARM_REQUIRE(w, gamemanager, skies);
    SKYSWARM_REQUIRE(w, gamemanager, armoryData);
    SKYSWARM_REQUIRE(w, IngameUI, gM);
    SKYSWARM_REQUIRE(w, IngameUI, armorySave);
    SKYSWARM_REQUIRE(w, planeCntrlr, gM);
    SKYSWARM_REQUIRE(w, planeCntrlr, UI);
    SKYSWARM_REQUIRE(w, planeCntrlr, sM);
}

}  // namespace scenes
