// The social service, online services and web-address starters.

#include "GameServicesFixture.h"
#include "game/services/FacebookController.h"
#include "game/services/OnlineServicesStarter.h"
#include "game/services/OpenURLButton.h"

using engine::OnlineServices;
using engine::SocialService;

class StartupServicesTest : public GameServicesFixture {};

TEST_F(StartupServicesTest, FacebookControllerActivatesAndEnablesOnceInitialised) {
  Add<FacebookController>("FacebookController");
  scene->Begin();
  EXPECT_FALSE(SocialService::IsInitialized()) << "initialisation is asynchronous";
  Frames(SocialService::kInitFrames);
  EXPECT_TRUE(SocialService::IsInitialized());
  EXPECT_EQ(SocialService::ActivationCount(), 1);
  // Both switches are turned on by the controller once its own initialisation succeeds.
  EXPECT_TRUE(SocialService::AutoLogAppEventsEnabled());
  EXPECT_TRUE(SocialService::AdvertiserIDCollectionEnabled());
  EXPECT_EQ(CountInLog("Social: app activated"), 1);
}

TEST_F(StartupServicesTest, FacebookControllerOnAnInitialisedServiceOnlyActivates) {
  // The service is brought up before any controller exists, so the controller finds it ready.
  SocialService::Init({});
  Polls(SocialService::kInitFrames);
  ASSERT_TRUE(SocialService::IsInitialized());
  Add<FacebookController>("FacebookController");
  scene->Begin();
  // Long enough for a needless second initialisation to finish and show up as another activation
  // or as the logging switch.
  Frames(SocialService::kInitFrames + 1);
  EXPECT_EQ(SocialService::ActivationCount(), 1);
  EXPECT_FALSE(SocialService::AutoLogAppEventsEnabled());
}

TEST_F(StartupServicesTest, FacebookControllerReportsAFailedInitialisation) {
  // Set before the controllers start, since the outcome belongs to the initialisation they begin.
  SocialService::SetInitSucceeds(false);
  Add<FacebookController>("FacebookController");
  Add<FacebookController>("FacebookController (2)");
  scene->Begin();
  Frames(SocialService::kInitFrames + 1);
  EXPECT_EQ(SocialService::ActivationCount(), 0);
  EXPECT_FALSE(SocialService::AutoLogAppEventsEnabled());
  EXPECT_EQ(CountInLog("failed to initialise the social service"), 1) << "once: the duplicate destroyed itself";
  EXPECT_EQ(scene->FindObject("FacebookController (2)", true), nullptr);
}

TEST_F(StartupServicesTest, OnlineServicesStartInTheirEnvironmentAndAFailureIsIgnored) {
  struct Case {
    std::string environment;
    std::string failure;
    bool started;
  };
  // The name dev-2 is accepted and "Prod ution" is refused. The latter has both a capital and a
  // space, so the row does not tell which of them decides.
  for (const Case& c : {Case{"production", "", true}, Case{"dev-2", "", true}, Case{"", "", false},
                        Case{"Prod ution", "", false}, Case{"production", "no back end", false}}) {
    SCOPED_TRACE("environment \"" + c.environment + "\" failure \"" + c.failure + "\"");
    // Each case needs fresh services and an empty log. The calls stay paired, because the test
    // framework has already made the first SetUp and will make the last TearDown.
    TearDown();
    SetUp();
    OnlineServices::SetFailure(c.failure);
    auto* starter = Add<OnlineServicesStarter>("OnlineServicesStarter");
    EXPECT_EQ(starter->environment, "production");
    // The default is checked first and then replaced before Begin, so that the starter runs with
    // the case's environment.
    starter->environment = c.environment;
    scene->Begin();
    Frames(OnlineServices::kInitFrames + 2);
    EXPECT_EQ(OnlineServices::GetState() == OnlineServices::State::Initialized, c.started);
    // After a failed start no environment is reported, whichever one was asked for.
    EXPECT_EQ(OnlineServices::Environment(), c.started ? c.environment : "");
    EXPECT_EQ(CountInLog("Online services not started"), c.started ? 0 : 1);
  }
}

TEST_F(StartupServicesTest, OpenURLButtonAsksThePlatformWithoutABrowserInTests) {
  auto* button = Add<OpenURLButton>("rateBtn");
  button->urlToOpen = "https://example.org/ringwarden/review";
  button->OpenURL();
  EXPECT_EQ(engine::UrlOpener::LastUrl(), "https://example.org/ringwarden/review");
  EXPECT_EQ(engine::UrlOpener::OpenCount(), 1);
  button->urlToOpen.clear();
  button->OpenURL();
  // The count still holds the one opening from the valid address above.
  EXPECT_EQ(engine::UrlOpener::OpenCount(), 1) << "an empty address is refused";
  EXPECT_EQ(CountInLog("no address to open"), 1);
}
