/*
 * Checks the queue that the other service tests advance frame by frame. A task runs on the poll
 * its delay names, tasks due together keep their post order, and one that throws is logged without
 * stopping the others.
 */
#include "engine/services/MainThreadQueue.h"

#include <string>
#include <vector>

#include "ServicesTestSupport.h"

using engine::MainThreadQueue;

class MainThreadQueueTest : public ServicesTestBase {};

TEST_F(MainThreadQueueTest, TasksRunOnTheirPollInPostOrder) {
  std::vector<std::string> ran;
  MainThreadQueue::Post([&] { ran.push_back("b3"); }, 3);
  MainThreadQueue::Post([&] { ran.push_back("a1"); }, 1);
  MainThreadQueue::Post([&] { ran.push_back("c3"); }, 3);
  MainThreadQueue::Post([&] { ran.push_back("z0"); }, 0);  // never inside the current frame
  EXPECT_TRUE(ran.empty()) << "posting never runs a task at once";
  Polls(1);
  // A delay of 0 counts as 1, so z0 shares the first poll with a1 and follows it in post order.
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "z0"}));
  Polls(1);
  EXPECT_EQ(ran.size(), 2u);
  Polls(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "z0", "b3", "c3"}));
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST_F(MainThreadQueueTest, ATaskPostingAgainRunsNextPollAndAFailingTaskSparesTheRest) {
  int runs = 0;
  // Refers to itself and to the counter by reference, so both must outlive its three runs.
  std::function<void()> again = [&] {
    if (++runs < 3) MainThreadQueue::Post(again);
  };
  MainThreadQueue::Post(again);
  MainThreadQueue::Post([] { throw std::runtime_error("broken callback"); });
  bool after = false;
  MainThreadQueue::Post([&] { after = true; });
  Polls(1);
  EXPECT_EQ(runs, 1) << "re-posting from a task must not loop within one poll";
  EXPECT_TRUE(after);
  EXPECT_EQ(CountInLog("broken callback"), 1);
  // Two polls would be enough; the other three would expose a fourth run.
  Polls(5);
  EXPECT_EQ(runs, 3);
}

TEST_F(MainThreadQueueTest, ClearDropsPendingTasks) {
  bool ran = false;
  MainThreadQueue::Post([&] { ran = true; }, 2);
  MainThreadQueue::Clear();
  Polls(3);
  EXPECT_FALSE(ran);
}
