/*
 * Checks that analytics events are written only after the service's dependency check has answered
 * well. The controller is created, the answer arrives some frames later and opens a gate, and
 * until then LogEvent returns false and the event is lost. LogEventWhenReady is the routine for
 * events that must survive the wait: it holds on until the gate opens, logs, then runs its
 * callback. The tests move time by frames and read the written analytics lines.
 */
#include "game/services/FirebaseController.h"

#include "GameServicesFixture.h"
#include "game/services/AnalyticsEvents.h"

using Status = engine::AnalyticsService::DependencyStatus;

class FirebaseControllerTest : public GameServicesFixture {
 protected:
  // Long enough for the dependency check to answer when the scene starts at frame 1.
  static constexpr int kCheckFrames = engine::AnalyticsService::kDependencyCheckFrames + 1;

  // A component to run routines on, as the game controller or the tutorial would.
  class Host : public engine::Component {};
};

TEST_F(FirebaseControllerTest, NothingIsWrittenWhileTheGateIsClosedAndEverythingAfter) {
  auto* firebase = Add<FirebaseController>("FirebaseController");
  scene->Begin();
  ASSERT_EQ(FirebaseController::instance, firebase);

  EXPECT_FALSE(FirebaseController::LogEvent(AnalyticsEvents::BATTLE_STARTED)) << "before the first frame";
  Frames(1);
  EXPECT_FALSE(firebase->isAnalyticsInitialized());
  EXPECT_FALSE(FirebaseController::LogEvent(AnalyticsEvents::REVIVE_CLOSE_CLICKED)) << "check still running";
  EXPECT_EQ(firebase->app, nullptr);

  Frames(kCheckFrames);
  ASSERT_TRUE(firebase->isAnalyticsInitialized());
  EXPECT_NE(firebase->app, nullptr);
  EXPECT_TRUE(AnalyticsLines().empty()) << "an event dropped before the gate opened is not logged later";

  // The clock is set so that the whole lines, time included, can be compared below.
  engine::Clock::SetUtc(At(2024, 6, 2, 8, 30, 0));
  EXPECT_TRUE(FirebaseController::LogEvent(AnalyticsEvents::BATTLE_STARTED));
  // A name and value passed after the event end up in a params object; the event without them has
  // no such key.
  EXPECT_TRUE(FirebaseController::LogEvent(AnalyticsEvents::GAME_ENDED, AnalyticsEvents::WORLD_LEVEL_REACHED, "2_37"));
  EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                  R"({"event":"BATTLE_STARTED","utc":"2024/06/02 08:30:00"})",
                                  R"({"event":"GAME_ENDED","params":{"WORLD_LEVEL_REACHED":"2_37"},"utc":"2024/06/02 08:30:00"})",
                              }));
}

TEST_F(FirebaseControllerTest, AnUnavailableServiceKeepsTheGateClosedForTheRun) {
  engine::AnalyticsService::SetDependencyAnswer(Status::UnavailableUpdating);
  auto* firebase = Add<FirebaseController>("FirebaseController");
  // The wait runs far past the answer, so a gate that opened late would be noticed.
  Frames(kCheckFrames + 120);
  EXPECT_FALSE(firebase->isAnalyticsInitialized());
  EXPECT_FALSE(FirebaseController::LogEvent(AnalyticsEvents::BATTLE_STARTED));
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_EQ(CountInLog("[error] Analytics: could not resolve all dependencies: UnavailableUpdating"), 1);
}

TEST_F(FirebaseControllerTest, ADeferredEventWaitsForTheGateAndIsLoggedOnce) {
  auto* host = Add<Host>("GameManager");
  Add<FirebaseController>("FirebaseController");
  scene->Begin();
  int after = 0;
  host->StartRoutine(FirebaseController::LogEventWhenReady(AnalyticsEvents::TUTORIAL_STARTED, [&] { ++after; }));
  Frames(1);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(AnalyticsLines().empty());

  // The ten extra frames give a routine that logged twice time to show it.
  Frames(kCheckFrames + 10);
  ASSERT_EQ(AnalyticsLines().size(), 1u);
  EXPECT_NE(AnalyticsLines()[0].find(R"("event":"TUTORIAL_STARTED")"), std::string::npos);
  EXPECT_EQ(after, 1);

  // With the gate open it logs at once.
  host->StartRoutine(FirebaseController::LogEventWhenReady(AnalyticsEvents::TUTORIAL_FINISHED, [&] { ++after; }));
  // No frame has passed since the routine was started, so it logged and called back within
  // StartRoutine.
  EXPECT_EQ(after, 2);
  EXPECT_EQ(AnalyticsLines().size(), 2u);
}

TEST_F(FirebaseControllerTest, ASecondControllerDestroysItsObjectAndLeavesTheGateAlone) {
  auto* first = Add<FirebaseController>("FirebaseController");
  Add<FirebaseController>("FirebaseController (2)");
  Frames(1);
  EXPECT_EQ(FirebaseController::instance, first);
  EXPECT_EQ(scene->FindObject("FirebaseController (2)", true), nullptr);
  Frames(kCheckFrames);
  // The duplicate went away while this check was pending, and the first controller still got its
  // answer.
  EXPECT_TRUE(first->isAnalyticsInitialized());

  // Destroyed while its check is still running, a controller must not be touched by the answer.
  scene->Destroy(first->gameObject());
  Frames(1);
  EXPECT_EQ(FirebaseController::instance, nullptr);
  auto* late = Add<FirebaseController>("Late");
  Frames(1);
  // One frame is too early for the answer, so this controller dies with its check pending; the
  // frames that follow run past the moment it is due.
  scene->Destroy(late->gameObject());
  Frames(kCheckFrames + 2);
  // The gate had been open under the first controller, yet it reads as closed once no controller
  // is left.
  EXPECT_FALSE(FirebaseController::IsGateOpen());
}
