/*
 * Checks tasks that run a routine over engine frames, with pausing, stopping, continuations and
 * waiting for groups. The routines belong to a component that counts steps or records marks, so
 * the tests see how far a task got without looking inside it. Starting a task runs none of its
 * routine; the first step needs a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/Routine.h"
#include "game/services/util/Task.h"

namespace {

// Routines for the tasks, as a component's member functions.
class Steps : public eng::Component {
    ENG_COMPONENT(Steps)
public:
    // The count rises before each wait, so Count(3) makes its third step on the third frame and
    // needs a fourth to finish.
    eng::Routine Count(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++steps;
            co_await eng::waitFrame();
        }
    }
    // The mark is taken by value because the routine outlives the call: a reference to the
    // caller's temporary string would dangle after the wait.
    eng::Routine WaitThenMark(double seconds, std::string mark) {
        co_await eng::waitSeconds(seconds);
        marks.push_back(mark);
    }
    int steps = 0;
    std::vector<std::string> marks;
};

struct TaskFixture : ::testing::Test {
    TaskFixture() { steps = world.engine.createObject("Steps")->addComponent<Steps>(); }
    testing_support::TestWorld world;
    Steps* steps = nullptr;
};

TEST_F(TaskFixture, TheFirstStepComesAFrameAfterTheStartAndCompletionIsTold) {
    std::vector<std::string> events;
    // The id counter is static, so it is reset to make the name "Task1" whatever tests ran before.
    Task::nextTaskId = 0;
    auto t = Task::Create(
        steps->Count(3), [&] { events.push_back("completed"); }, false);
    EXPECT_EQ(t->name(), "Task1");
    // A blank name is ignored and the old one stays.
    t->SetName("  ");
    EXPECT_EQ(t->name(), "Task1");
    t->OnStart([&](Task& task) { events.push_back("started " + task.name()); });
    t->Start();
    EXPECT_TRUE(t->IsRunning);
    EXPECT_EQ(steps->steps, 0);
    world.engine.step();
    EXPECT_EQ(steps->steps, 1);
    world.engine.run(3);
    EXPECT_TRUE(t->IsCompleted);
    EXPECT_FALSE(t->IsRunning);
    EXPECT_EQ(events, (std::vector<std::string>{"started Task1", "completed"}));
}

TEST_F(TaskFixture, APausedTaskHoldsUntilUnpausedEvenBeforeItsFirstStep) {
    auto t = Task::Start(steps->Count(2));
    t->Pause();
    world.engine.run(10);
    EXPECT_EQ(steps->steps, 0);
    t->Unpause();
    world.engine.step();
    EXPECT_EQ(steps->steps, 1);
    t->Pause();
    world.engine.run(10);
    EXPECT_EQ(steps->steps, 1);
    EXPECT_FALSE(t->IsCompleted);
    t->Unpause();
    // One step of Count(2) is left and then the frame on which it finishes, so three frames are
    // enough.
    world.engine.run(3);
    EXPECT_TRUE(t->IsCompleted);
}

TEST_F(TaskFixture, AStoppedTaskTellsItsStopNextFrameAndNeverCompletes) {
    int stopped = 0, completed = 0;
    auto t = Task::Start(steps->Count(5), [&] { ++completed; });
    t->OnStop([&](Task&) { ++stopped; });
    world.engine.run(2);
    t->Stop();
    // The flags change inside Stop(), but the OnStop callback waits for the next frame.
    EXPECT_FALSE(t->IsRunning);
    EXPECT_TRUE(t->IsStoped);
    EXPECT_EQ(stopped, 0);
    world.engine.step();
    EXPECT_EQ(stopped, 1);
    world.engine.run(10);
    // Two frames ran before the stop, so two of the five steps were made and no more follow.
    EXPECT_EQ(steps->steps, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t->IsCompleted);
}

TEST_F(TaskFixture, ContinuationsStartWhenTheFirstHasCompleted) {
    auto first = Task::Start(steps->WaitThenMark(0.5, "first"));
    auto second = first->ContinueWith(steps->WaitThenMark(0.1, "second"));
    auto third = Task::Create(steps->WaitThenMark(0.1, "third"), {}, true);
    // The third task is attached before any frame has run. Its own wait is only 0.1 seconds, so
    // the empty marks at 0.45 seconds show that it is held back. The chain is done after about 0.5
    // + 0.1 + 0.1 = 0.7 seconds.
    EXPECT_EQ(second->ContinueWith(third), third);
    world.engine.runFor(0.45);
    EXPECT_TRUE(steps->marks.empty());
    EXPECT_FALSE(second->IsRunning);
    world.engine.runFor(1.0);
    EXPECT_EQ(steps->marks, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(TaskFixture, WhenAllAndWhenAnyWaitForTheirCountClamped) {
    std::vector<Task::Ptr> three{Task::Start(steps->WaitThenMark(0.1, "a")), Task::Start(steps->WaitThenMark(0.3, "b")),
                                 Task::Start(steps->WaitThenMark(0.6, "c"))};
    auto any = Task::WhenAny(three);
    auto two = Task::WhenAny(2, three);
    // Five is clamped to the three tasks given, so this one completes with WhenAll. The tasks end
    // at about 0.1, 0.3 and 0.6 seconds, and the checks at 0.2, 0.4 and 0.7 fall after one, two
    // and three of them.
    auto five = Task::WhenAny(5, three);
    auto all = Task::WhenAll(three);
    world.engine.runFor(0.2);
    EXPECT_TRUE(any->IsCompleted);
    EXPECT_FALSE(two->IsCompleted);
    world.engine.runFor(0.2);
    EXPECT_TRUE(two->IsCompleted);
    EXPECT_FALSE(five->IsCompleted);
    EXPECT_FALSE(all->IsCompleted);
    world.engine.runFor(0.3);
    EXPECT_TRUE(five->IsCompleted);
    EXPECT_TRUE(all->IsCompleted);
}

}  // namespace
