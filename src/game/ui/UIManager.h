#pragma once
// Holds a reference to every view and free-standing pop-up, so every part of the game reaches a
// view through GameManager::instance->uiManager. Views that are not on the scene stay null.

#include "engine/scene/Component.h"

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
};
