// The ad dispatcher: each reward type's callback runs on a watched ad only, the latest request
// decides what is paid, interstitials alternate, and failures grant nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "../../ui/battleend/BattleEndFixture.h"

namespace {

using engine::AdService;
using Type = AdsControl::REWARD_TYPE;

class AdsControlTest : public BattleEndFixture {
 protected:
  // Stands in for the advert: every ad ends at once the way the test says.
  void EndAdsWith(AdService::ShowCompletionState state) {
    outcome = state;
    AdService::SetPresenter(this, [this](const AdService::Creative& c, AdService::Playback p) {
      shown.push_back(c.unitId);
      p.finished(outcome);
    });
  }
  // The ad's answer, and the reload of its unit.
  void Settle() { Frames(AdService::kLoadFrames + 3); }

  AdService::ShowCompletionState outcome = AdService::ShowCompletionState::COMPLETED;
  std::vector<std::string> shown;
};

}  // namespace

TEST_F(AdsControlTest, EachTypesCallbackRunsOnAWatchedAdOnly) {
  Start();
  std::array<int, AdsControl::kRewardTypeCount> paid{};
  int watchGoal = 0;
  for (const auto& quest : DailyQuestsController::instance->dailyQuestsItemsList)
    if (quest.questID == "WATCH_ADS") watchGoal = quest.GetDailyQuestGoal();
  ASSERT_GT(watchGoal, 1);
  for (int t = 0; t < AdsControl::kRewardTypeCount; ++t)
    ads->SetRewardCallback(static_cast<Type>(t), [&paid, t] { ++paid[static_cast<size_t>(t)]; });

  for (int t = 0; t < AdsControl::kRewardTypeCount; ++t) {
    const Type type = static_cast<Type>(t);
    SCOPED_TRACE(AdsControl::RewardTypeName(type));
    for (auto state : {AdService::ShowCompletionState::SKIPPED, AdService::ShowCompletionState::UNKNOWN}) {
      EndAdsWith(state);
      ads->ShowRewardedAd(type);
      Settle();
      EXPECT_EQ(paid[static_cast<size_t>(t)], 0);
    }
    EXPECT_EQ(WatchAdsProgress(), std::min(t, watchGoal)) << "only watched ads count";
    EndAdsWith(AdService::ShowCompletionState::COMPLETED);
    ads->ShowRewardedAd(type);
    Settle();
    for (int other = 0; other < AdsControl::kRewardTypeCount; ++other)
      EXPECT_EQ(paid[static_cast<size_t>(other)], other <= t ? 1 : 0) << AdsControl::RewardTypeName(static_cast<Type>(other));
  }
  EXPECT_EQ(shown.size(), 3u * AdsControl::kRewardTypeCount) << "every request reached the service";
}

TEST_F(AdsControlTest, TheLatestRequestDecidesWhatIsPaid) {
  Start();
  int bonusGold = 0, gems = 0;
  ads->SetRewardCallback(Type::BONUS_GOLD, [&] { ++bonusGold; });
  ads->SetRewardCallback(Type::GEMS_REWARD, [&] { ++gems; });
  // The first ad is still on screen when the second request comes.
  ads->ShowRewardedAd(Type::BONUS_GOLD);
  Frames(1);
  ASSERT_TRUE(adView->isPlaying);
  ads->ShowRewardedAd(Type::GEMS_REWARD);
  WatchAdToTheEnd();
  EXPECT_EQ(bonusGold, 0);
  EXPECT_EQ(gems, 1);
}

TEST_F(AdsControlTest, TheSceneTableReachesTheScreensThatAskedForTheReward) {
  Start();
  EndAdsWith(AdService::ShowCompletionState::COMPLETED);
  // The battle screen's coin: seven gems.
  StartBattle();
  AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X4_COIN);
  Seconds(1.2f);
  EXPECT_EQ(gm->currentGem, 7);
  // The lucky chest twice over, then home.
  gm->BackToHome();
  reward()->InitValue(100, 2);
  reward()->ShowView();
  Seconds(0.3f);
  ASSERT_TRUE(Tap("RewardView/claimX2Btn"));
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(gm->currentGold, 200);
  EXPECT_EQ(gm->currentGem, 11);
  EXPECT_FALSE(reward()->IsShown());
  reward()->ClaimX2CB();  // a second reward for the same chest
  reward()->Claim();
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(gm->currentGold, 200);
}

TEST_F(AdsControlTest, InterstitialsShowOnEverySecondRequestAcrossRestarts) {
  Start();
  EndAdsWith(AdService::ShowCompletionState::COMPLETED);
  ads->ShowInterstital();
  Settle();
  EXPECT_TRUE(shown.empty());
  ads->ShowInterstital();
  Settle();
  EXPECT_EQ(shown, std::vector<std::string>{ads->interstitialUnitId});
  ads->ShowInterstital();
  Settle();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(engine::Prefs::GetInt("ShowAds", -1), 1);

  // The count is kept: the next start's first request shows one.
  scene.reset();
  AdService::Reset();
  engine::MainThreadQueue::Clear();
  Start();
  EndAdsWith(AdService::ShowCompletionState::COMPLETED);
  shown.clear();
  ads->ShowInterstital();
  Settle();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(AdsControlTest, TheLegacyNetworkShowsNothingAndPaysNothing) {
  Start();
  EndAdsWith(AdService::ShowCompletionState::COMPLETED);
  int paid = 0;
  ads->SetRewardCallback(Type::RETRIVE, [&] { ++paid; });
  ads->currentAdsType = AdsControl::ADS_TYPE::LEGACY_NETWORK;
  ads->ShowRewardedAd(Type::RETRIVE);
  engine::Prefs::SetInt("ShowAds", 1);
  ads->ShowInterstital();
  Settle();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(ads->currentRWType, Type::RETRIVE);
}

TEST_F(AdsControlTest, AFailedLoadGrantsNothingAndALaterRequestLoadsAgain) {
  engine::Prefs::SetInt(AdService::kFailLoadKey, 1);
  Start();
  int paid = 0;
  ads->SetRewardCallback(Type::GEMS_REWARD, [&] { ++paid; });
  ads->ShowRewardedAd(Type::GEMS_REWARD);
  Settle();
  EXPECT_FALSE(adView->isPlaying);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(CountInLog("Error showing Ad Unit Rewarded_Android: NOT_READY"), 1);

  // Loading works again (a network that had no ad a moment ago): the failed request asked for one.
  engine::Prefs::DeleteKey(AdService::kFailLoadKey);
  ads->ShowRewardedAd(Type::GEMS_REWARD);
  Settle();
  ads->ShowRewardedAd(Type::GEMS_REWARD);
  Frames(1);
  ASSERT_TRUE(adView->isPlaying);
  WatchAdToTheEnd();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsControlTest, AFailedInitialisationShowsNothing) {
  setenv(AdService::kFailEnvironment, "fail-init", 1);
  Start();
  int paid = 0;
  ads->SetRewardCallback(Type::RETRIVE, [&] { ++paid; });
  ads->ShowRewardedAd(Type::RETRIVE);
  Settle();
  EXPECT_FALSE(adView->isPlaying);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(CountInLog("Ad service initialisation failed: INTERNAL_ERROR"), 1);
}
