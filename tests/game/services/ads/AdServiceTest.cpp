// The simulated ad network: answers a fixed number of frames later, its failure settings, and what
// a show reports through the presenter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../../../engine/services/ServicesTestSupport.h"
#include "engine/services/AdService.h"

namespace {

using engine::AdService;

// Takes all three listener roles and turns each callback into one string, such as
// "show-failed:Rewarded:NOT_READY", so a test can compare content and order in a single list. The
// free-text messages are dropped, which keeps the tests independent of their wording.
struct Recorder : AdService::InitializationListener, AdService::LoadListener, AdService::ShowListener {
  std::vector<std::string> heard;
  void OnInitializationComplete() override { heard.push_back("init"); }
  void OnInitializationFailed(AdService::InitializationError e, const std::string&) override {
    heard.push_back(std::string("init-failed:") + AdService::Name(e));
  }
  void OnAdUnitLoaded(const std::string& id) override { heard.push_back("loaded:" + id); }
  void OnAdUnitFailedToLoad(const std::string& id, AdService::LoadError e, const std::string&) override {
    heard.push_back("load-failed:" + id + ":" + AdService::Name(e));
  }
  void OnAdUnitShowFailure(const std::string& id, AdService::ShowError e, const std::string&) override {
    heard.push_back("show-failed:" + id + ":" + AdService::Name(e));
  }
  void OnAdUnitShowStart(const std::string& id) override { heard.push_back("start:" + id); }
  void OnAdUnitShowClick(const std::string& id) override { heard.push_back("click:" + id); }
  void OnAdUnitShowComplete(const std::string& id, AdService::ShowCompletionState s) override {
    heard.push_back("complete:" + id + ":" + AdService::Name(s));
  }
};

class AdServiceTest : public ServicesTestBase {
 protected:
  void SetUp() override {
    ServicesTestBase::SetUp();
    // The variable belongs to the whole process: it could come from the shell or an earlier test,
    // so it is cleared on both sides of each test.
    unsetenv(AdService::kFailEnvironment);
    AdService::Reset();
  }
  void TearDown() override {
    AdService::Reset();
    unsetenv(AdService::kFailEnvironment);
    ServicesTestBase::TearDown();
  }

  // Leaves the service initialised with the unit "Rewarded" loaded. The load is requested only
  // after the initialisation has answered, and the list is emptied so that tests see just what
  // follows.
  void Ready() {
    AdService::Initialize("game", true, &listener);
    Polls(AdService::kInitializeFrames);
    AdService::Load("Rewarded", &listener);
    Polls(AdService::kLoadFrames);
    listener.heard.clear();
  }
  // A presenter that keeps the playback, so the test ends the ad when it likes.
  void CapturePresenter() {
    // The fixture's address names the owner of the presenter; RemovePresenter takes the same
    // address to remove it.
    AdService::SetPresenter(this, [this](const AdService::Creative& c, AdService::Playback p) {
      creative = c;
      playback = std::move(p);
    });
  }

  // Requests hold this object's address, so TearDown resets the service while the recorder is
  // still alive.
  Recorder listener;
  // Empty until the presenter is called, which is how a test knows that a show reached it.
  std::optional<AdService::Creative> creative;
  AdService::Playback playback;
};

}  // namespace

TEST_F(AdServiceTest, InitialisesAndLoadsAFixedNumberOfFramesLater) {
  AdService::Initialize("game", true, &listener);
  // One poll short of the answer: the pair of checks around the last poll pins the delay to the
  // exact frame.
  Polls(AdService::kInitializeFrames - 1);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_FALSE(AdService::IsInitialized());
  Polls(1);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"init"});
  EXPECT_TRUE(AdService::IsInitialized());

  AdService::Load("Rewarded", &listener);
  Polls(AdService::kLoadFrames - 1);
  EXPECT_FALSE(AdService::IsLoaded("Rewarded"));
  Polls(1);
  EXPECT_TRUE(AdService::IsLoaded("Rewarded"));
  EXPECT_EQ(listener.heard.back(), "loaded:Rewarded");
}

TEST_F(AdServiceTest, TheFailureSettingsFailInitialisationOrLoading) {
  // A row sets the failure through the environment variable or through a preference; a null leaves
  // that route out. The expected entry has to appear somewhere in the list.
  struct Case {
    const char* env;
    const char* key;
    const char* expected;
  };
  for (Case c : {Case{"fail-init", nullptr, "init-failed:INTERNAL_ERROR"}, Case{nullptr, AdService::kFailInitKey, "init-failed:INTERNAL_ERROR"},
                 Case{"fail-load", nullptr, "load-failed:Rewarded:NO_FILL"}, Case{nullptr, AdService::kFailLoadKey, "load-failed:Rewarded:NO_FILL"},
                 Case{"something-else", nullptr, "loaded:Rewarded"}}) {
    SCOPED_TRACE(c.expected);
    AdService::Reset();
    // Removes the failure preference of the previous row, which would otherwise fail this one too.
    engine::Prefs::DeleteAll();
    unsetenv(AdService::kFailEnvironment);
    if (c.env) setenv(AdService::kFailEnvironment, c.env, 1);
    if (c.key) engine::Prefs::SetInt(c.key, 1);
    listener.heard.clear();
    AdService::Initialize("game", false, &listener);
    Polls(AdService::kInitializeFrames);
    AdService::Load("Rewarded", &listener);
    Polls(AdService::kLoadFrames);
    // The entry is searched for, not compared with the whole list, because initialisation and
    // loading both add entries of their own.
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), c.expected), listener.heard.end());
    // The outcome is read from the expected text: "loaded:Rewarded" does not contain "failed", so
    // the unit must be loaded, while both failure texts mean it must not be.
    const bool failed = std::string(c.expected).find("failed") != std::string::npos;
    EXPECT_EQ(AdService::IsLoaded("Rewarded"), !failed);
  }
}

TEST_F(AdServiceTest, AShowPlaysThroughThePresenterAndReportsHowItEnded) {
  Ready();
  CapturePresenter();
  AdService::SetUnitFormat("Rewarded", AdService::Format::Rewarded);
  for (auto state : {AdService::ShowCompletionState::COMPLETED, AdService::ShowCompletionState::SKIPPED}) {
    SCOPED_TRACE(AdService::Name(state));
    // The first round uses the unit loaded by Ready; its show used that up, so the second round
    // has to load again.
    if (!AdService::IsLoaded("Rewarded")) {
      AdService::Load("Rewarded", &listener);
      Polls(AdService::kLoadFrames);
    }
    listener.heard.clear();
    AdService::Show("Rewarded", &listener);
    // No poll lies between, so the presenter is called within Show itself.
    ASSERT_TRUE(creative.has_value());
    EXPECT_EQ(creative->format, AdService::Format::Rewarded);
    EXPECT_TRUE(AdService::IsShowing());
    EXPECT_FALSE(AdService::IsLoaded("Rewarded")) << "a shown ad is used up";
    Polls(1);
    playback.clicked();
    playback.finished(state);
    // In the skipped round a second answer that got through would turn an unwatched ad into a
    // completed one; the list below allows one completion.
    playback.finished(AdService::ShowCompletionState::COMPLETED);  // once only
    // The service is free as soon as the playback finishes, while the listener's entries are read
    // after one more poll.
    EXPECT_FALSE(AdService::IsShowing());
    Polls(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start:Rewarded", "click:Rewarded",
                                                        std::string("complete:Rewarded:") + AdService::Name(state)}));
    // Emptied so that the check in the next round proves a new call to the presenter.
    creative.reset();
  }
}

TEST_F(AdServiceTest, ShowsThatCannotPlayFailAndShowNothing) {
  // The fixture only resets the service, so this show comes before any initialisation. The steps
  // that follow build on each other, and their order matters.
  AdService::Show("Rewarded", &listener);
  Polls(1);
  EXPECT_EQ(listener.heard.back(), "show-failed:Rewarded:NOT_INITIALIZED");

  Ready();
  AdService::Show("Rewarded", &listener);  // no presenter
  Polls(1);
  EXPECT_EQ(listener.heard.back(), "show-failed:Rewarded:VIDEO_PLAYER_ERROR");
  EXPECT_TRUE(AdService::IsLoaded("Rewarded")) << "a failed show keeps the unit";

  CapturePresenter();
  AdService::Show("Interstitial", &listener);
  Polls(1);
  EXPECT_EQ(listener.heard.back(), "show-failed:Interstitial:NOT_READY");
  // The captured playback is never finished, so this ad stays on screen for the rest of the test.
  AdService::Show("Rewarded", &listener);
  // Loaded while the other ad runs, so that the refusal below is about the running ad and not
  // about a missing one.
  AdService::Load("Interstitial", &listener);
  Polls(AdService::kLoadFrames);
  AdService::Show("Interstitial", &listener);
  Polls(1);
  EXPECT_EQ(listener.heard.back(), "show-failed:Interstitial:ALREADY_SHOWING");

  // The surface going away ends the ad on it, unwatched.
  AdService::RemovePresenter(this);
  Polls(1);
  // The end is reported as UNKNOWN, neither completed nor skipped, so a listener that pays only
  // for COMPLETED gives nothing.
  EXPECT_EQ(listener.heard.back(), "complete:Rewarded:UNKNOWN");
  EXPECT_FALSE(AdService::IsShowing());
}

TEST_F(AdServiceTest, AForgottenListenerHearsNothingMore) {
  AdService::Initialize("game", true, &listener);
  // Only the listener is dropped; the initialisation already under way carries on and finishes
  // without reporting to it.
  AdService::Forget(&listener);
  Polls(AdService::kInitializeFrames);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_TRUE(AdService::IsInitialized()) << "the service itself still started";
}
