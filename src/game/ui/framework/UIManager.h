#pragma once
// Holds a reference to every view and free-standing pop-up, so every part of the game reaches a
// view through GameManager::instance->uiManager. Views that are not on the scene stay null.

#include "engine/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class BaseView;
class GameView;
class RetriveView;
class ResultView;
class HomeView;
class ResearchViewController;
class CardsViewController;
class FactoryView;
class StoreView;
class RewardView;
class BottomHomeTab;
class SettingView;
class NotifyView;
class TutView;
class TWUpView;
class WavesRewardsPopUpController;

class UIManager : public engine::Component {
 public:
  GameView* gameView = nullptr;
  RetriveView* retriveView = nullptr;
  ResultView* resultView = nullptr;
  HomeView* homeView = nullptr;
  ResearchViewController* researchView = nullptr;
  CardsViewController* cardsView = nullptr;
  FactoryView* factoryView = nullptr;
  StoreView* storeView = nullptr;
  RewardView* rewardView = nullptr;
  BottomHomeTab* homeTab = nullptr;
  SettingView* settingView = nullptr;
  NotifyView* notiView = nullptr;
  TutView* tutView = nullptr;
  TWUpView* twUpView = nullptr;
  WavesRewardsPopUpController* wavesRewardsPopUp = nullptr;
  // Pop-ups switched on and off as objects: the extra-gold offer and the idle reward's claim.
  engine::GameObject* battleBonusGoldPopUpInst = nullptr;
  engine::GameObject* homeTimerMultiplierPopUpInst = nullptr;

  // At start-up: every view reads its texts (home, research, cards, tab bar, factory, store,
  // reward, battle screen, settings).
  void InitView();
  // After a language change: the same texts again, then the upgrade rows of the Factory and the
  // battle screen, then the settings.
  void UpdateLang();

  // The view behind one of the fields above, as a BaseView (null when the field is empty). Each
  // view class belongs to its own subsystem; resolving by address keeps this holder free of their
  // headers.
  template <typename T>
  static BaseView* View(T* field) {
    return Resolve(static_cast<const void*>(field));
  }

  // Opens a view or pop-up for a button; one this build does not have yet gets the "Coming soon!"
  // toast, so no button is dead.
  static void ShowOrSayComingSoon(BaseView* view);
  static void ShowOrSayComingSoon(engine::GameObject* popUp);

  // The connections the scene builder made for the screens as a whole; they go with the manager.
  std::vector<engine::Connection> links;

 private:
  // The views' texts in one fixed order, the settings last; with the upgrade rows of the Factory
  // and the battle screen before the settings when upgradeRowsToo.
  void SetLangOfViews(bool upgradeRowsToo);
  static BaseView* Resolve(const void* address);
};
