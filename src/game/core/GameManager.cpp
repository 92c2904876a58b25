/*
 * Carries the player from start-up through battles and back to the home menu, and pays and saves
 * what was won. Start reads the store and sets isEverythingLoaded, without which SaveAllData
 * writes nothing. InitGame opens a battle and BackToHome closes it; in between, gold gathers in
 * goldInGame until GetRWGameOver or GetRWGameOverX2 pays it into the wallet. Other parts of the
 * game are told of each stage through signals, so the place of an Emit among the assignments
 * decides which values its listeners see. currentState and Time::timeScale are changed together by
 * the battle, pause and speed methods.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/BlockCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/ConfigManager.h"
#include "game/core/DateTimeText.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/core/Numbers.h"
#include "game/core/ResearchValues.h"
#include "game/core/StoredValues.h"
#include "game/core/TutorialProgress.h"

namespace {
constexpr int kMaxRevives = 5;

// A stored value the game itself could never have written reads as the nearest one it could (the
// store may be damaged or edited by hand); each correction is logged once at load.
int StoredIntIn(const char* key, int fallback, int low, int high) {
  return StoredValues::GetIntIn(key, fallback, low, high);
}
}  // namespace

GameManager::GameManager() {
  // The currency and the amount are dropped on the way, so listeners of currencyChanged have to
  // read the wallet themselves.
  walletLink = wallet.changed.Connect([this](Currency, double) { currencyChanged.Emit(); });
}

void GameManager::Awake() {
  instance = this;
  bestWaveList.clear();
  worlds_Dict_CollectedPrizesNum.clear();
  goldBonus_fromAD = 0.1f;
}

void GameManager::OnDestroy() {
  // When a newer instance has already taken over in Awake, the older one must leave the pointer
  // alone.
  if (instance == this) instance = nullptr;
}

// A scene without maps counts as having six worlds, which keeps IsWorldOpen and the size of
// bestWaveList working there.
int GameManager::WorldCount() const { return mapList.empty() ? 6 : static_cast<int>(mapList.size()); }

bool GameManager::IsWorldOpen(int world) const {
  if (world <= 0) return world == 0;
  if (world >= WorldCount()) return false;
  size_t previous = static_cast<size_t>(world - 1);
  // A world opens once the best wave of the one before it reaches 50: with best waves 50 and 49,
  // world 1 is open and world 2 is closed.
  return previous < bestWaveList.size() && bestWaveList[previous] >= 50;
}

void GameManager::Start() {
  bossPopUpRewardIsShown = false;
  currentState = GAME_STATE::HOME_MENU;
  lastWave_Gold_Won = lastWave_Coins_Won = currentGame_Coins_Won = 0;
  remainRetrive = 5;

  gamesPlayed = StoredValues::GetIntIn("GamesPlayed", 0, 0, std::numeric_limits<int>::max());
  isCardsUnlocked = StoredValues::GetBool("isCardsUnlocked", false);
  isResearchUnlocked = StoredValues::GetBool("isResearchUnlocked", false);
  goldMultiplier_fromAD_timeActivated =
      StoredValues::GetDateTime("goldMultiplier_fromAD_timeActivated").value_or(DateTimeText::MinValue());

  // GetFirstData has to come before LoadData, which reads "RemainRetrive" with a fallback of 0: in
  // the other order a new player would start with no revives.
  GetFirstData();
  LoadData();
  // The settings were read before the research that bounds the speed button.
  Quorvik::GlobalVars::gameSpeedTimeScale =
      Quorvik::GlobalVars::ClampGameSpeed(Quorvik::GlobalVars::gameSpeedTimeScale,
                                          ResearchValues::Get("GAME_SPEED", 1));
  engine::Localization::SetCurrentLanguage(LanguageForDevice(engine::Localization::DeviceLanguage()));

  savedDataLoaded.Emit();
  startupLoaded.Emit();
  enemyList.clear();

  const StartupBranch branch =
      ChooseStartupBranch(TutorialProgress::stepReached, bestWaveList.empty() ? 0 : bestWaveList[0]);
  {
    // The skip to the cards gives a chest, a slot and the two tabs: all of them or none.
    engine::Prefs::Transaction transaction;
    // Emitted inside the transaction, so that what the listeners store is committed together with
    // the two flags below.
    startupBranchChosen.Emit(branch);
    if (branch == StartupBranch::SKIP_TO_CARDS) {
      isCardsUnlocked = isResearchUnlocked = true;
      StoredValues::SetBool("isCardsUnlocked", true);
      StoredValues::SetBool("isResearchUnlocked", true);
    }
    transaction.Commit();
  }
  startupFinished.Emit(branch == StartupBranch::NEW_PLAYER);
  // Set last, so a save requested by a listener of the signals above still returns without
  // writing.
  isEverythingLoaded = true;
}

// Any step other than 0 means a returning player. At step 0 the best wave of the first world
// decides: 0 is a new player, 1 to 14 skips to the upgrades, and 15 or more skips to the cards.
StartupBranch GameManager::ChooseStartupBranch(int step, int best) {
  if (step != 0) return StartupBranch::RETURNING;
  if (best == 0) return StartupBranch::NEW_PLAYER;
  return best <= 14 ? StartupBranch::SKIP_TO_UPGRADES : StartupBranch::SKIP_TO_CARDS;
}

void GameManager::GetFirstData() {
  if (engine::Prefs::GetInt("FirstData", 0) == 0) {
    // The flag and the five revives are committed together; a store with the flag alone would
    // never be given its revives.
    engine::Prefs::Transaction transaction;
    engine::Prefs::SetInt("RemainRetrive", 5);
    engine::Prefs::SetInt("FirstData", 1);
    transaction.Commit();
  }
}

void GameManager::LoadData() {
  constexpr int kMany = std::numeric_limits<int>::max();
  wallet.Load();
  // A tier counter past the last tier would switch on every ability the attack tiers gate.
  auto lastTier = [this](const std::vector<ItemLock> TurretLockConfig::*tiers) {
    // The bound is an index: four configured tiers allow counters 0 to 3. Without a config manager
    // there is no upper bound to apply.
    return configManager ? static_cast<int>((configManager->turretLockConfig.*tiers).size()) - 1 : kMany;
  };
  turretUnlockAtkLevel = StoredIntIn("TurretUnlockAtkLevel", 0, 0, lastTier(&TurretLockConfig::ATK));
  turretUnlockHpLevel = StoredIntIn("TurretUnlockHpLevel", 0, 0, lastTier(&TurretLockConfig::DEFENSE));
  turretUnlockResourceLevel = StoredIntIn("TurretUnlockResourceLevel", 0, 0, lastTier(&TurretLockConfig::RESOURCE));
  turretUnlockAlliesLevel = StoredIntIn("TurretUnlockAlliesLevel", 0, 0, lastTier(&TurretLockConfig::ALLIES));
  remainRetrive = StoredIntIn("RemainRetrive", 0, 0, kMaxRevives);
  reviveCountdownReset.Emit(Common::COUNT_DOWN_TIMER);
  currentWorld = StoredValues::GetIntIn("World", 0, 0, std::numeric_limits<int>::max());
  // A world past the last falls back to the first, not to the nearest: with six worlds a stored 9
  // gives 0, not 5.
  if (currentWorld < 0 || currentWorld >= WorldCount()) {
    engine::Log::Warning("\"World\" holds {}, which is no world; using the first", currentWorld);
    currentWorld = 0;
  }

  // The number of worlds sets the size, not the stored array: with six worlds a stored 50, 12
  // becomes 50, 12, 0, 0, 0, 0, and surplus entries are dropped.
  bestWaveList.assign(static_cast<size_t>(WorldCount()), 0);
  std::vector<int> stored = StoredValues::GetIntArray("BestWaveList");
  for (size_t i = 0; i < bestWaveList.size() && i < stored.size(); ++i) bestWaveList[i] = stored[i];

  worlds_Dict_CollectedPrizesNum.clear();
  // These keys count worlds from 1, while currentWorld counts from 0.
  for (int w = 1; w <= 6; ++w)
    worlds_Dict_CollectedPrizesNum["world_" + std::to_string(w)] =
        StoredValues::GetIntArray("world_" + std::to_string(w) + "_CollectedPrizesNum");

  waveGiftsData = nlohmann::ordered_json();
  if (auto text = engine::Resources::LoadText("JSON/waveGiftsData")) {
    // With exceptions turned off by the last argument, bad text gives a discarded value instead of
    // throwing, which the next test turns into an empty object.
    waveGiftsData = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (waveGiftsData.is_discarded()) {
      engine::Log::Error("JSON/waveGiftsData: not valid JSON; wave prizes are empty");
      waveGiftsData = nlohmann::ordered_json();
    }
  }
}

// The developer keys of the currencies and the save; those that drive the battle are the battle's
// DeveloperKeys.
void GameManager::Update() {
  using engine::Input;
  // Developer shortcuts (instant battles, free currencies) are for development and the driver,
  // never for a player's plain window.
  if (!Input::DeveloperKeys()) return;
  if (Input::GetKeyDown("G")) MoreGold(10000);
  if (Input::GetKeyDown("Q")) MoreGems(40);
  if (Input::GetKeyDown("A")) MoreCrystals(120);
  if (Input::GetKeyDown("C")) MoreCoins(10000);
  if (Input::GetKeyDown("S")) SaveAllData();
}

void GameManager::InitGame() {
  isBossAlive = bossPopUpRewardIsShown = alreadyRevived = false;
  lastWave_Gold_Won = lastWave_Coins_Won = currentGame_Coins_Won = 0;
  currentKilledEnemy = currentKilledBoss = currentKilledEnemyInWave = 0;
  goldInGame = crystalsInGame = 0;
  gemsInGame = 0;
  currentState = GAME_STATE::PLAYING;
  RemoveAllEnemies();
  // The tallies, the state and the enemy list already belong to the new battle here, so whatever
  // the listeners add is not wiped afterwards. The map is switched on later, in LoadWorld.
  battleStarting.Emit();
  engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
  speedChanged.Emit();
  LoadWorld();
  gamesPlayed = Numbers::AddCount(gamesPlayed, 1);
  // Stored at once, because SaveAllData does not write this count itself.
  engine::Prefs::SetInt("GamesPlayed", gamesPlayed);
}

void GameManager::LoadWorld() {
  // Every map is switched off first, so that the map of an earlier battle does not stay visible
  // beside the new one.
  for (engine::GameObject* map : mapList)
    if (map) map->SetActive(false);
  if (currentWorld >= 0 && currentWorld < static_cast<int>(mapList.size()) && mapList[static_cast<size_t>(currentWorld)])
    mapList[static_cast<size_t>(currentWorld)]->SetActive(true);
}

void GameManager::RemoveAllEnemies() {
  // A listed enemy may have been destroyed already, so each pointer is checked against the scene
  // before it goes back to the pool.
  for (engine::GameObject* enemy : enemyList)
    if (scene().IsAlive(enemy)) scene().pool().Despawn(enemy);
  enemyList.clear();
  isBossAlive = false;
}

void GameManager::BackToHome() {
  DefaultSpeed();
  RemoveAllEnemies();
  lastWave_Gold_Won = lastWave_Coins_Won = currentGame_Coins_Won = 0;
  isBossAlive = false;
  // Listeners still find the battle's state and its gold, crystal and gem tallies here, though the
  // last-wave counters are already zero; those of battleTalliesReset and backHome find everything
  // cleared.
  battleEnding.Emit();
  alreadyRevived = false;
  currentCoin = 0;
  currentState = GAME_STATE::HOME_MENU;
  currentKilledEnemy = currentKilledBoss = currentKilledEnemyInWave = 0;
  // Nothing is paid out by these lines, so GetRWGameOver or GetRWGameOverX2 must have run before
  // them or the tallied gold and gems are lost.
  goldInGame = crystalsInGame = 0;
  gemsInGame = 0;
  battleTalliesReset.Emit();
  currencyChanged.Emit();
  backHome.Emit();
  // The battle's routine frames and tweens went back to the block cache with its crowd; the next
  // battle's peak may be far smaller.
  engine::blocks::ReleaseKept();
}

void GameManager::Retrive() {
  engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
  alreadyRevived = true;
  // Listeners run with alreadyRevived set but before the state returns to PLAYING. The count in
  // remainRetrive is not lowered here.
  reviving.Emit();
  currentState = GAME_STATE::PLAYING;
}

void GameManager::PauseGame() {
  lastState = currentState;
  currentState = GAME_STATE::PAUSING;
  // The clock goes to normal speed, not to 0, so scaled time keeps running during a pause; code
  // that must stand still has to look at currentState. Calls must alternate with ResumeGame, as
  // lastState holds a single state.
  engine::Time::timeScale = 1;
}

void GameManager::ResumeGame() {
  currentState = lastState;
  // A pause begun outside a battle leaves the clock at 1; the chosen speed returns with a battle
  // alone.
  if (currentState == GAME_STATE::PLAYING) {
    engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
    speedChanged.Emit();
  }
}

void GameManager::ChangeGameSpeed() {
  float maxSpeed = ResearchValues::Get("GAME_SPEED", 1);
  float speed = Quorvik::GlobalVars::gameSpeedTimeScale;
  // Steps up by half and wraps to 1 once the researched maximum is reached: with a maximum of 2
  // the presses give 1.5, 2, 1.
  speed = maxSpeed > speed ? speed + 0.5f : 1.0f;
  Quorvik::GlobalVars::gameSpeedTimeScale = speed;
  engine::Time::timeScale = speed;
  speedChanged.Emit();
  Quorvik::GlobalVars::SaveGameData();
}

void GameManager::DefaultSpeed() {
  // The chosen speed in gameSpeedTimeScale is left as it is, so the next InitGame can restore it.
  engine::Time::timeScale = 1;
  speedChanged.Emit();
}

namespace {
void ShowEffectText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (engine::GameObject* parent = label->gameObject()->parent()) parent->SetActive(true);
}
}  // namespace

void GameManager::MoreGold(float amount) {
  // Emitted before the wallet changes, so listeners still see the old balance beside the incoming
  // amount.
  goldIncoming.Emit(amount);
  Credit(Currency::GOLD, amount, goldEffectTxt);
}

void GameManager::MoreGems(int amount) {
  // The effect is skipped on the home menu and for amounts of 0, which GetRWGameOver may pass; the
  // wallet call below is made either way.
  if (amount > 0 && gemsFx && currentState != GAME_STATE::HOME_MENU) {
    gemsFx->transform()->SetPosition(TurretPosition());
    if (!gemsFx->gameObject()->activeSelf()) gemsFx->gameObject()->SetActive(true);
    gemsFx->Play();
  }
  Credit(Currency::GEM, amount, gemsEffectTxt);
}

void GameManager::MoreCrystals(int amount) { Credit(Currency::CRYSTAL, amount, crystalsEffectTxt); }

void GameManager::MoreCoins(int amount) { Credit(Currency::COIN, amount, nullptr); }

void GameManager::Credit(Currency currency, double amount, engine::Text* label) {
  // A null label, as MoreCoins passes, shows no text but the amount is still credited.
  if (amount > 0) ShowEffectText(label, "+" + NumberFormat::Amount(amount));
  wallet.Add(currency, amount);
}

void GameManager::SubGold(int amount) { Debit(Currency::GOLD, amount); }
void GameManager::SubGem(int amount) { Debit(Currency::GEM, amount); }
void GameManager::SubCrystals(int amount) { Debit(Currency::CRYSTAL, amount); }

void GameManager::Debit(Currency currency, int amount) {
  // A refusal reaches the log and nobody else, since SubGold, SubGem and SubCrystals return
  // nothing; a caller that hands out goods must check the balance first.
  if (!wallet.Spend(currency, amount))
    engine::Log::Warning("{} {} asked for, {} held: nothing taken", amount, Wallet::Of(currency).key,
                         wallet.Get(currency));
}

void GameManager::PlayClickFx() {
  if (!clickFx) return;
  const engine::Vector2 pointer = engine::Input::mousePosition();
  engine::Vector3 at = engine::Camera::main ? engine::Camera::main->ScreenToWorldPoint(pointer) : engine::Vector3{};
  // Keeps the effect in the plane z = 0 whatever depth the conversion gives. Without a main camera
  // it appears at the origin.
  at.z = 0;
  clickFx->transform()->SetPosition(at);
  if (!clickFx->gameObject()->activeSelf()) clickFx->gameObject()->SetActive(true);
  clickFx->Play();
}

void GameManager::MoreX4Coin() { MoreGems(7); }

void GameManager::MoreBossReward() {
  // Gold joins the battle's tally and is paid at the end, while coins go to the wallet at once: a
  // last wave of 30 gold and 12 coins adds 150 to the tally and 60 coins to the wallet.
  goldInGame += 5 * lastWave_Gold_Won;
  MoreCoins(Numbers::WholeIn(5.0 * std::trunc(lastWave_Coins_Won), 0, std::numeric_limits<int>::max()));
}

void GameManager::GetRWGameOver() {
  // Gold and gems are committed together. The tallies are not cleared, so a second call in the
  // same battle would pay them again.
  engine::Prefs::Transaction transaction;
  MoreGold(goldInGame);
  MoreGems(gemsInGame);
  transaction.Commit();
}

void GameManager::GetRWGameOverX2(float multiplier) {
  double m = multiplier;
  engine::Prefs::Transaction transaction;
  // The multiplier applies to gold alone and the gems are paid once. The product is taken in
  // double before rounding: 35 gold at 1.5 is 52.5.
  MoreGold(static_cast<float>(Numbers::RoundHalfEven(static_cast<double>(goldInGame) * m)));
  MoreGems(gemsInGame);
  transaction.Commit();
}

engine::Routine GameManager::GenGiftRoutine(int coins, int gold, engine::Vector3 position) {
  co_await engine::WaitForSeconds(0.4f);
  SpawnGift(GiftItem::TYPE::COIN, position);
  giftShown.Emit("+" + NumberFormat::Amount(coins), GiftItem::TYPE::COIN, position);
  currentCoin += static_cast<float>(coins);
  lastWave_Coins_Won += static_cast<float>(coins);
  currentGame_Coins_Won += static_cast<float>(coins);
  double won = currentGame_Coins_Won;
  // The bonus falls due when the battle's coin total lands on a multiple of 100: going from 95 to
  // 100 with a COIN_BONUS of 0.1 adds 10, while going from 98 to 103 adds none. It goes to
  // currentCoin and not to the two won counters.
  if (won > 0 && std::fmod(won, 100.0) == 0)
    currentCoin +=
        static_cast<float>(Numbers::RoundHalfEven(static_cast<double>(ResearchValues::Get("COIN_BONUS", 0)) * 100.0));
  if (gold > 0) {
    // The gold piece follows half a second after the coin and is shifted by up to 0.1 on each
    // axis, so the two do not lie exactly on each other.
    co_await engine::WaitForSeconds(0.5f);
    engine::Vector3 shifted = position;
    shifted.x += engine::Random::Range(0.0f, 0.1f);
    shifted.y += engine::Random::Range(0.0f, 0.1f);
    SpawnGift(GiftItem::TYPE::GOLD, shifted);
    goldInGame += static_cast<float>(gold);
    lastWave_Gold_Won += static_cast<float>(gold);
    giftShown.Emit("+" + NumberFormat::Amount(gold), GiftItem::TYPE::GOLD, shifted);
  }
  currencyChanged.Emit();
}

void GameManager::GenGift(int coins, int gold, engine::Vector3 position) {
  StartRoutine(GenGiftRoutine(coins, gold, position));
}

engine::Vector3 GameManager::TurretPosition() const {
  return turretTransform ? turretTransform->position() : engine::Vector3{};
}

void GameManager::SpawnGift(GiftItem::TYPE type, engine::Vector3 position) {
  // Without a template no piece is drawn, but the callers still emit their text and count the
  // amount.
  if (!engine::ObjectPool::HasTemplate(giftItemTemplate)) return;
  if (engine::GameObject* o = scene().pool().Spawn(giftItemTemplate, position))
    if (auto* gift = o->GetComponent<GiftItem>()) gift->InitItem(type);
}

GameManager::BonusLabel::BonusLabel(std::string_view text) {
  // Text that fits stays in the fixed buffer, and longer text moves to the string. The length is
  // kept apart without a terminator, so text that fills the buffer exactly still fits.
  if (text.size() > sizeof room) {
    spilled.assign(text);
    return;
  }
  std::copy(text.begin(), text.end(), room);
  size = text.size();
}

engine::Routine GameManager::GenerateBonusRoutine(int amount, BonusLabel label, GiftItem::TYPE type) {
  ++callsCount;
  // Spaces out bonuses that come close together. Of three calls at the same moment the first shows
  // at once, the second finds callsCount at 1 and waits 0.7 s, and the third finds 2 and waits 1.4
  // s. Real time is used, so the game speed does not change the gaps.
  if (engine::Time::realtimeSinceStartup - lastTimeCalledGenerateBonus < 0.7)
    co_await engine::WaitForSecondsRealtime(static_cast<float>(callsCount) * 0.7f);
  --callsCount;
  lastTimeCalledGenerateBonus = engine::Time::realtimeSinceStartup;
  engine::Vector3 at = TurretPosition();
  SpawnGift(type, at);
  {
    // A listener that starts another bonus at once gets its own text, not this one rewritten.
    const bool nested = showingBonusLabel;
    std::string own;
    // The member string keeps its capacity from one bonus to the next, so repeated labels seldom
    // allocate; a nested call pays for a string of its own.
    std::string& shown = nested ? own : shownBonusLabel;
    shown.assign(label.View());
    showingBonusLabel = true;
    giftShown.Emit(shown, type, at);
    // Restores the earlier value instead of false, so that after a nested bonus the outer one
    // still counts as showing.
    showingBonusLabel = nested;
  }
  switch (type) {
    // Crystals are credited at once as well as tallied, and GetRWGameOver does not pay them again.
    // Gold and coins are tallied only, and gems change no balance here.
    case GiftItem::TYPE::CRYSTAL:
      crystalsInGame += static_cast<float>(amount);
      MoreCrystals(amount);
      break;
    case GiftItem::TYPE::GOLD: goldInGame += static_cast<float>(amount); break;
    case GiftItem::TYPE::COIN: currentCoin += static_cast<float>(amount); break;
    case GiftItem::TYPE::GEM: break;
  }
  currencyChanged.Emit();
}

void GameManager::GenerateBonus(int amount, const std::string& label, GiftItem::TYPE type) {
  // The label is copied into the routine, because the caller's string may be gone by the time a
  // delayed bonus is shown.
  StartRoutine(GenerateBonusRoutine(amount, BonusLabel(label), type));
}

float GameManager::CalculateGoldOffer(int count) {
  if (count <= 0 || !configManager || configManager->turretConfig.ATK.empty()) return 0;
  const UpgradeItemData& line = configManager->turretConfig.ATK[0];
  const int level = StoredValues::GetIntIn(line.nameID, 0, 0, std::numeric_limits<int>::max());
  // Sums the prices of the next count levels of the first attack line and rounds once at the end:
  // at level 4 a count of 3 adds the prices for levels 5, 6 and 7.
  double sum = 0;
  for (int i = 0; i < count; ++i)
    sum += Common::CalTurretAttackPrice(line.lvlupStartGold, line.lvlupBaseGoldPrice, Numbers::AddCount(level, i + 1), line.lvlupMultiGoldPrice);
  return static_cast<float>(Numbers::RoundHalfEven(sum));
}

void GameManager::saveWaveCollectedPrizes() {
  engine::Prefs::Transaction transaction;
  for (int w = 1; w <= 6; ++w) {
    std::string name = "world_" + std::to_string(w);
    // LoadData must have run first: Awake empties the dictionary, and indexing a missing world
    // creates an empty list, which would then replace the stored prizes.
    StoredValues::SetIntArray(name + "_CollectedPrizesNum", worlds_Dict_CollectedPrizesNum[name]);
  }
  transaction.Commit();
}

void GameManager::SaveCurrency() {
  engine::Prefs::Transaction transaction;
  wallet.Store(Currency::GOLD);
  wallet.Store(Currency::GEM);
  transaction.Commit();
}

void GameManager::SaveAllData() {
  // Before start-up has read the store, the fields hold defaults, not the player's values: saving
  // them (a window that is hidden or loses focus while it opens) would wipe the save.
  if (!isEverythingLoaded) return;
  // What the listeners of saving store is committed together with the fields written here.
  engine::Prefs::Transaction transaction;
  SaveCurrency();
  engine::Prefs::SetInt("RemainRetrive", remainRetrive);
  engine::Prefs::SetInt("World", currentWorld);
  saving.Emit();
  transaction.Commit();
}

// Pausing, losing focus and quitting may follow one another, so SaveAllData can run several times
// in a row. It writes current values and adds nothing, so its own writes can be repeated.
void GameManager::OnApplicationPause(bool paused) {
  if (paused) SaveAllData();
}

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) SaveAllData();
}

void GameManager::OnApplicationQuit() { SaveAllData(); }

void GameManager::RefreshUpgradeValues() {
  upgradeValuesStale.Emit();
}

std::string GameManager::LanguageForDevice(const std::string& device) {
  static const char* const same[] = {"English", "Dutch",     "French",  "German",  "Japanese",
                                     "Korean",  "Norwegian", "Portuguese", "Spanish", "Vietnamese"};
  // Listed names pass through unchanged and must match in case. All three Chinese names give the
  // traditional script, and any other language, such as Italian, gives English.
  for (const char* name : same)
    if (device == name) return device;
  if (device == "Chinese" || device == "ChineseSimplified" || device == "ChineseTraditional") return "ChineseTraditional";
  return "English";
}
