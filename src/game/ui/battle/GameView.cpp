#include "game/ui/battle/GameView.h"

#include <algorithm>
#include <cmath>

#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/EnemiesInfoController.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/ui/battle/EnemyInfoPopUpController.h"
#include "game/ui/battle/GetCoinVfx.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"

using Quorvik::GlobalVars;

namespace {
// An empty or unreadable counter reads as 0, so it counts up from nothing.
float Shown(const engine::Text* text) {
  if (!text || text->text.empty()) return 0;
  return GlobalVars::parseToFloat(text->text);
}

UIManager* Ui() { return GameManager::instance ? GameManager::instance->uiManager : nullptr; }

// Health as a whole number for the text: a NaN shows 0 and an enormous or infinite value stops at
// long long's range, where a plain cast would be undefined.
long long WholeHealth(float value) {
  constexpr double kMost = 9.0e18;
  if (std::isnan(value)) return 0;
  return static_cast<long long>(std::clamp(static_cast<double>(std::nearbyint(value)), -kMost, kMost));
}
}  // namespace

std::string GameView::HealthText(float current, float max) {
  return std::to_string(WholeHealth(current)) + "/" + std::to_string(WholeHealth(max));
}

void GameView::InitView() {
  if (mainBoard) mainBoard->IniteView();
  RefreshSpeedText();
  RefreshCurrencyText();
  ShowNewEnemyInfo(-1);
  ui::SetActive(mainMenuResourcesHolder, false);
  // A coin left over from the last battle goes; the new battle draws its own first appearance.
  StopRoutine(coinCountdown);
  ui::SetActive(coinX4Random, false);
  waitToDisable = false;
  timerGoldRW = 0;
  rwCoinTimerRandom = engine::Random::Range(90.0f, 350.0f);
  GameManager* gm = GameManager::instance;
  if (gm && gm->remainRetrive < kMaxRevives) ActiveTimer();
  else DisableTimer();
  RefreshRetriveText();
  refreshAfterInit = true;
}

void GameView::SetLangText() {
  LocalizedLabel::RefreshAll(gameObject());
  RefreshSpeedText();
  ui::SetText(waveTxt, engine::Localization::Get("LB_WAVE") + " ");
  RefreshRetriveText();
}

void GameView::SetLangUpgradeText() {
  if (mainBoard) mainBoard->SetLangUpgradeText();
}

void GameView::ShowView() { BaseView::ShowView(); }

void GameView::HideView() {
  BaseView::HideView();
  ui::SetActive(mainMenuResourcesHolder, true);
}

void GameView::Update() {
  GameManager* gm = GameManager::instance;
  // The battle's starting coins are set after the screen's set-up: show them once they are.
  if (refreshAfterInit) {
    refreshAfterInit = false;
    RefreshCurrencyText();
  }

  if (activeTimer) {
    if (timer > 0) {
      timer -= engine::Time::deltaTime;
      ShowCountdown();
    } else {
      MoreRetrive();
    }
  }

  if (gm && gm->currentState == GAME_STATE::PLAYING && AdsControl::instance) {
    timerGoldRW += engine::Time::deltaTime;
    if (timerGoldRW >= rwCoinTimerRandom && !IsCoinShown()) {
      timerGoldRW = 0;
      ShowCoin();
    }
  }
}

// --- Counters -------------------------------------------------------------------------------

// A counter already on its way takes the new amount as its goal instead of starting over, so a
// stream of kills cannot hold the coins shown far behind the coins owned.
void GameView::AnimateCounter(Counter& counter, engine::Text* text, engine::Text* mirror, float target) {
  if (!text) return;
  counter.text = text;
  counter.mirror = mirror;
  if (counter.tween && counter.tween->IsActive()) {
    counter.to = target;
    return;
  }
  counter.from = Shown(text);
  counter.to = target;
  if (counter.from == target) {
    ShowCounter(counter, target);
    return;
  }
  Counter* c = &counter;
  counter.tween = scene().tweens().FromTo(
      0, 1, kCounterSeconds, [c](float p) { ShowCounter(*c, c->from + (c->to - c->from) * p); });
  counter.tween->SetEase(engine::Ease::InExpo)->SetTarget(gameObject())->OnComplete([c] { ShowCounter(*c, c->to); });
}

// "n0" rounds half away from zero on the exact value, so the text is a function of the rounded
// value (NaN never equals itself and is formatted every time). The texts are written only when
// they differ, which also repairs a text that other code changed.
void GameView::ShowCounter(Counter& counter, float value) {
  const double whole = std::round(static_cast<double>(value));
  if (!counter.formatted || whole != counter.shownWhole) {
    NumberFormat::AmountInto(value, counter.shownText);
    counter.shownWhole = whole;
    counter.formatted = true;
  }
  for (engine::Text* t : {counter.text, counter.mirror})
    if (t && t->text != counter.shownText) t->text = counter.shownText;
}

void GameView::RefreshCurrencyText() {
  const GameManager* gm = GameManager::instance;
  if (!gm) return;
  AnimateCounter(food, foodTxt, nullptr, gm->currentCoin);
  AnimateCounter(gold, goldTxt, homeMenu_goldTxt, gm->currentGold + gm->goldInGame);
  AnimateCounter(gems, gemTxt, homeMenu_gemTxt, static_cast<float>(gm->currentGem + gm->gemsInGame));
  AnimateCounter(crystals, crystalTxt, homeMenu_crystalTxt, static_cast<float>(gm->currentCrystal));
}

// --- Speed, wave, bars ----------------------------------------------------------------------

void GameView::RefreshSpeedText() {
  ui::SetText(gameSpeedText, engine::Localization::Get("LAB_GAME_SPEED"));
  ui::SetText(gameSpeedValueText, "X" + GlobalVars::floatToString(engine::Time::timeScale));
}

void GameView::ChangeGameSpeed() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (GameManager::instance) GameManager::instance->ChangeGameSpeed();
  RefreshSpeedText();
}

void GameView::RefreshWaveText(int wave) {
  ui::SetText(waveTxt, engine::Localization::Get("LB_WAVE") + " ");
  ui::SetText(waveValueTxt, std::to_string(wave));
  const GameManager* gm = GameManager::instance;
  ui::SetActive(researchButtonIngame, gm && gm->isResearchUnlocked);
  ui::SetActive(cardsButtonIngame, gm && gm->isCardsUnlocked);
}

void GameView::RefreshWaveProgress(float p) {
  if (waveProgress) waveProgress->SetValue(std::clamp(p, 0.0f, 1.0f));
}

// The turret reports every frame; the texts are rebuilt only when the whole numbers change.
void GameView::UpdateTurretHPSlider(float current, float max) {
  const long long c = WholeHealth(current), m = WholeHealth(max);
  if (c != shownHp || m != shownHpMax) {
    shownHp = c;
    shownHpMax = m;
    ui::SetText(turretHpText, HealthText(current, max));
  }
  if (turretHPSlider) turretHPSlider->SetValue(max > 0 ? current / max : 0);
}

void GameView::UpdateTurretShieldHPSlider(float current, float max) {
  engine::GameObject* bar = turretShieldHPSlider ? turretShieldHPSlider->gameObject()->parent() : nullptr;
  if (current <= 0) {
    ui::SetActive(bar, false);
    return;
  }
  ui::SetActive(bar, true);
  const long long c = WholeHealth(current), m = WholeHealth(max);
  if (c != shownShield || m != shownShieldMax) {
    shownShield = c;
    shownShieldMax = m;
    ui::SetText(turretShieldHpText, HealthText(current, max));
  }
  if (turretShieldHPSlider) turretShieldHPSlider->SetValue(max > 0 ? current / max : 0);
}

// --- New enemy ------------------------------------------------------------------------------

void GameView::ShowNewEnemyInfo(int enemyID) {
  if (enemyID == -1) {
    ui::SetActive(enemyInfoButtonObj, false);
    return;
  }
  if (enemyInfoButtonImage && EnemiesInfoController::instance) {
    std::string sprite = EnemiesInfoController::instance->GetEnemyButtonSprite(enemyID);
    if (!sprite.empty()) enemyInfoButtonImage->sprite = sprite;
  }
  currentNewEnemyID = enemyID;
  ui::SetActive(enemyInfoButtonObj, true);
}

void GameView::ShowNewEnemyInfoPopUp() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (enemyInfoPopUpControllerInst) enemyInfoPopUpControllerInst->ShowPopUp(currentNewEnemyID);
  ui::SetActive(enemyInfoButtonObj, false);
}

// --- Revives --------------------------------------------------------------------------------

void GameView::RefreshRetriveText() {
  const int left = GameManager::instance ? GameManager::instance->remainRetrive : 0;
  std::string text = UiKit::Format(engine::Localization::Get("REVIVAL_STATUS_MAX"), std::to_string(left));
  for (size_t at = text.find("{1}"); at != std::string::npos; at = text.find("{1}", at)) text.replace(at, 3, "5");
  ui::SetText(remainRetriveTxt, text);
}

void GameView::ActiveTimer() {
  activeTimer = true;
  if (retriveTimerTxt) {
    ui::SetActive(retriveTimerTxt->gameObject()->parent(), true);
    ShowCountdown();
  }
}

// The hours, minutes and seconds shown are those of the whole second the timer is in.
void GameView::ShowCountdown() {
  if (!retriveTimerTxt) return;
  const float left = std::max(0.0f, timer);
  const double second = std::floor(static_cast<double>(left));
  if (second != shownCountdownSecond) {
    countdownText = Common::ConvertTimerHour(left);
    shownCountdownSecond = second;
  }
  if (retriveTimerTxt->text != countdownText) retriveTimerTxt->text = countdownText;
}

void GameView::DisableTimer() {
  activeTimer = false;
  if (retriveTimerTxt) ui::SetActive(retriveTimerTxt->gameObject()->parent(), false);
}

void GameView::MoreRetrive() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->remainRetrive = std::clamp(gm->remainRetrive + 1, 0, kMaxRevives);
  if (gm->remainRetrive >= kMaxRevives) DisableTimer();
  else timer = Common::COUNT_DOWN_TIMER;
  RefreshRetriveText();
  engine::Prefs::SetInt("RemainRetrive", gm->remainRetrive);
}

void GameView::GetRetrive() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->remainRetrive >= kMaxRevives) timer = Common::COUNT_DOWN_TIMER;
  if (gm->remainRetrive > 0) gm->remainRetrive -= 1;
  gm->remainRetrive = std::min(gm->remainRetrive, kMaxRevives);
  ActiveTimer();
  RefreshRetriveText();
  engine::Prefs::SetInt("RemainRetrive", gm->remainRetrive);
}

// --- Advertisement coin ---------------------------------------------------------------------

bool GameView::IsCoinShown() const { return coinX4Random && coinX4Random->activeSelf(); }

void GameView::ShowCoin() {
  ui::SetActive(coinX4Random, true);
  if (!waitToDisable) {
    waitToDisable = true;
    coinCountdown = StartRoutine(CoinCountdown());
  }
}

engine::Routine GameView::CoinCountdown() {
  for (int i = kCoinCountdownSteps; i >= 1; --i) {
    AudioManager::Play(&AudioManager::tickSfx);
    ui::SetText(rwCoinDisableTimerTxt, std::to_string(i));
    // A second as the player feels it, whatever the battle speed.
    co_await engine::WaitForSecondsRealtime(1);
    // The coin waits while its advertisement plays: it must not run out under the player's eyes.
    co_await engine::WaitWhile([] { return AdsControl::IsShowingAd(); });
  }
  coinCountdown = {};
  RemoveCoin();
}

void GameView::RemoveCoin() {
  timerGoldRW = 0;
  waitToDisable = false;
  rwCoinTimerRandom += engine::Random::Range(50.0f, 200.0f);
  ui::SetActive(coinX4Random, false);
}

void GameView::GetX4Gold() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::X4_COIN);
}

void GameView::GetX4GoldCB() {
  AudioManager::Play(&AudioManager::goldRWSfx);
  StopRoutine(coinCountdown);
  coinCountdown = {};
  // A coin already gone (the battle ended meanwhile) does not push the next one further away twice.
  if (IsCoinShown() || waitToDisable) {
    PlayCoinStream(coinX4Random);
    RemoveCoin();
  }
  if (GameManager::instance) GameManager::instance->MoreX4Coin();
}

void GameView::GetBossReward() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::BOSS_REWARD);
}

void GameView::GetBossRewardCB() {
  AudioManager::Play(&AudioManager::goldRWSfx);
  if (GameManager::instance) GameManager::instance->MoreBossReward();
  PlayCoinStream(nullptr);
  bossRewardPaid.Emit();
}

// Coins fly from the reward (or the turret) to the coin counter's corner.
void GameView::PlayCoinStream(engine::GameObject* from) {
  if (!getCoinVfx) return;
  if (coinVfxSource) {
    GameManager* gm = GameManager::instance;
    engine::Vector3 at = gm && gm->turretTransform ? gm->turretTransform->position() : engine::Vector3{};
    if (from && engine::Camera::main)
      if (auto* rt = engine::RectTransform::Of(from)) {
        engine::Rect r = rt->ScreenRect();
        at = engine::Camera::main->ScreenToWorldPoint({r.x + r.w / 2, r.y + r.h / 2});
      }
    coinVfxSource->transform()->SetPosition(at);
  }
  getCoinVfx->SpawnCoinVfx();
}

// --- Buttons --------------------------------------------------------------------------------

void GameView::ShowSetting() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (UIManager* ui = Ui())
    UIManager::ShowOrSayComingSoon(UIManager::View(ui->settingView));
}

void GameView::ShowResearch() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (UIManager* ui = Ui())
    if (BaseView* research = UIManager::View(ui->researchView)) research->ShowView();
}

void GameView::ShowCards() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (UIManager* ui = Ui())
    if (BaseView* cards = UIManager::View(ui->cardsView)) cards->ShowView();
}

void GameView::ShowExtraGold() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  if (UIManager* ui = Ui()) UIManager::ShowOrSayComingSoon(ui->battleBonusGoldPopUpInst);
}

void GameView::ShowWaveStartInfo(const std::string& text) {
  ui::SetText(waveStartInfoTxt, text);
  // Re-entering plays the banner's entrance again, also when the last one is still up.
  ui::SetActive(waveStartInfoObj, false);
  ui::SetActive(waveStartInfoObj, true);
}

void GameView::ShowBossIncomming() {
  ui::SetActive(bossIncommingObj, false);
  ui::SetActive(bossIncommingObj, true);
}
