/*
 * Carries ad requests from the game to AdService and turns the service's answers into rewards.
 * Start picks the platform's ids and initialises the service, and its success answer loads both
 * units. A rewarded request stores its type in currentRWType, and the completion answer, which
 * names only the unit, reads it back to find the callback to run. Finishing a show loads that unit
 * again, which keeps the cycle going.
 */
#include "game/services/AdsControl.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <limits>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/quests/DailyQuestsController.h"
#include "game/core/StoredValues.h"

using engine::AdService;

namespace {
#if defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
constexpr bool kRunningOnIOS = true;
#else
// Everything that is not iOS, desktop builds included, takes the Android ids.
constexpr bool kRunningOnIOS = false;
#endif

// Indexed by the numeric value of REWARD_TYPE, so the order must follow the enum: value 4 gives
// "RETRIVE". A new type needs its entry here and a higher kRewardTypeCount.
constexpr std::array<const char*, AdsControl::kRewardTypeCount> kRewardNames{
    "GEMS_REWARD", "X2GOLD_GAME_OVER", "X2GOLD_CHEST",         "X4_COIN",    "RETRIVE",
    "BOSS_REWARD", "RESEARCH_REDUCE_TIME", "ACHIEVEMENT_DOUBLE_REWARD", "BONUS_GOLD", "UPGRADE_CARD_LEVEL",
    "HOME_TIMER_REWARD_DOUBLE"};
}  // namespace

void AdsControl::Awake() {
  // The first instance stays; a later one removes itself and never takes over the pointer.
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void AdsControl::OnDestroy() {
  // This object is handed to the service as a listener, so the service has to be told before the
  // object goes away.
  AdService::Forget(this);
  // A duplicate being destroyed must not clear the pointer to the instance that stays.
  if (instance == this) instance = nullptr;
}

void AdsControl::Start() {
  // A duplicate marked for destruction must not initialise the service with itself as listener.
  if (instance != this) return;
  interstitialUnitId = kRunningOnIOS ? iOSInterstitialUnitId : androidInterstitialUnitId;
  rewardedUnitId = kRunningOnIOS ? iOSRewardedUnitId : androidRewardedUnitId;
  gameId = kRunningOnIOS ? iOSGameId : androidGameId;
  // Formats are set before initialisation, because its completion immediately loads both units.
  AdService::SetUnitFormat(interstitialUnitId, AdService::Format::Interstitial);
  AdService::SetUnitFormat(rewardedUnitId, AdService::Format::Rewarded);
  InitializeAdService();
}

void AdsControl::InitializeAdService() {
  if (!AdService::IsInitialized() && AdService::IsSupported()) AdService::Initialize(gameId, testMode, this);
}

bool AdsControl::RoutesToService() const {
  return currentAdsType == ADS_TYPE::AD_SERVICE || currentAdsType == ADS_TYPE::MEDIATION;
}

// --- Requests -------------------------------------------------------------------------------

void AdsControl::ShowRewardedAd(REWARD_TYPE type) {
  // Stored before the show starts, since the completion answer does not say which reward was asked
  // for.
  currentRWType = type;
  if (RoutesToService()) ShowRewardedUnit();
}

void AdsControl::ShowInterstital() {
  const int counter = StoredValues::GetIntIn("ShowAds", 0, 0, std::numeric_limits<int>::max());
  // The stored value alternates between 0 and 1. The first call finds 0, stores 1 and returns; the
  // second finds 1, stores 0 and goes on to show.
  if (counter <= 0) {
    engine::Prefs::SetInt("ShowAds", counter + 1);
    return;
  }
  // Reset before the routing check, so the turn is used up even when the ad type shows nothing.
  engine::Prefs::SetInt("ShowAds", 0);
  if (!RoutesToService()) return;
  engine::Log::Info("Showing Ad: {}", interstitialUnitId);
  ShowInterstitialUnit();
}

void AdsControl::ShowInterstitialUnit() { AdService::Show(interstitialUnitId, this); }

void AdsControl::ShowRewardedUnit() { AdService::Show(rewardedUnitId, this); }

void AdsControl::LoadInterstitialUnit() {
  engine::Log::Info("Loading Ad: {}", interstitialUnitId);
  AdService::Load(interstitialUnitId, this);
}

void AdsControl::LoadRewardedUnit() {
  engine::Log::Info("Loading Ad: {}", rewardedUnitId);
  AdService::Load(rewardedUnitId, this);
}

void AdsControl::SetRewardCallback(REWARD_TYPE type, std::function<void()> callback) {
  const int index = static_cast<int>(type);
  // A value outside the table is ignored. A valid one replaces the callback registered earlier for
  // that type.
  if (index < 0 || index >= kRewardTypeCount) return;
  rewardCallbacks[static_cast<size_t>(index)] = std::move(callback);
}

bool AdsControl::IsShowingAd() { return AdService::IsShowing(); }

const char* AdsControl::RewardTypeName(REWARD_TYPE type) {
  const int index = static_cast<int>(type);
  // Gives a printable text for an out-of-range value too, so it can go straight into a log line.
  return index >= 0 && index < kRewardTypeCount ? kRewardNames[static_cast<size_t>(index)] : "UNKNOWN";
}

// The reverse of RewardTypeName: an exact, case-sensitive match, with no value for unknown names,
// "UNKNOWN" among them.
std::optional<AdsControl::REWARD_TYPE> AdsControl::RewardTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kRewardNames.size(); ++i)
    if (name == kRewardNames[i]) return static_cast<REWARD_TYPE>(i);
  return std::nullopt;
}

// --- The service's answers ------------------------------------------------------------------

void AdsControl::OnInitializationComplete() {
  engine::Log::Info("Ad service initialised");
  LoadInterstitialUnit();
  LoadRewardedUnit();
}

void AdsControl::OnInitializationFailed(AdService::InitializationError error, const std::string& message) {
  engine::Log::Error("Ad service initialisation failed: {} - {}", AdService::Name(error), message);
}

void AdsControl::OnAdUnitLoaded(const std::string& adUnitId) { engine::Log::Info("Ad Loaded: {}", adUnitId); }

void AdsControl::OnAdUnitFailedToLoad(const std::string& adUnitId, AdService::LoadError error,
                                      const std::string& message) {
  engine::Log::Error("Error loading Ad Unit: {} - {} - {}", adUnitId, AdService::Name(error), message);
}

void AdsControl::OnAdUnitShowFailure(const std::string& adUnitId, AdService::ShowError error,
                                     const std::string& message) {
  engine::Log::Error("Error showing Ad Unit {}: {} - {}", adUnitId, AdService::Name(error), message);
  // A unit whose earlier load failed would stay empty for the whole session; a request that finds
  // it empty asks for it again, so a later request can succeed.
  if (error == AdService::ShowError::NOT_READY) {
    if (adUnitId == rewardedUnitId) LoadRewardedUnit();
    else if (adUnitId == interstitialUnitId) LoadInterstitialUnit();
  }
}

void AdsControl::OnAdUnitShowStart(const std::string& /*adUnitId*/) {}

void AdsControl::OnAdUnitShowClick(const std::string& /*adUnitId*/) {}

void AdsControl::OnAdUnitShowComplete(const std::string& adUnitId, AdService::ShowCompletionState state) {
  // Any other end state, such as a skip, earns neither quest progress nor a reward.
  const bool completed = state == AdService::ShowCompletionState::COMPLETED;
  if (adUnitId == rewardedUnitId) {
    if (completed) {
      // Counted before the reward and independently of it, so a watched ad advances the quest even
      // when no callback is registered for its type.
      if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("WATCH_ADS", 1);
      GrantReward(currentRWType);
    }
    // Reloaded after every show, watched or not: a shown ad is used up, and a skip must not leave
    // the player without ads for the rest of the session.
    LoadRewardedUnit();
  } else if (adUnitId == interstitialUnitId) {
    // Replaced whatever the end state, as nothing is paid for an interstitial.
    LoadInterstitialUnit();
  }
}

// Expects a real REWARD_TYPE value, as it indexes the table directly. An empty entry is logged and
// pays nothing.
void AdsControl::GrantReward(REWARD_TYPE type) {
  const auto& callback = rewardCallbacks[static_cast<size_t>(type)];
  if (!callback) {
    engine::Log::Warning("Ads: no reward for {} on this scene", RewardTypeName(type));
    return;
  }
  // Copied: a reward may replace its own entry while it runs.
  auto reward = callback;
  reward();
}
