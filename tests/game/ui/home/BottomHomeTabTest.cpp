// The tab bar: hidden for a new player, the locked Research and Cards tabs, switching back home.

#include "../HomeFixture.h"
#include "engine/anim/Animator.h"

// Starts the home scene with chosen progress and checks which tab is current, which tab animation
// is lit and which screen is shown. Start takes the best waves, then the tutorial step, then the
// research and cards unlock flags. Taps go either through a touch at a control's centre or through
// Tap, and the results are read from the views and from the last toast.
class BottomHomeTabTest : public HomeFixture {};

TEST_F(BottomHomeTabTest, NewPlayerStartsWithoutTheBarAndOthersWithHomeChosen) {
  Start({{0, 0, 0, 0, 0, 0}, 0});
  EXPECT_FALSE(tabs()->IsShown()) << "the first battle comes before the tabs";
  EXPECT_TRUE(home()->IsShown());
  EXPECT_FALSE(Find("BottomHomeTab/cardsTab")->GetComponent<engine::Button>()->AcceptsPointer());

  // The second start needs a fresh scene within the same test. Calling TearDown before SetUp keeps
  // the pairs matched, as the test runner has already called SetUp and will call TearDown at the
  // end.
  TearDown();
  SetUp();
  Start({{3, 0, 0, 0, 0, 0}, 19});
  EXPECT_TRUE(tabs()->IsShown());
  EXPECT_EQ(tabs()->currentTab, BottomTab::Home);
  EXPECT_EQ(tabs()->homeAnim->currentState(), "Active");
  EXPECT_EQ(tabs()->factoryAnim->currentState(), "Idle");
}

TEST_F(BottomHomeTabTest, LockedResearchAndCardsOnlyShowTheirToast) {
  struct Case {
    const char* tab;
    BottomTab which;
    const char* toast;
  };
  for (const Case& c : {Case{"researchTab", BottomTab::Research, "Play more Battles to Unlock Research!"},
                        Case{"cardsTab", BottomTab::Cards, "Play more Battles to Unlock Cards!"}}) {
    SCOPED_TRACE(c.tab);
    // Each case gets its own scene, so a toast or current tab left by the first cannot satisfy the
    // second.
    TearDown();
    SetUp();
    Start({{3, 0, 0, 0, 0, 0}, 19});
    // Through the finger, so the tab is really on top and tappable.
    TouchAt(CentreOf(std::string("BottomHomeTab/") + c.tab));
    EXPECT_EQ(Toast::Last(), c.toast);
    EXPECT_TRUE(toast()->IsShown());
    EXPECT_EQ(toast()->contentTxt->text, c.toast);
    EXPECT_TRUE(home()->IsShown()) << "the screen does not change";
    EXPECT_EQ(tabs()->currentTab, c.which) << "but the tab becomes the current one";
    EXPECT_EQ(tabs()->homeAnim->currentState(), "Active") << "and Home stays lit";
  }
}

TEST_F(BottomHomeTabTest, UnlockedTabsSwitchAwayFromHomeAndHomeTabComesBack) {
  Start({{20, 0, 0, 0, 0, 0}, 31, true, true});
  EXPECT_FALSE(Find("BottomHomeTab/researchTab/lock")) << "no padlock once unlocked";
  ASSERT_TRUE(Tap("BottomHomeTab/factoryTab"));
  // An empty last toast shows that the unlocked tab raised no message.
  EXPECT_EQ(Toast::Last(), "");
  EXPECT_FALSE(home()->IsShown());
  EXPECT_EQ(tabs()->factoryAnim->currentState(), "Active");
  EXPECT_EQ(tabs()->homeAnim->currentState(), "Idle");
  ASSERT_TRUE(Tap("BottomHomeTab/homeTab"));
  EXPECT_TRUE(home()->IsShown());
  EXPECT_EQ(tabs()->currentTab, BottomTab::Home);
  EXPECT_EQ(tabs()->homeAnim->currentState(), "Active");
}

// Every tab has its screen now: the store tab shows the store in place of home.
TEST_F(BottomHomeTabTest, TheStoreTabShowsTheStoreInPlaceOfHome) {
  Start({{20, 0, 0, 0, 0, 0}, 31, true, true});
  ASSERT_TRUE(Tap("BottomHomeTab/storeTab"));
  Seconds(0.3f);
  EXPECT_NE(Toast::Last(), "Coming soon!");
  EXPECT_FALSE(home()->IsShown());
  EXPECT_TRUE(UIManager::View(ui->storeView)->IsShown());
  EXPECT_EQ(tabs()->currentTab, BottomTab::Store);
}

TEST_F(BottomHomeTabTest, ViewStatesReportEveryHomeView) {
  Start({{3, 0, 0, 0, 0, 0}, 19});
  nlohmann::json views = nlohmann::json::object();
  HomeScene::ViewStates(views);
  // The whole object is compared, so an additional or missing view fails as well as a wrong state.
  EXPECT_EQ(views, (nlohmann::json{{"HomeView", true}, {"BottomHomeTab", true}, {"NotifyView", false}}));
  Toast::Show("hello");
  // Writes into the same object again, so the NotifyView entry must be overwritten from false to
  // true.
  HomeScene::ViewStates(views);
  EXPECT_EQ(views["NotifyView"], true);
}
