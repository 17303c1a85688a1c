// Game code destroying, removing and adding things from inside the engine's own callbacks.
// Run under the sanitizer build, a use after free or a lost removal fails here.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/present/Recorder.h"
#include "engine/tween/TransformTweens.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Logs its lifecycle and runs scripted actions: `onFirstUpdate` once, `onDestroyDo` when destroyed.
class Hooks : public Component {
    // Arguments after the component type in addComponent are passed on to this constructor.
    ENG_COMPONENT(Hooks)
public:
    Hooks(std::string label, Log& log) : label_(std::move(label)), log_(log) {}
    std::function<void(Hooks&)> onFirstUpdate, onDestroyDo;

protected:
    void onCreate() override { log_.push_back(label_ + ".create"); }
    void start() override { log_.push_back(label_ + ".start"); }
    void update() override {
        log_.push_back(label_ + ".update");
        // Taking the action out first makes it run once. It also keeps the running function on the
        // stack instead of inside a component that it may be destroying.
        if (auto act = std::exchange(onFirstUpdate, {})) act(*this);
    }
    void onDestroy() override {
        log_.push_back(label_ + ".destroy");
        // The component's own line is logged before its action runs, so whatever the action
        // destroys appears after it in the log.
        if (onDestroyDo) onDestroyDo(*this);
    }

private:
    std::string label_;
    // A reference, so the log must outlive each component that writes to it.
    Log& log_;
};

struct World {
    Log log;  // outlives the engine, whose last destructions still log
    Engine engine;
    // Finds the object by name or creates it, so calling it again with the same name puts another
    // component on the same object. The label tells the components apart in the log.
    Hooks* hooks(const std::string& object, const std::string& label) {
        SceneObject* o = engine.findIncludingInactive(object);
        if (!o) o = engine.createObject(object);
        return o->addComponent<Hooks>(label, log);
    }
};

// One scripted situation and the complete log it must leave after two frames, in exact order.
struct CallbackCase {
    const char* name;
    std::function<void(World&)> arrange;  // before the first of two frames
    Log expected;
};

TEST(CallbackSafety, DestroyRemoveAndAddFromInsideCallbacks) {
    const std::vector<CallbackCase> cases{
        {"a component added after destroyNow, from inside a callback, is never created",
         [](World& w) {
             // The object is still used after destroyNow: it has to stay valid until the callback
             // returns, while already refusing to bring new components to life.
             w.hooks("a", "A")->onFirstUpdate = [&w](Hooks& h) {
                 w.engine.destroyNow(h.object());
                 h.object().addComponent<Hooks>("late", w.log);
             };
         },
         {"A.create", "A.start", "A.update", "A.destroy"}},
        {"a component added after destroyNow, between frames, is never created",
         [](World& w) {
             // "A.create" is logged as soon as the component is added. The object dies before the
             // first frame, so there is no start or update.
             Hooks* a = w.hooks("a", "A");
             w.engine.destroyNow(a->object());
             a->object().addComponent<Hooks>("late", w.log);
         },
         {"A.create", "A.destroy"}},
        {"a component added inside its object's onDestroy goes with it",
         [](World& w) {
             // destroy() waits until the frame's updates are over, so A still starts and updates.
             // The late component is added while A's onDestroy is running.
             Hooks* a = w.hooks("a", "A");
             a->onDestroyDo = [&w](Hooks& h) { h.object().addComponent<Hooks>("late", w.log); };
             w.engine.destroy(a->object());
         },
         {"A.create", "A.start", "A.update", "A.destroy"}},
        {"removals made by removed components' onDestroy are all honoured",
         [](World& w) {
             // Removal is put off as well: all three start and update before X goes. X's onDestroy
             // then removes Y and Y's removes Z, so the list of pending removals grows while it is
             // being worked through.
             Hooks* x = w.hooks("o", "X");
             Hooks* y = w.hooks("o", "Y");
             Hooks* z = w.hooks("o", "Z");
             x->onDestroyDo = [y](Hooks& h) { h.object().removeComponent(y); };
             y->onDestroyDo = [z](Hooks& h) { h.object().removeComponent(z); };
             x->object().removeComponent(x);
         },
         {"X.create", "Y.create", "Z.create", "X.start", "Y.start", "Z.start", "X.update", "Y.update", "Z.update", "X.destroy",
          "Y.destroy", "Z.destroy"}},
        {"a removal made by another object's onDestroy is honoured in the same frame",
         [](World& w) {
             // The removal is asked for while destructions are already under way. B must not reach
             // the second frame, whose only entry is "B2.update".
             Hooks* a = w.hooks("a", "A");
             Hooks* b = w.hooks("b", "B");
             w.hooks("b", "B2");
             a->onDestroyDo = [b](Hooks&) { b->object().removeComponent(b); };
             w.engine.destroy(a->object());
         },
         {"A.create", "B.create", "B2.create", "A.start", "B.start", "B2.start", "A.update", "B.update", "B2.update", "A.destroy",
          "B.destroy", "B2.update"}},
        {"a component removed and its object destroyed in one callback is destroyed once",
         [](World& w) {
             // The component is now due to go for two reasons, yet "A.destroy" must appear once.
             w.hooks("a", "A")->onFirstUpdate = [&w](Hooks& h) {
                 h.object().removeComponent(&h);
                 w.engine.destroyNow(h.object());
             };
         },
         {"A.create", "A.start", "A.update", "A.destroy"}},
        {"an object created under one being destroyed goes with it",
         [](World& w) {
             // The child is created at once, inside the update, but its parent is already marked.
             // It therefore gets no start and is destroyed right after the parent.
             Hooks* a = w.hooks("a", "A");
             a->onFirstUpdate = [&w](Hooks& h) {
                 w.engine.destroy(h.object());
                 w.engine.createObject("child", &h.object())->addComponent<Hooks>("C", w.log);
             };
         },
         {"A.create", "A.start", "A.update", "C.create", "A.destroy", "C.destroy"}},
    };
    for (const CallbackCase& c : cases) {
        // A fresh world for each case. The log is compared while the world still stands, so its
        // final teardown adds nothing.
        World w;
        c.arrange(w);
        // The second frame shows that nothing destroyed in the first still runs.
        w.engine.run(2);
        EXPECT_EQ(w.log, c.expected) << c.name;
    }
}

TEST(CallbackSafety, ATweenWhoseCallbackDestroysItsTargetEndsCleanly) {
    struct TweenCase {
        const char* name;
        bool inUpdate;  // else in on-complete
        bool killed;    // ended by kill(complete) instead of running out
    };
    // The target dies during an ordinary update, at the natural end, or inside kill(true), which
    // finishes the tween before any frame has run.
    for (const TweenCase& c : {TweenCase{"on-update", true, false}, TweenCase{"on-complete", false, false},
                               TweenCase{"on-update of a completing kill", true, true}}) {
        Engine engine;
        Recorder& recorder = engine.module<Recorder>();
        SceneObject* box = engine.createObject("Box");
        Ref<SceneObject> ref = box;
        int completions = 0;
        TweenOptions options;
        // The Ref turns false once the box is gone, so a repeated call does nothing. It is
        // captured by value, since the raw pointer would dangle.
        auto destroyBox = [&engine, ref] {
            if (ref) engine.destroyNow(*ref);
        };
        if (c.inUpdate) options.onUpdate = destroyBox;
        else
            options.onComplete = [&] {
                ++completions;
                destroyBox();
            };
        TweenHandle h = tween::move(box->transform(), Vec3(1, 0, 0), 0.1, options);
        if (c.killed) h.kill(true);
        // The tween takes 0.1 s, or 6 frames; ten leave room for its end.
        engine.run(10);
        EXPECT_FALSE(ref) << c.name;
        EXPECT_FALSE(h.isActive()) << c.name;
        // When the on-update callback destroys the target, on-complete is no longer called.
        EXPECT_EQ(completions, c.inUpdate ? 0 : 1) << c.name;
        // Recorded: the start, and the end only when the target outlived the callbacks before it.
        const size_t ends = c.inUpdate ? 0 : 1;
        EXPECT_EQ(recorder.events().size(), 1 + ends) << c.name;
    }
}

TEST(CallbackSafety, AThrowingBuilderLeavesNothingHalfBuilt) {
    World w;
    SceneObject* panel = w.engine.createObject("Panel");
    panel->setActive(false);
    panel->addComponent<Hooks>("P", w.log);
    // During a build the lifecycle calls wait until the builder is done. That is why M and Q,
    // dropped after the exception, leave no trace in the log, not even a destroy.
    w.engine.scenes().add(1, "Broken", [&w, panel](Engine& e) {
        e.createObject("made")->addComponent<Hooks>("M", w.log);
        panel->addComponent<Hooks>("Q", w.log);  // added to an object that was there before
        panel->setActive(true);                  // shown by the build: created as usual afterwards
        throw std::runtime_error("no layout");
    });
    // Without this the panel would go with the old scene before the builder touches it.
    panel->keepAcrossLoads();
    w.engine.scenes().load(1);
    // load() only asks for the scene; the builder runs inside the next step, and its exception
    // comes out there.
    EXPECT_THROW(w.engine.step(), std::runtime_error);
    EXPECT_EQ(w.engine.findIncludingInactive("made"), nullptr);
    // P remains and Q is gone: the clean-up also reaches components added to objects older than
    // the build.
    EXPECT_EQ(panel->getComponents<Hooks>().size(), 1u);
    // Out of build mode: a new component is created at once.
    w.engine.createObject("after")->addComponent<Hooks>("N", w.log);
    w.engine.step();
    // P logs its create here for the first time, because its object was inactive until the builder
    // showed it. That change outlives the failed build.
    EXPECT_EQ(w.log, (Log{"P.create", "N.create", "P.start", "N.start", "P.update", "N.update"}));

    // A template that throws inside a build whose builder goes on: only the template's part goes.
    w.log.clear();
    w.engine.templates().add("Bad", [&w](Engine& e, SceneObject* parent) -> SceneObject* {
        e.createObject("badPart", parent)->addComponent<Hooks>("B", w.log);
        throw std::runtime_error("bad template");
    });
    w.engine.scenes().add(2, "Partial", [&w](Engine& e) {
        e.createObject("kept")->addComponent<Hooks>("K", w.log);
        // The exception is caught here, inside the builder, so the build carries on and "kept"
        // survives.
        EXPECT_THROW(e.templates().instantiate(e, "Bad"), std::runtime_error);
    });
    w.engine.scenes().load(2);
    w.engine.step();
    EXPECT_NE(w.engine.find("kept"), nullptr);
    EXPECT_EQ(w.engine.findIncludingInactive("badPart"), nullptr);
    // N belonged to the scene being replaced and is destroyed first, while P is kept across loads.
    // B appears nowhere.
    EXPECT_EQ(w.log, (Log{"N.destroy", "K.create", "K.start", "P.update", "K.update"}));
}

TEST(CallbackSafety, WhatOnDestroyCreatesDuringASceneLoadDiesWithTheScene) {
    World w;
    w.engine.scenes().add(1, "One", [&w](Engine& e) {
        // This runs while scene 1 is being torn down, so both objects are created in the middle of
        // the clean-up.
        e.createObject("one")->addComponent<Hooks>("A", w.log)->onDestroyDo = [&w](Hooks&) {
            w.engine.createObject("leftover")->addComponent<Hooks>("L", w.log);
            w.engine.createObject("keeper")->keepAcrossLoads();
        };
    });
    w.engine.scenes().add(2, "Two", [](Engine& e) { e.createObject("two"); });
    w.engine.scenes().load(1);
    w.engine.step();
    w.engine.scenes().load(2);
    w.engine.step();
    EXPECT_EQ(w.engine.findIncludingInactive("leftover"), nullptr);
    EXPECT_NE(w.engine.find("keeper"), nullptr);
    EXPECT_NE(w.engine.find("two"), nullptr);
    // L is created and destroyed with no start in between. A updates once, so the second step
    // changes scenes before it runs any updates.
    EXPECT_EQ(w.log, (Log{"A.create", "A.start", "A.update", "A.destroy", "L.create", "L.destroy"}));
}

// Counts its contacts and destroys its own object on the first.
class DieOnContact : public Component {
    ENG_COMPONENT(DieOnContact)
public:
    // The counter belongs to the test, because the component is gone by the time it is checked.
    explicit DieOnContact(int& contacts) : contacts_(contacts) {}
    void onTriggerEnter(SceneObject&) override {
        // destroy() leaves the object in place for the moment, so later fixed steps of the same
        // frame could still report contacts. The count would then exceed 1.
        if (++contacts_ == 1) engine().destroy(object());
    }

private:
    int& contacts_;
};

// Moves its object one unit forward each fixed step.
class StepForward : public Component {
    ENG_COMPONENT(StepForward)
protected:
    void fixedUpdate() override { transform().translate({0, 0, 1}, Space::World); }
};

TEST(CallbackSafety, AColliderDestroyedInAContactGetsNoFurtherContactsThatFrame) {
    Engine engine;
    engine.setTimeScale(5);  // four fixed steps a frame
    int contacts = 0;
    SceneObject* bullet = engine.createObject("bullet");
    bullet->addComponent<SphereCollider>(0.1f);
    bullet->addComponent<DieOnContact>(contacts);
    bullet->addComponent<StepForward>();
    // Three thin gates one step of motion apart: the first is met on the first step of frame 2,
    // the other two on its later steps, after the bullet was marked for destruction.
    for (int i = 0; i < 3; ++i) {
        SceneObject* gate = engine.createObject("gate" + std::to_string(i));
        // The gates stand at z = 1, 2 and 3, so a bullet moving one unit per step meets one gate
        // per step.
        gate->transform().setPosition({0, 0, 1.0f + static_cast<float>(i)});
        gate->addComponent<BoxCollider>(Vec3(4, 4, 0.05f), true);
    }
    Ref<SceneObject> ref = bullet;
    engine.run(2);
    // The bullet is really gone by the end of frame 2, not merely marked.
    EXPECT_FALSE(ref);
    EXPECT_EQ(contacts, 1);
}

}  // namespace
