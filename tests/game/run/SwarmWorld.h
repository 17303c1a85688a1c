/*
 * Puts a real swarm into a one-scene engine that tests drive frame by frame. The constructor
 * registers, loads and steps that scene; its build callback creates the objects, stores their
 * pointers in the public members and links them to each other, and a component's start then
 * applies the loadout. From there tests call the swarm directly, advance time or script a swipe,
 * and read back positions, recorded events and log text. Tests that need the run under way call
 * startRun first.
 */
#pragma once
// A run level cut down to the swarm and what it talks to: the swarm from its builder and the
// shipped content, a plane and gun, the run manager with five cameras, a layout, and the HUD.
// The equipped missile is pushed the way the armory pushes it, with values a test picks.
#include <algorithm>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/pluginScript.h"
#include "game/run/EvolutionBar.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/gamemanager.h"
#include "game/run/meshRocket.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/run/rocketmanager.h"
#include "scenes/run/SwarmBuilder.h"

namespace swarm_test {

// Tests fill this with designated initializers, which must follow declaration order, so moving a
// field stops them compiling.
struct Loadout {
    float power = 10;
    float startCount = 5;
    // Goes to the plane's GetAbilities, not the swarm's.
    int capacity = 20;
    int planeNo = 0;
};

// attackLevel picks the list the layout joins; startsFalling leaves the layout with no rings and
// no BombDropNo.
struct Level {
    bool attackLevel = false;
    bool startsFalling = false;
    float maxPower = 1000;
    float minPower = 100;
};

// The scene callback captures this and LoadoutPush keeps a reference, so an instance must stay
// where it was constructed.
class SwarmWorld {
public:
    explicit SwarmWorld(Loadout loadout = {}, Level level = {}) : loadout_(loadout), level_(level) {
        // One test may build several worlds in a loop; clearing here keeps an earlier world's
        // lines from satisfying logged().
        eng::LogCapture::install().clear();
        recorder();  // on from the first frame
        engine().scenes().add(1, "Level", [this](eng::Engine& e) { build(e); });
        engine().scenes().load(1);
        // The step lets the starts run, so a test can check missiles and levels straight after
        // construction.
        engine().step();
    }

    eng::Engine& engine() { return world.engine; }
    eng::Recorder& recorder() { return engine().module<eng::Recorder>(); }
    newrocketContrlr& swarm() { return *rC; }

    void frames(int n) { engine().run(n); }
    void seconds(double s) { engine().runFor(s); }
    void startRun() {
        gM->GameStart();
        frames(1);
    }
    // Drops the swarm and waits out the drop sequence (about 2 s).
    void dropAndFall() {
        rC->DropBomb();
        seconds(3);
    }
    // A sideways swipe of dx pixels over the given time.
    void swipe(float dx, double secs) {
        engine().module<eng::Input>().script().drag({dx, 0}, secs);
        while (!engine().module<eng::Input>().script().idle()) frames(1);
    }

    // Positions are relative to each missile's own parent, in list order. With six missiles under
    // the plane, entries 2 and 3 both read (0, 0, 0.3) because they hang on different wings; check
    // parentOf as well.
    std::vector<eng::Vec3> missilePositions() const {
        std::vector<eng::Vec3> out;
        for (const auto& m : rC->activeRocketList) out.push_back(m->transform().localPosition());
        return out;
    }
    // The index is unchecked and must be below the size of activeRocketList.
    eng::SceneObject* parentOf(size_t missile) const { return rC->activeRocketList[missile]->object().parentObject(); }
    size_t count(std::string_view kind, std::string_view object = {}) { return recorder().count(kind, object); }
    // Reads the capture the constructor installs, so a world must have been built first.
    static bool logged(const std::string& text) { return eng::LogCapture::installed()->contains(text); }
    // std::stoi ignores text after the number but throws if the label does not start with one.
    int hudNumber(const eng::Ref<eng::Text>& text) const { return std::stoi(text->text()); }

    testing_support::TestWorld world;
    // These point at components held by the scene; they are not owned here and must not be
    // deleted.
    newrocketContrlr* rC = nullptr;
    gamemanager* gM = nullptr;
    ringmanager* rM = nullptr;
    IngameUI* UI = nullptr;
    planeCntrlr* pC = nullptr;
    planegunmanager* gun = nullptr;

private:
    void build(eng::Engine& e) {
        eng::SceneObject* managers = e.createObject("Managers");
        e.createObject("AudioManager", managers)->addComponent<AudioManager>();
        e.createObject("VibrationManager", managers)->addComponent<VibrationManager>();
        e.createObject("pluginScript")->addComponent<pluginScript>();
        gM = e.createObject("gamemanager", managers)->addComponent<gamemanager>();
        for (int i = 0; i < 5; ++i) {
            eng::SceneObject* cam = e.createObject("cameras" + std::to_string(i));
            // Only camera 0 starts active; the order of this list gives the indices that tests
            // compare with cameraIndex().
            cam->setActive(i == 0);
            gM->cameras.push_back(cam);
        }
        rM = e.createObject("ringmanager", managers)->addComponent<ringmanager>();
        rM->isAttackLevel = level_.attackLevel;
        // Through the game's own content check, so a test cannot play a layout the game would refuse.
        eng::Json layout = {{"minPower", level_.minPower},
                            {"maxPower", level_.maxPower},
                            {"bgNo", 0},
                            {"StartRocket", level_.startsFalling},
                            {"rings", eng::Json::array()}};
        if (!level_.startsFalling) {
            layout["rings"].push_back(eng::Json::object());
            layout["BombDropNo"] = 1;
        }
        world.content.replace("run/levels/swarm-world.json", layout);
        (level_.attackLevel ? rM->attacklevels : rM->levels)
            .push_back(levelmanager::load(world.content.load("run/levels/swarm-world.json"), 1));

        eng::SceneObject* canvas = e.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        canvas->addComponent<eng::RectTransform>();
        UI = canvas->addComponent<IngameUI>();
        UI->PlanefailPanel = e.createObject("PlanefailPanel", canvas);
        UI->PlanefailPanel->setActive(false);
        UI->failpaneltext = e.createObject("failpaneltext", canvas)->addComponent<eng::Text>();
        UI->RocketPanel = e.createObject("RocketPanel", canvas);
        UI->healthContainer = e.createObject("healthContainer", canvas);

        eng::SceneObject* controllers = e.createObject("Controllers");
        // Needs the canvas from above, and must precede the plane, which is parented to the
        // swarm's rotObj.
        rC = scenes::buildSwarm(e, controllers, canvas);
        // Set during the build, so it is already in place when LoadoutPush hands over the other
        // loadout values.
        rC->planeNo = loadout_.planeNo;
        pC = e.createObject("planeCntrlr", rC->rotObj.get())->addComponent<planeCntrlr>();
        pC->isPlaneRunner = true;
        gun = e.createObject("gunObj", &pC->object())->addComponent<planegunmanager>();

        gM->rC = rC;
        gM->rM = rM;
        gM->pC = pC;
        gM->UI = UI;
        rM->rC = rC;
        rM->gM = gM;
        rM->UI = UI;
        UI->gM = gM;
        UI->rC = rC;
        rC->gM = gM;
        rC->UI = UI;
        rC->rM = rM;
        rC->pC = pC;
        rC->planeGunM = gun;
        pC->rC = rC;
        pC->gM = gM;

        // What the armory does at scene start, after everything was created.
        e.createObject("Loadout")->addComponent<LoadoutPush>(*this);
    }

    // Runs last at scene start, as the armory screen does.
    class LoadoutPush : public eng::Component {
        ENG_COMPONENT(LoadoutPush)
    public:
        explicit LoadoutPush(SwarmWorld& w) : w_(w) {}

    protected:
        void start() override {
            w_.pC->GetAbilities(100, static_cast<float>(w_.loadout_.capacity), 1000);
            w_.rC->GetAbilities(w_.loadout_.power, w_.loadout_.startCount, 0.7f, 5);
        }

    private:
        // Stays valid because the engine that holds this component is itself inside the
        // SwarmWorld.
        SwarmWorld& w_;
    };

    Loadout loadout_;
    Level level_;
};

}  // namespace swarm_test
