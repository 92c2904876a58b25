#pragma once
// The real scene (home side included) for the home screens. Tests choose the saved best waves, the
// tutorial step and the unlock flags, then drive the screens by name, by pointer and by frames.

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ObjectPool.h"
#include "game/core/StoredValues.h"
#include "game/scene/HomeScene.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/framework/NotifyView.h"
#include "game/ui/home/ScrollRectSnapper.h"
#include "game/ui/home/WorldTileController.h"

class HomeFixture : public GameSceneFixture {
 protected:
  struct Save {
    std::vector<int> bestWaves;
    int tutorialStep = 31;  // past the tutorial: the normal home screen
    bool researchUnlocked = false;
    bool cardsUnlocked = false;
    int world = 0;
  };

  // Builds and begins the scene over the save, then runs the start-up frames.
  void Start(const Save& save) {
    StoredValues::SetIntArray("BestWaveList", save.bestWaves);
    engine::Prefs::SetInt("tutorialStepReached", save.tutorialStep);
    engine::Prefs::SetInt("World", save.world);
    StoredValues::SetBool("isResearchUnlocked", save.researchUnlocked);
    StoredValues::SetBool("isCardsUnlocked", save.cardsUnlocked);
    BuildScene();
    scene->Begin();
    Frames(30);
  }

  // A finger on the screen: down, moved in steps, up, one frame each.
  void Swipe(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
    engine::Input::InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::InjectPointerMove(engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    engine::Input::InjectPointerUp(to);
    Frames(1);
  }
  void TouchAt(engine::Vector2 at) { Swipe(at, at, 1); }
  engine::Vector2 CentreOf(const std::string& path) const {
    engine::Rect r = engine::RectTransform::Of(Find(path))->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  HomeView* home() const { return ui->homeView; }
  BottomHomeTab* tabs() const { return ui->homeTab; }
  NotifyView* toast() const { return ui->notiView; }
  WorldTileController* tile(int w) const { return home()->worldTilesControllerList.at(static_cast<size_t>(w)); }
};
