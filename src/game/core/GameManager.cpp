#include "game/core/NumberFormat.h"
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
#include "engine/render/Camera.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/battle/Common.h"
#include "game/battle/TurretController.h"
#include "game/battle/weapons/FireBallManager.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/battle/weapons/MissilesManager.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigManager.h"
#include "game/core/DateTimeText.h"
#include "game/core/GlobalVars.h"
#include "game/core/GameHooks.h"
#include "game/core/StoredValues.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace {
// Money and counts are rounded to the nearest whole number, halves to even.
double RoundHalfEven(double v) { return std::nearbyint(v); }

float ResearchValue(const char* name, float fallback) {
  if (!ResearchLabData::instance) return fallback;
  const ResearchLabItemModel* item = ResearchLabData::instance->getResearchItemByName(name);
  return item ? static_cast<float>(item->currentValue) : fallback;
}

constexpr int kMaxRevives = 5;

// A stored value the game itself could never have written reads as the nearest one it could (the
// store may be damaged or edited by hand); each correction is logged once at load.
int StoredIntIn(const char* key, int fallback, int low, int high) {
  const int stored = engine::Prefs::GetInt(key, fallback);
  const int value = std::clamp(stored, low, std::max(low, high));
  if (value != stored) engine::Log::Warning("\"{}\" holds {}, outside {}..{}; using {}", key, stored, low, high, value);
  return value;
}

float StoredAmount(const char* key) {
  const float stored = engine::Prefs::GetFloat(key, 0);
  if (std::isfinite(stored) && stored >= 0) return stored;
  engine::Log::Warning("\"{}\" holds {}, which is no amount; using 0", key, stored);
  return 0;
}
}  // namespace

void GameManager::Awake() {
  instance = this;
  bestWaveList.clear();
  worlds_Dict_CollectedPrizesNum.clear();
  goldBonus_fromAD = 0.1f;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int GameManager::WorldCount() const { return mapList.empty() ? 6 : static_cast<int>(mapList.size()); }

bool GameManager::IsWorldOpen(int world) const {
  if (world <= 0) return world == 0;
  if (world >= WorldCount()) return false;
  size_t previous = static_cast<size_t>(world - 1);
  return previous < bestWaveList.size() && bestWaveList[previous] >= 50;
}

void GameManager::Start() {
  bossPopUpRewardIsShown = false;
  currentState = GAME_STATE::HOME_MENU;
  lastWave_Gold_Won = lastWave_Coins_Won = currentGame_Coins_Won = 0;
  remainRetrive = 5;

  gamesPlayed = engine::Prefs::GetInt("GamesPlayed", 0);
  isCardsUnlocked = StoredValues::GetBool("isCardsUnlocked", false);
  isResearchUnlocked = StoredValues::GetBool("isResearchUnlocked", false);
  goldMultiplier_fromAD_timeActivated =
      StoredValues::GetDateTime("goldMultiplier_fromAD_timeActivated").value_or(DateTimeText::MinValue());

  GetFirstData();
  LoadData();
  // The settings were read before the research that bounds the speed button.
  Quorvik::GlobalVars::gameSpeedTimeScale =
      Quorvik::GlobalVars::ClampGameSpeed(Quorvik::GlobalVars::gameSpeedTimeScale, ResearchValue("GAME_SPEED", 1));
  engine::Localization::SetCurrentLanguage(LanguageForDevice(engine::Localization::DeviceLanguage()));

  if (dataManager) dataManager->InitData();
  GameHooks::AfterStartupInit();
  enemyList.clear();

  // First-run branch: decided by the tutorial step reached and the best wave of the first world.
  int step = TutorialController::tutorialStepReached;
  int best = bestWaveList.empty() ? 0 : bestWaveList[0];
  if (step == 0 && best == 0) {
    if (TutorialController::instance) TutorialController::instance->CallTutorialStep(0, 0);
    GameHooks::HideControlsForNewPlayer();
    isEverythingLoaded = true;
    return;
  }
  if (step == 0 && best <= 14) {
    TutorialController::LogTutorialStartedOnce(*this);
    TutorialController::SetStepReached(19);
  } else if (step == 0) {
    TutorialController::LogTutorialStartedOnce(*this);
    if (CardsData::instance) {
      CardsData::instance->OpenChestWithCards_Tutorial();
      CardsData::instance->SetCardsSlots(CardsData::instance->GetCardsSlots() + 1);
    }
    TutorialController::SetStepReached(30);
    if (TutorialController::instance) TutorialController::instance->CallTutorialStep(30, 0);
    isCardsUnlocked = isResearchUnlocked = true;
    StoredValues::SetBool("isCardsUnlocked", true);
    StoredValues::SetBool("isResearchUnlocked", true);
  }
  GameHooks::ShowNormalControls();
  isEverythingLoaded = true;
}

void GameManager::GetFirstData() {
  if (engine::Prefs::GetInt("FirstData", 0) == 0) {
    engine::Prefs::SetInt("RemainRetrive", 5);
    engine::Prefs::SetInt("FirstData", 1);
  }
}

void GameManager::LoadData() {
  constexpr int kMany = std::numeric_limits<int>::max();
  currentGold = StoredAmount("Gold");
  currentGem = StoredIntIn("Gem", 0, 0, kMany);
  currentCrystal = StoredIntIn("Crystals", 0, 0, kMany);
  // A tier counter past the last tier would switch on every ability the attack tiers gate.
  auto lastTier = [this](const std::vector<ItemLock> TurretLockConfig::*tiers) {
    return configManager ? static_cast<int>((configManager->turretLockConfig.*tiers).size()) - 1 : kMany;
  };
  turretUnlockAtkLevel = StoredIntIn("TurretUnlockAtkLevel", 0, 0, lastTier(&TurretLockConfig::ATK));
  turretUnlockHpLevel = StoredIntIn("TurretUnlockHpLevel", 0, 0, lastTier(&TurretLockConfig::DEFENSE));
  turretUnlockResourceLevel = StoredIntIn("TurretUnlockResourceLevel", 0, 0, lastTier(&TurretLockConfig::RESOURCE));
  turretUnlockAlliesLevel = StoredIntIn("TurretUnlockAlliesLevel", 0, 0, lastTier(&TurretLockConfig::ALLIES));
  remainRetrive = StoredIntIn("RemainRetrive", 0, 0, kMaxRevives);
  GameHooks::ResetReviveCountdown(Common::COUNT_DOWN_TIMER);
  currentWorld = engine::Prefs::GetInt("World", 0);
  if (currentWorld < 0 || currentWorld >= WorldCount()) {
    engine::Log::Warning("\"World\" holds {}, which is no world; using the first", currentWorld);
    currentWorld = 0;
  }

  bestWaveList.assign(static_cast<size_t>(WorldCount()), 0);
  std::vector<int> stored = StoredValues::GetIntArray("BestWaveList");
  for (size_t i = 0; i < bestWaveList.size() && i < stored.size(); ++i) bestWaveList[i] = stored[i];

  worlds_Dict_CollectedPrizesNum.clear();
  for (int w = 1; w <= 6; ++w)
    worlds_Dict_CollectedPrizesNum["world_" + std::to_string(w)] =
        StoredValues::GetIntArray("world_" + std::to_string(w) + "_CollectedPrizesNum");

  waveGiftsData = nlohmann::ordered_json();
  if (auto text = engine::Resources::LoadText("JSON/waveGiftsData")) {
    waveGiftsData = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (waveGiftsData.is_discarded()) {
      engine::Log::Error("JSON/waveGiftsData: not valid JSON; wave prizes are empty");
      waveGiftsData = nlohmann::ordered_json();
    }
  }
}

void GameManager::Update() {
  using engine::Input;
  // Developer shortcuts (instant battles, free currencies) are for development and the driver,
  // never for a player's plain window.
  if (!Input::DeveloperKeys()) return;
  if (Input::GetKeyDown("Space")) InitGame();
  if (Input::GetKeyDown("R")) Retrive();
  if (Input::GetKeyDown("G")) MoreGold(10000);
  if (Input::GetKeyDown("Q")) MoreGems(40);
  if (Input::GetKeyDown("A")) MoreCrystals(120);
  if (Input::GetKeyDown("C")) MoreCoins(10000);
  if (Input::GetKeyDown("W") && currentWorld + 1 < WorldCount()) {
    ++currentWorld;
    engine::Prefs::SetInt("World", currentWorld);
    InitGame();
  }
  if (Input::GetKeyDown("L") && currentWorld > 0) {
    --currentWorld;
    engine::Prefs::SetInt("World", currentWorld);
    InitGame();
  }
  if (Input::GetKeyDown("E")) {
    InitGame();
    GameHooks::StartLastWave();
  }
  if (Input::GetKeyDown("T")) {
    int remembered = GameHooks::CurrentWave();
    InitGame();
    GameHooks::StartWave(remembered + 1);
  }
  if (Input::GetKeyDown("Y")) {
    int remembered = GameHooks::CurrentWave();
    InitGame();
    GameHooks::StartWave(remembered - 1);
  }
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
  GameHooks::InitBattle();
  RestartWeapons();
  engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
  GameHooks::RefreshSpeedText();
  LoadWorld();
  ++gamesPlayed;
  engine::Prefs::SetInt("GamesPlayed", gamesPlayed);
}

// The card weapons start afresh with every battle, from the satellite lines as they are now.
void GameManager::RestartWeapons() {
  if (fireBallManager) {
    fireBallManager->removeFireballs();
    fireBallManager->createFireballs();
  }
  if (landBombsManager) {
    landBombsManager->ClearLandBombs();
    landBombsManager->CreateLandBombs();
  }
  if (missilesManager) {
    missilesManager->StopMissiles();
    missilesManager->StartMissiles();
  }
}

void GameManager::StopWeapons() {
  if (fireBallManager) fireBallManager->removeFireballs();
  if (landBombsManager) landBombsManager->ClearLandBombs();
  if (missilesManager) missilesManager->StopMissiles();
}

void GameManager::LoadWorld() {
  for (engine::GameObject* map : mapList)
    if (map) map->SetActive(false);
  if (currentWorld >= 0 && currentWorld < static_cast<int>(mapList.size()) && mapList[static_cast<size_t>(currentWorld)])
    mapList[static_cast<size_t>(currentWorld)]->SetActive(true);
}

void GameManager::RemoveAllEnemies() {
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
  GameHooks::EndBattle();
  StopWeapons();
  alreadyRevived = false;
  currentCoin = 0;
  currentState = GAME_STATE::HOME_MENU;
  currentKilledEnemy = currentKilledBoss = currentKilledEnemyInWave = 0;
  goldInGame = crystalsInGame = 0;
  gemsInGame = 0;
  if (dataManager) dataManager->Refresh();
  GameHooks::RefreshCurrencyText();
  GameHooks::AfterBackToHome();
}

void GameManager::Retrive() {
  engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
  alreadyRevived = true;
  GameHooks::ReviveTurret();
  currentState = GAME_STATE::PLAYING;
}

void GameManager::PauseGame() {
  lastState = currentState;
  currentState = GAME_STATE::PAUSING;
  engine::Time::timeScale = 1;
}

void GameManager::ResumeGame() {
  currentState = lastState;
  if (currentState == GAME_STATE::PLAYING) {
    engine::Time::timeScale = Quorvik::GlobalVars::gameSpeedTimeScale;
    GameHooks::RefreshSpeedText();
  }
}

void GameManager::ChangeGameSpeed() {
  float maxSpeed = ResearchValue("GAME_SPEED", 1);
  float speed = Quorvik::GlobalVars::gameSpeedTimeScale;
  speed = maxSpeed > speed ? speed + 0.5f : 1.0f;
  Quorvik::GlobalVars::gameSpeedTimeScale = speed;
  engine::Time::timeScale = speed;
  GameHooks::RefreshSpeedText();
  Quorvik::GlobalVars::SaveGameData();
}

void GameManager::DefaultSpeed() {
  engine::Time::timeScale = 1;
  GameHooks::RefreshSpeedText();
}

namespace {
void ShowEffectText(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  if (engine::GameObject* parent = label->gameObject()->parent()) parent->SetActive(true);
}
}  // namespace

// Each addition lands when its own 1 s tween completes, so several may be in flight at once.
void GameManager::MoreGold(float amount) {
  AudioManager::Play(&AudioManager::flyingCoinSfx);
  if (amount > 0) ShowEffectText(goldEffectTxt, "+" + NumberFormat::Amount(amount));
  scene().tweens().FromTo(0, amount, 1, [](float) {})->SetEase(engine::Ease::Linear)->OnComplete([this, amount] {
    currentGold += amount;
    engine::Prefs::SetFloat("Gold", currentGold);
    GameHooks::RefreshCurrencyText();
  });
}

void GameManager::PlayClickFx() {
  if (!clickFx) return;
  const engine::Vector2 pointer = engine::Input::mousePosition();
  engine::Vector3 at = engine::Camera::main ? engine::Camera::main->ScreenToWorldPoint(pointer) : engine::Vector3{};
  at.z = 0;
  clickFx->transform()->SetPosition(at);
  if (!clickFx->gameObject()->activeSelf()) clickFx->gameObject()->SetActive(true);
  clickFx->Play();
}

void GameManager::MoreGems(int amount) {
  if (amount > 0) ShowEffectText(gemsEffectTxt, "+" + NumberFormat::Amount(amount));
  if (amount > 0 && gemsFx && currentState != GAME_STATE::HOME_MENU) {
    gemsFx->transform()->SetPosition(GameHooks::TurretPosition());
    if (!gemsFx->gameObject()->activeSelf()) gemsFx->gameObject()->SetActive(true);
    gemsFx->Play();
  }
  scene().tweens().FromTo(0, static_cast<float>(amount), 1, [](float) {})->SetEase(engine::Ease::Linear)->OnComplete([this, amount] {
    currentGem += amount;
    engine::Prefs::SetInt("Gem", currentGem);
    GameHooks::RefreshCurrencyText();
  });
}

void GameManager::MoreCrystals(int amount) {
  if (amount > 0) ShowEffectText(crystalsEffectTxt, "+" + NumberFormat::Amount(amount));
  scene().tweens().FromTo(0, static_cast<float>(amount), 1, [](float) {})->SetEase(engine::Ease::Linear)->OnComplete([this, amount] {
    currentCrystal += amount;
    engine::Prefs::SetInt("Crystals", currentCrystal);
    GameHooks::RefreshCurrencyText();
  });
}

void GameManager::MoreCoins(int amount) {
  scene().tweens().FromTo(0, static_cast<float>(amount), 1, [](float) {})->SetEase(engine::Ease::Linear)->OnComplete([this, amount] {
    currentCoin += static_cast<float>(amount);
    engine::Prefs::SetFloat("Coin", currentCoin);
    GameHooks::RefreshCurrencyText();
  });
}

void GameManager::SubGold(int amount) {
  currentGold -= static_cast<float>(amount);
  engine::Prefs::SetFloat("Gold", currentGold);
  GameHooks::RefreshCurrencyText();
}

void GameManager::SubGem(int amount) {
  currentGem -= amount;
  engine::Prefs::SetInt("Gem", currentGem);
  GameHooks::RefreshCurrencyText();
}

void GameManager::SubCrystals(int amount) {
  currentCrystal -= amount;
  engine::Prefs::SetInt("Crystals", currentCrystal);
  GameHooks::RefreshCurrencyText();
}

void GameManager::MoreX4Coin() { MoreGems(7); }

void GameManager::MoreBossReward() {
  goldInGame += 5 * lastWave_Gold_Won;
  MoreCoins(5 * static_cast<int>(lastWave_Coins_Won));
}

void GameManager::GetRWGameOver() {
  MoreGold(goldInGame);
  MoreGems(gemsInGame);
}

float GameManager::WheelMultiplier(const std::string& zone) {
  if (zone == "x1_2") return 1.2f;
  if (zone == "x1_4") return 1.4f;
  if (zone == "x1_6") return 1.6f;
  if (zone == "x2_5") return 2.5f;
  if (zone == "x4") return 4.0f;
  return 1.0f;
}

void GameManager::GetRWGameOverX2() {
  double m = WheelMultiplier(GameHooks::LastWheelZone());
  MoreGold(static_cast<float>(RoundHalfEven(static_cast<double>(goldInGame) * m)));
  MoreGems(gemsInGame);
}

engine::Routine GameManager::GenGiftRoutine(int coins, int gold, engine::Vector3 position) {
  co_await engine::WaitForSeconds(0.4f);
  SpawnGift(GiftItem::TYPE::COIN, position);
  GameHooks::SpawnFloatingText("+" + NumberFormat::Amount(coins), GiftItem::TYPE::COIN, position);
  currentCoin += static_cast<float>(coins);
  lastWave_Coins_Won += static_cast<float>(coins);
  currentGame_Coins_Won += static_cast<float>(coins);
  double won = currentGame_Coins_Won;
  if (won > 0 && std::fmod(won, 100.0) == 0)
    currentCoin += static_cast<float>(RoundHalfEven(static_cast<double>(ResearchValue("COIN_BONUS", 0)) * 100.0));
  if (gold > 0) {
    co_await engine::WaitForSeconds(0.5f);
    engine::Vector3 shifted = position;
    shifted.x += engine::Random::Range(0.0f, 0.1f);
    shifted.y += engine::Random::Range(0.0f, 0.1f);
    SpawnGift(GiftItem::TYPE::GOLD, shifted);
    goldInGame += static_cast<float>(gold);
    lastWave_Gold_Won += static_cast<float>(gold);
    GameHooks::SpawnFloatingText("+" + NumberFormat::Amount(gold), GiftItem::TYPE::GOLD, shifted);
  }
  GameHooks::RefreshCurrencyText();
}

void GameManager::GenGift(int coins, int gold, engine::Vector3 position) {
  StartRoutine(GenGiftRoutine(coins, gold, position));
}

void GameManager::SpawnGift(GiftItem::TYPE type, engine::Vector3 position) {
  if (!engine::ObjectPool::HasTemplate(giftItemTemplate)) return;
  if (engine::GameObject* o = scene().pool().Spawn(giftItemTemplate, position))
    if (auto* gift = o->GetComponent<GiftItem>()) gift->InitItem(type);
}

engine::Routine GameManager::GenerateBonusRoutine(int amount, std::string label, GiftItem::TYPE type) {
  ++callsCount;
  if (engine::Time::realtimeSinceStartup - lastTimeCalledGenerateBonus < 0.7)
    co_await engine::WaitForSecondsRealtime(static_cast<float>(callsCount) * 0.7f);
  --callsCount;
  lastTimeCalledGenerateBonus = engine::Time::realtimeSinceStartup;
  engine::Vector3 at = GameHooks::TurretPosition();
  SpawnGift(type, at);
  GameHooks::SpawnFloatingText(label, type, at);
  switch (type) {
    case GiftItem::TYPE::CRYSTAL:
      crystalsInGame += static_cast<float>(amount);
      MoreCrystals(amount);
      break;
    case GiftItem::TYPE::GOLD: goldInGame += static_cast<float>(amount); break;
    case GiftItem::TYPE::COIN: currentCoin += static_cast<float>(amount); break;
    case GiftItem::TYPE::GEM: break;
  }
  GameHooks::RefreshCurrencyText();
}

void GameManager::GenerateBonus(int amount, const std::string& label, GiftItem::TYPE type) {
  StartRoutine(GenerateBonusRoutine(amount, label, type));
}

float GameManager::CalculateGoldOffer(int count) {
  if (count <= 0 || !configManager || configManager->turretConfig.ATK.empty()) return 0;
  const UpgradeItemData& line = configManager->turretConfig.ATK[0];
  int level = engine::Prefs::GetInt(line.nameID, 0);
  double sum = 0;
  for (int i = 0; i < count; ++i)
    sum += Common::CalTurretAttackPrice(line.lvlupStartGold, line.lvlupBaseGoldPrice, level + i + 1, line.lvlupMultiGoldPrice);
  return static_cast<float>(RoundHalfEven(sum));
}

void GameManager::saveWaveCollectedPrizes() {
  for (int w = 1; w <= 6; ++w) {
    std::string name = "world_" + std::to_string(w);
    StoredValues::SetIntArray(name + "_CollectedPrizesNum", worlds_Dict_CollectedPrizesNum[name]);
  }
}

void GameManager::SaveCurrency() {
  engine::Prefs::SetFloat("Gold", currentGold);
  engine::Prefs::SetInt("Gem", currentGem);
}

void GameManager::SaveAllData() {
  // Before start-up has read the store, the fields hold defaults, not the player's values: saving
  // them (a window that is hidden or loses focus while it opens) would wipe the save.
  if (!isEverythingLoaded) return;
  SaveCurrency();
  engine::Prefs::SetInt("RemainRetrive", remainRetrive);
  engine::Prefs::SetInt("World", currentWorld);
  GameHooks::SaveViewTimers();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) SaveAllData();
}

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) SaveAllData();
}

void GameManager::OnApplicationQuit() { SaveAllData(); }

void GameManager::RefreshUpgradeValues() {
  if (dataManager) dataManager->UpdateValues();
  // The turret keeps its own copies of these lines; without this a research finished or a card
  // equipped mid-battle would change nothing until the next battle.
  if (turretController) {
    turretController->UpdateAttack();
    turretController->UpdateAttackRange();
    turretController->UpdateHP();
    turretController->UpdateRegenHP();
  }
  GameHooks::RefreshUpgradeViews();
}

std::string GameManager::LanguageForDevice(const std::string& device) {
  static const char* const same[] = {"English", "Dutch",     "French",  "German",  "Japanese",
                                     "Korean",  "Norwegian", "Portuguese", "Spanish", "Vietnamese"};
  for (const char* name : same)
    if (device == name) return device;
  if (device == "Chinese" || device == "ChineseSimplified" || device == "ChineseTraditional") return "ChineseTraditional";
  return "English";
}
