#pragma once
// The battle screen: the four currency counters (they count up to new amounts), the wave number and
// its progress, the turret's health and shield bars, the battle speed, the revives left with the
// countdown that gives one back every 15 minutes of game time, the button of the enemy this wave
// introduces, and now and then an advertisement coin that pays gems. It hosts the upgrade board.
//
// The view's object stays active at home too (hidden by its fade): the revive countdown runs
// whenever the game runs. The home currency bar (mainMenuResourcesHolder) lives outside the view,
// so it can show while the battle screen is hidden.

#include <string>

#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Common.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class EnemyInfoPopUpController;
class GetCoinVfx;
class MainBoard;
class RewardBossPopUpController;

class GameView : public BaseView {
 public:
  // The boss reward was paid: its offer goes.
  engine::Signal<> bossRewardPaid;

  static constexpr int kMaxRevives = 5;
  static constexpr int kCoinCountdownSteps = 10;  // seconds the advertisement coin stays
  static constexpr float kCounterSeconds = 1;

  // Scene-set.
  MainBoard* mainBoard = nullptr;
  engine::GameObject* upgradeTabsHolder = nullptr;
  engine::GameObject* upgradeContentHolder = nullptr;
  engine::Slider* turretHPSlider = nullptr;
  engine::Text* turretHpText = nullptr;
  engine::Slider* turretShieldHPSlider = nullptr;  // hidden with its parent while there is no shield
  engine::Text* turretShieldHpText = nullptr;
  engine::Text* gameSpeedText = nullptr;
  engine::Text* gameSpeedValueText = nullptr;
  engine::Text* foodTxt = nullptr;
  engine::Text* goldTxt = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* crystalTxt = nullptr;
  engine::Text* homeMenu_goldTxt = nullptr;
  engine::Text* homeMenu_gemTxt = nullptr;
  engine::Text* homeMenu_crystalTxt = nullptr;
  engine::Slider* waveProgress = nullptr;
  engine::Text* waveTxt = nullptr;
  engine::Text* waveValueTxt = nullptr;
  engine::Text* remainRetriveTxt = nullptr;
  engine::Text* retriveTimerTxt = nullptr;  // its parent shows while the countdown runs
  engine::Text* rwCoinDisableTimerTxt = nullptr;
  engine::GameObject* coinX4Random = nullptr;
  engine::GameObject* settingBtn = nullptr;
  engine::GameObject* gameSpeedBtn = nullptr;
  engine::GameObject* extraGoldBtn = nullptr;
  engine::GameObject* researchButtonIngame = nullptr;
  engine::GameObject* cardsButtonIngame = nullptr;
  RewardBossPopUpController* rewardBossPopUpControllerInst = nullptr;
  engine::GameObject* waveStartInfoObj = nullptr;
  engine::Text* waveStartInfoTxt = nullptr;
  engine::GameObject* bossIncommingObj = nullptr;
  engine::GameObject* enemyInfoButtonObj = nullptr;
  engine::Image* enemyInfoButtonImage = nullptr;
  EnemyInfoPopUpController* enemyInfoPopUpControllerInst = nullptr;
  engine::GameObject* mainMenuResourcesHolder = nullptr;
  // The coin stream of paid rewards, and the world point it starts from (moved to the reward).
  GetCoinVfx* getCoinVfx = nullptr;
  engine::GameObject* coinVfxSource = nullptr;

  // Set by code.
  float timer = Common::COUNT_DOWN_TIMER;  // seconds until a revive comes back
  bool activeTimer = false;
  float timerGoldRW = 0;        // battle seconds since the advertisement coin was last shown or reset
  float rwCoinTimerRandom = 0;  // battle seconds after which it shows
  bool waitToDisable = false;   // the coin's countdown runs
  int currentNewEnemyID = -1;

  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void SetLangUpgradeText() override;
  void ShowView() override;
  void HideView() override;

  void RefreshCurrencyText();
  void RefreshSpeedText();
  void RefreshWaveText(int wave);
  void RefreshWaveProgress(float p);
  void UpdateTurretHPSlider(float current, float max);
  void UpdateTurretShieldHPSlider(float current, float max);
  void ShowNewEnemyInfo(int enemyID);
  void ShowNewEnemyInfoPopUp();

  // Revives: the revive screen uses one; the countdown gives one back.
  void GetRetrive();
  void MoreRetrive();
  void ActiveTimer();
  void DisableTimer();
  void RefreshRetriveText();

  // The advertisement coin: the button asks for an advertisement, its reward pays.
  void GetX4Gold();
  void GetX4GoldCB();
  bool IsCoinShown() const;
  void GetBossReward();
  void GetBossRewardCB();

  void ChangeGameSpeed();
  void ShowSetting();
  void ShowResearch();
  void ShowCards();
  void ShowExtraGold();
  // The wave banner and the boss warning play their own entrance and leave by themselves.
  void ShowWaveStartInfo(const std::string& text);
  void ShowBossIncomming();

  // "12/100": both rounded half to even.
  static std::string HealthText(float current, float max);

 private:
  // One animated counter, written to its text and, for gold, gems and crystals, to the home bar's.
  // The text is formatted again only when the whole number shown changes.
  struct Counter {
    engine::Text* text = nullptr;
    engine::Text* mirror = nullptr;
    engine::TweenPtr tween;
    float from = 0, to = 0;
    bool formatted = false;
    double shownWhole = 0;  // the value as shown, rounded half away from zero like "n0"
    std::string shownText;
  };
  void AnimateCounter(Counter& counter, engine::Text* text, engine::Text* mirror, float target);
  static void ShowCounter(Counter& counter, float value);
  // The revive countdown's text, formatted again only when its whole second changes.
  void ShowCountdown();
  engine::Routine CoinCountdown();
  void ShowCoin();
  void RemoveCoin();
  void PlayCoinStream(engine::GameObject* from);

  Counter food, gold, gems, crystals;
  engine::RoutineHandle coinCountdown;
  bool refreshAfterInit = false;
  long long shownHp = -1, shownHpMax = -1, shownShield = -1, shownShieldMax = -1;
  double shownCountdownSecond = -1;
  std::string countdownText;
};
