#pragma once
// A world for the ad facade: the desktop SDK answering, a tip panel, the facade's class-wide
// state and the test switches fresh, and a log of the callbacks with the frame and the phase
// they ran in.
#include <ostream>
#include <string>
#include <vector>

#include "engine/present/Recorder.h"
#include "engine/ui/Text.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/ads/ADManager.h"
#include "game/services/util/MyTipManager.h"
#include "services/ServicesWorld.h"

namespace testing_support {

// Notes the last frame whose late update has run, so a callback can tell it runs at the end of
// a frame (after late update) rather than inside the frame.
class PhaseProbe : public eng::Component {
    ENG_COMPONENT(PhaseProbe)
public:
    int64_t lateFrame = -1;

protected:
    void lateUpdate() override { lateFrame = engine().time().frameCount; }
};

struct Call {
    std::string what;
    int64_t frame;
    bool atEndOfFrame;
    bool operator==(const Call&) const = default;
};
inline void PrintTo(const Call& c, std::ostream* os) {
    *os << c.what << "@" << c.frame << (c.atEndOfFrame ? " end" : " in frame");
}

struct AdWorld : ServicesWorld {
    AdWorld() {
        AD::Reset();
        GameTest::Reset();
        recorder = &engine.module<eng::Recorder>();
        probe = engine.createObject("Probe")->addComponent<PhaseProbe>();
        eng::SceneObject* root = engine.createObject("TipCanvas");
        tips = root->addComponent<MyTipManager>();
        eng::SceneObject* panel = engine.createObject("tipGo", root);
        tips->tipText = engine.createObject("tipText", panel)->addComponent<eng::Text>();
        tips->tipGo = panel;
        panel->setActive(false);
        engine.step();
    }
    ~AdWorld() {
        AD::Reset();
        GameTest::Reset();
    }
    int64_t frame() const { return engine.time().frameCount; }
    void note(const std::string& what) { calls.push_back({what, frame(), probe->lateFrame == frame()}); }
    std::vector<std::string> callNames() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }
    AD::Action noting(const std::string& what) {
        return [this, what] { note(what); };
    }
    // A video request with every callback noting itself.
    void openVideo(const std::string& placement) {
        AD::OpenVideo(placement, noting("played"), noting("failed"), noting("notReady"), noting("completed"));
    }
    std::string tipShown() const { return tips->tipGo->activeSelf() ? tips->tipText->text() : std::string(); }

    eng::Recorder* recorder = nullptr;
    PhaseProbe* probe = nullptr;
    MyTipManager* tips = nullptr;
    std::vector<Call> calls;
};

}  // namespace testing_support
