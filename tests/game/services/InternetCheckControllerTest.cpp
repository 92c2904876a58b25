/*
 * Checks how the connection state reaches the game. The controller takes the periodic connectivity
 * report, keeps it in a static flag and raises a static event when it changes;
 * HideObjectIfNoInternet turns that into the alpha of a canvas group. Flag and event outlive any
 * scene, so the fixture resets them around each test.
 */
#include "game/services/InternetCheckController.h"

#include "GameServicesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/HideObjectIfNoInternet.h"

using engine::Connectivity;

class InternetCheckControllerTest : public GameServicesFixture {
 protected:
  // This only changes a stored setting; nothing reacts until the next check, so tests follow it
  // with UntilChecked.
  void GoOffline(bool offline) { engine::Prefs::SetInt(Connectivity::kOfflineKey, offline ? 1 : 0); }
  // Enough frames for any pending check to have run.
  void UntilChecked() { Frames(Connectivity::kRecheckFrames + 1); }
};

TEST_F(InternetCheckControllerTest, FollowsTheReportsAndRaisesItsEventOnChanges) {
  std::vector<bool> events;
  // The event is static, so it can be subscribed to before a controller exists and the first
  // report is not missed.
  InternetCheckController::internetStatusChangedEvent.Subscribe([&](bool c) { events.push_back(c); });
  GoOffline(true);
  Add<InternetCheckController>("InternetCheckController");
  scene->Begin();
  EXPECT_FALSE(InternetCheckController::isInternetConnected);
  UntilChecked();
  EXPECT_FALSE(InternetCheckController::isInternetConnected);
  EXPECT_EQ(events, std::vector<bool>{false}) << "the first report also counts as a change";

  GoOffline(false);
  UntilChecked();
  EXPECT_TRUE(InternetCheckController::isInternetConnected);
  EXPECT_EQ(events, (std::vector<bool>{false, true}));
  UntilChecked();
  // A check that finds the same state raises nothing.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(InternetCheckControllerTest, ADisabledControllerStopsListening) {
  auto* controller = Add<InternetCheckController>("InternetCheckController");
  UntilChecked();
  ASSERT_TRUE(InternetCheckController::isInternetConnected);
  controller->SetEnabled(false);
  GoOffline(true);
  UntilChecked();
  // A disabled controller leaves the flag at its last value, here already out of date.
  EXPECT_TRUE(InternetCheckController::isInternetConnected);
  controller->SetEnabled(true);
  UntilChecked();
  // The connection was lost while the controller was off, so it has to catch up with a state that
  // did not change after it was enabled.
  EXPECT_FALSE(InternetCheckController::isInternetConnected);
}

TEST_F(InternetCheckControllerTest, HiddenWhileOfflineButStillActiveAndTappable) {
  GoOffline(true);
  Add<InternetCheckController>("InternetCheckController");
  engine::GameObject* watchAd = scene->CreateObject("watchAdBtn");
  auto* button = watchAd->AddComponent<engine::Button>();
  int taps = 0;
  button->AddListener([&] { ++taps; });
  auto* hide = watchAd->AddComponent<HideObjectIfNoInternet>();
  scene->Begin();
  ASSERT_NE(hide->canvasGroup, nullptr) << "a canvas group is added when missing";
  EXPECT_EQ(hide->canvasGroup->alpha, 0) << "created before any report: hidden";

  UntilChecked();
  EXPECT_EQ(hide->canvasGroup->alpha, 0);
  // Hiding works through alpha alone; deactivating the object would also stop the taps tried next.
  EXPECT_TRUE(watchAd->activeSelf());
  EXPECT_TRUE(button->AcceptsPointer());
  button->OnPointerDown({0, 0});
  button->OnPointerUp({0, 0});
  button->OnPointerClick();
  EXPECT_EQ(taps, 1);

  GoOffline(false);
  UntilChecked();
  EXPECT_EQ(hide->canvasGroup->alpha, 1);
  GoOffline(true);
  UntilChecked();
  EXPECT_EQ(hide->canvasGroup->alpha, 0);
}

TEST_F(InternetCheckControllerTest, UsesTheObjectsOwnGroupAndUnsubscribesWhenDestroyed) {
  Add<InternetCheckController>("InternetCheckController");
  UntilChecked();
  ASSERT_TRUE(InternetCheckController::isInternetConnected);

  engine::GameObject* store = scene->CreateObject("freeGemsBtn");
  auto* own = store->AddComponent<engine::CanvasGroup>();
  // Half is neither the shown nor the hidden value, so any write by the component would be
  // visible.
  own->alpha = 0.5f;
  auto* hide = store->AddComponent<HideObjectIfNoInternet>();
  EXPECT_EQ(hide->canvasGroup, own);
  EXPECT_EQ(own->alpha, 0.5f) << "created while online: left as it is";

  scene->Destroy(store);
  Frames(1);
  // The event outlives the object, so a handler left behind would reach into a destroyed component
  // at the next change.
  EXPECT_FALSE(InternetCheckController::internetStatusChangedEvent.HasSubscribers());
  GoOffline(true);
  UntilChecked();  // under the sanitizer, a stale handler would be caught here
  EXPECT_FALSE(InternetCheckController::isInternetConnected);
}
