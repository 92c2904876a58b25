#pragma once
// The one gateway between the game and the advertising service. It initialises the service, keeps
// one interstitial and one rewarded unit loaded, shows a rewarded ad for one of the reward types on
// request and, only when the player watched it to the end, calls that type's reward callback (the
// dispatch table) and advances the daily quest "WATCH_ADS". It also shows an interstitial on every
// second request of the result screen. Screens never talk to the service themselves, and no ad
// reward is granted by any other path.
//
// The dispatch table is filled by the scene builders: each screen that asks for a reward type
// registers the operation that grants it (SetRewardCallback), reaching its view through
// GameManager::instance at the moment the reward is paid.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/services/AdService.h"

class AdsControl : public engine::Component,
                   public engine::AdService::InitializationListener,
                   public engine::AdService::LoadListener,
                   public engine::AdService::ShowListener {
 public:
  enum class REWARD_TYPE {
    GEMS_REWARD = 0,
    X2GOLD_GAME_OVER = 1,
    X2GOLD_CHEST = 2,
    X4_COIN = 3,
    RETRIVE = 4,
    BOSS_REWARD = 5,
    RESEARCH_REDUCE_TIME = 6,
    ACHIEVEMENT_DOUBLE_REWARD = 7,
    BONUS_GOLD = 8,
    UPGRADE_CARD_LEVEL = 9,
    HOME_TIMER_REWARD_DOUBLE = 10,
  };
  static constexpr int kRewardTypeCount = 11;
  // LEGACY_NETWORK shows nothing; the other two both route every show to the advertising service.
  enum class ADS_TYPE { LEGACY_NETWORK = 0, AD_SERVICE = 1, MEDIATION = 2 };

  static inline AdsControl* instance = nullptr;
  static AdsControl* Instance() { return instance; }

  // Scene-set.
  std::string androidGameId = "rw-android-5521";
  std::string iOSGameId = "rw-ios-5522";
  std::string androidInterstitialUnitId = "Interstitial_Android";
  std::string iOSInterstitialUnitId = "Interstitial_iOS";
  std::string androidRewardedUnitId = "Rewarded_Android";
  std::string iOSRewardedUnitId = "Rewarded_iOS";
  bool testMode = true;
  ADS_TYPE currentAdsType = ADS_TYPE::AD_SERVICE;

  // Chosen at start.
  std::string gameId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  // Purpose of the latest rewarded request; a second request before the first ends replaces it.
  REWARD_TYPE currentRWType = REWARD_TYPE::GEMS_REWARD;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowRewardedAd(REWARD_TYPE type);
  // Of consecutive calls the first, third, fifth... show nothing, the others an interstitial; the
  // count is kept in the store under "ShowAds", so it survives restarts.
  void ShowInterstital();

  // The operation that grants type's reward (empty: none; a completed ad of that type then pays
  // nothing and says so in the debug log).
  void SetRewardCallback(REWARD_TYPE type, std::function<void()> callback);
  // An ad of this service is on screen (screens with countdowns hold them meanwhile).
  static bool IsShowingAd();

  static const char* RewardTypeName(REWARD_TYPE type);
  static std::optional<REWARD_TYPE> RewardTypeFromName(std::string_view name);

  // The service's answers.
  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::AdService::InitializationError error, const std::string& message) override;
  void OnAdUnitLoaded(const std::string& adUnitId) override;
  void OnAdUnitFailedToLoad(const std::string& adUnitId, engine::AdService::LoadError error,
                            const std::string& message) override;
  void OnAdUnitShowFailure(const std::string& adUnitId, engine::AdService::ShowError error,
                           const std::string& message) override;
  void OnAdUnitShowStart(const std::string& adUnitId) override;
  void OnAdUnitShowClick(const std::string& adUnitId) override;
  void OnAdUnitShowComplete(const std::string& adUnitId, engine::AdService::ShowCompletionState state) override;

 private:
  void InitializeAdService();
  void LoadInterstitialUnit();
  void LoadRewardedUnit();
  void ShowInterstitialUnit();
  void ShowRewardedUnit();
  bool RoutesToService() const;
  void GrantReward(REWARD_TYPE type);

  std::array<std::function<void()>, kRewardTypeCount> rewardCallbacks;
};
