// A condition read every frame keeps its component's view and fills in only the field it names;
// what it reads must still be what a whole view would say on that frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/sim/Condition.h"
#include "app/sim/StateView.h"
#include "engine/core/Engine.h"

namespace {

class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    int count = 0;
    int late = 0;
    std::string word = "a";
    bool writeState(nlohmann::ordered_json& out) const override {
        ENG_STATE(out, count);
        if (count > 2) ENG_STATE(out, late);  // only on some frames
        ENG_STATE(out, word);
        out["byHand"] = count * 10;  // not through ENG_STATE
        return true;
    }
};

TEST(ConditionRead, AKeptViewReadsEachFrameWhatTheWholeViewWouldSay) {
    struct Frame {
        int count, late;
        const char* word;
        const char* condition;
        bool holds;
        const char* actual;  // null: LEFT cannot be read this frame
    };
    // One lookup for all, frame after frame, as `until` reads.
    const Frame frames[] = {
        {1, 7, "a", "Probe.count == 1", true, "1"},
        {1, 7, "a", "Probe.late == 7", false, nullptr},  // not written while count is 2 or less
        {3, 7, "a", "Probe.late == 7", true, "7"},
        {3, 8, "a", "Probe.late == 7", false, "8"},
        {0, 8, "a", "Probe.late == 8", false, nullptr},  // gone again, not its last value
        {0, 8, "a", "Probe.byHand == 0", true, "0"},
        {4, 8, "a", "Probe.byHand == 40", true, "40"},
        {4, 8, "b", "Probe.word == \"b\"", true, "\"b\""},
        {4, 8, "long enough to leave the small-string room", "Probe.word != \"b\"", true,
         "\"long enough to leave the small-string room\""},
        {5, 8, "a", "Probe.count >= 5", true, "5"},
    };
    eng::Engine engine;
    Probe* probe = engine.createObject("probe")->addComponent<Probe>();
    sim::StateViewLookup views;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.condition);
        probe->count = f.count;
        probe->late = f.late;
        probe->word = f.word;
        std::string error;
        const auto c = sim::Condition::parse(f.condition, error);
        ASSERT_TRUE(c) << error;
        const sim::Evaluation ev = sim::evaluate(*c, engine, &views);
        if (!f.actual) {
            EXPECT_EQ(ev.error, "Probe has no field late");
            continue;
        }
        EXPECT_EQ(ev.error, "");
        EXPECT_EQ(ev.holds, f.holds);
        EXPECT_EQ(ev.actual(), f.actual);
    }
}

}  // namespace
