#pragma once
// The home screen: the carousel of worlds, the battle button for the world on screen and the home
// buttons the tutorial unlocks. The player's gold, gems and crystals over it are the home currency
// bar's (the battle screen's mainMenuResourcesHolder). Showing home refreshes every world tile (a
// battle may have opened the next world) and fires the tutorial steps that wait for home. Home shows
// and hides at once, without a fade.

#include <string>
#include <vector>

#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class AchievementsPopUpController;
class IdleRewardBar;
class ScrollRectSnapper;
class WorldTileController;

class HomeView : public BaseView {
 public:
  engine::Text* battleTxt = nullptr;
  engine::Text* battleLockedTxt = nullptr;
  // Exactly one of the two is active: the playable one for an open world, else the locked one.
  engine::GameObject* battleButton = nullptr;
  engine::GameObject* battleLockedButton = nullptr;
  engine::GameObject* worldTilesGrid = nullptr;  // carries the carousel
  std::string worldTilePrefab = "Prefabs/WorldTile_Prefab";
  ScrollRectSnapper* scrollRectSnapperInst = nullptr;  // its current page is the selected world
  engine::GameObject* achievementsButton = nullptr;    // shown from tutorial step 13 on
  engine::GameObject* extraGoldBtn = nullptr;          // shown from tutorial step 17 on
  engine::GameObject* questsPopUp = nullptr;
  AchievementsPopUpController* AchievementsPopUpControllerInst = nullptr;
  std::vector<WorldTileController*> worldTilesControllerList;  // index = world
  IdleRewardBar* idleRewardBar = nullptr;  // the idle reward's bar and its figures

  void Update() override;
  // Builds one tile per world and opens the carousel on the last played world.
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;

  // Starts a battle in the world on screen (the battle button, and tutorial steps).
  void GoBattle();
  // The idle bar's claim button: opens its claim pop-up.
  void ClaimRW();
  // Pays the idle reward (twice after a watched advertisement) and starts the bar again.
  void ClaimHomeTimerReward(bool isDoubled);
  // Stores the idle bar's start.
  void SaveTimer();
  void ShowTWUpView();
  // The achievements button: opens the quests pop-up.
  void OpenQuests();
  // The extra-gold button: opens the extra-gold offer.
  void OpenExtraGold();
  // The locked battle button: says what opens the world on screen.
  void ShowLockedWorldInfo();

  int SelectedWorld() const;

 private:
  void UpdateBattleButton();
  void FireTutorialHooks();
  // The selected world's tile in full, the ones beside it dimmed.
  void FocusTile(int index, float seconds);
};
