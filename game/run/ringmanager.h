#pragma once
// Chooses the level layout from the persisted counters, lays out the whole track at scene start
// (gate groups with their gates, obstacles, rockets, drones and multipliers, the checkpoint, the
// end zone with its background piece and fog plane), reveals the groups as the swarm advances,
// and persists which layout comes next.
//
// Track order: groups run forward along z from the start distance and drop by each group's
// yDistance; about four are visible ahead of the swarm. In the attack level they run downwards.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/run/levelmanager.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

class newrocketContrlr;
class gamemanager;
class IngameUI;
class ObsManager;
class pluginScript;
class ringsParent;

class ringmanager : public eng::Component {
    ENG_COMPONENT(ringmanager)
public:
    ringmanager();

    std::vector<levelmanager> levels, attacklevels;  // set by the scene builder from content
    levelmanager l;
    int rocketLevelNoPref = 0;  // authored start values; the keys override them
    int randomNoPref = 16;
    int attackLevelPref = 0;
    int attackrandomNoPref = 0;
    bool isAttackLevel = false;
    int startSpawnRings = 4;
    float repeatTargetRise = 0, repeatTargetMost = 1;  // the targets' rise per pass of the repeat
    int levelNo = 1;
    int layoutIndex = -1;  // which entry `l` is, for reports
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<gamemanager> gM;
    eng::Ref<IngameUI> UI;
    eng::Ref<eng::SceneObject> EndPart;

    std::vector<std::string> InnerRings;  // six inner disc templates: level, count, fire rate, fire range, two negatives
    std::string rocketPrefab;
    std::string ringPrefab, TopDownringPrefab;
    std::vector<eng::Ref<ringsParent>> rings;
    eng::Ref<eng::SceneObject> RingContainer;
    eng::Ref<ObsManager> obsM;
    eng::Ref<pluginScript> pS;
    eng::Ref<eng::SceneObject> BgParent;  // one background piece per bgNo
    eng::Ref<eng::Renderer> fogMesh;
    std::vector<std::shared_ptr<eng::Material>> fogMats;
    std::vector<float> fogYPos;
    eng::Ref<ringsParent> startRocket;
    eng::Ref<eng::SceneObject> levelDisplayer, GameDisplayPos;

    void SetPowers();
    void SpawnFirstRocket();
    void StartRocketDrop();
    void SaveParts();
    void EnableNextRing();
    void SetRingIcon();
    void SetFireRingIcon(std::string sprite);
    void SetTrackIcons();  // both, from the missile and the gun equipped now
    void SetRingPos(eng::Vec3 position);
    void SavePrefs(std::string name, int value);
    void EnableEnd(float distance, float yDis);
    // The multiply gates a swarm choosing well still meets: the best levels or missiles multiplier
    // of each group not yet passed, in track order.
    struct Multiplier {
        bool levels = true;  // else missiles
        float factor = 1;
    };
    std::vector<Multiplier> MultipliersAhead() const;

    int ringenableCount() const { return ringenableCount_; }

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void chooseLayout();
    void layOutTrack();
    void placeStart();
    ringsParent* spawnGroup(size_t i);
    void fillGroup(ringsParent& group, const ringsaction& data);
    void SpawnCheckPoint();
    std::string missileIcon() const;
    size_t firstIconGroup() const;
    size_t backgroundEntry(size_t size, const char* table) const;

    int ringenableCount_ = 0;
    float spawnDis = 0;
    float spawnYDis = 0;
};
