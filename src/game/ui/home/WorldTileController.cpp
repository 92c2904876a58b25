/*
 * Fills one world's tile with its picture, name, best wave, lock state and the next wave prizes to
 * collect. createMe adds the picture once, and later refreshes and language changes go through
 * UpdateTile, which writes the texts and then lets showInfoTile settle the state. That state comes
 * from the best waves of this world and the one before it. The prize cells stay under their holder
 * and are found again as its children, so no separate list is kept.
 */
#include "game/ui/home/WorldTileController.h"

#include <optional>
#include <vector>

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/WorldTileImageController.h"
#include "game/ui/rewards/WavePrizeCellController.h"
#include "game/ui/rewards/WavePrizes.h"

namespace {
// Gives 0 without a game manager or for a world outside the list, so callers need no range check
// and such a world counts as not conquered.
int BestWave(int w) {
  const GameManager* gm = GameManager::instance;
  if (!gm || w < 0 || w >= static_cast<int>(gm->bestWaveList.size())) return 0;
  return gm->bestWaveList[static_cast<size_t>(w)];
}

}  // namespace

std::string WorldTileController::ImageTemplate(int w) {
  return "Prefabs/WorldImages/World_Image_" + std::to_string(w + 1) + "_Prefab";
}

// Adds a new picture on each call, so it is meant to run once per tile; refreshMe is the call for
// later updates.
void WorldTileController::createMe(int w) {
  if (worldImageHolder) {
    // A world without a picture template keeps an empty holder (the pool has logged it).
    if (engine::GameObject* image = scene().pool().Instantiate(ImageTemplate(w), {}, worldImageHolder)) {
      image->SetActive(true);
      worldTile = image->GetComponent<WorldTileImageController>();
    }
  }
  UpdateTile(w);
}

void WorldTileController::refreshMe(int w) {
  if (worldImageHolder) worldImageHolder->SetActive(true);
  UpdateTile(w);
}

void WorldTileController::hideMe() {
  if (worldImageHolder) worldImageHolder->SetActive(false);
}

void WorldTileController::UpdateTile(int w) {
  // Kept for showInfoTile, which takes no world of its own.
  worldNum = w;
  ui::SetText(worldNameTxt, UiKit::Format(engine::Localization::Get("HOME_WORLD"), std::to_string(w + 1)));
  ui::SetText(bestWaveTxt, UiKit::Format(engine::Localization::Get("ACHIEVE_TITLE_COMPLETE_WAVE"), std::to_string(BestWave(w))));
  // Has to follow the two texts above, because a locked world blanks them again.
  showInfoTile();
}

void WorldTileController::showInfoTile() {
  int w = worldNum;
  bool locked = false;
  // Tested before the lock, so a conquered world shows as open whatever the world before it has
  // reached.
  bool conquered = BestWave(w) >= kConquerWave;
  if (infoTxt) infoTxt->color = conquered ? UiKit::kGold : UiKit::kTextDim;
  if (conquered) {
    ui::SetText(infoTxt, engine::Localization::Get("HOME_UNLOCK_INFO_CONQUERED"));
  } else if (w > 0 && BestWave(w - 1) < kConquerWave) {
    // World 0 never gets here, as it has no world before it.
    locked = true;
    ui::SetText(infoTxt, engine::Localization::Get("HOME_UNLOCK_INFO_LOCKED"));
    ui::SetText(worldNameTxt, "");
    ui::SetText(bestWaveTxt, "");
  } else {
    ui::SetText(infoTxt, engine::Localization::Get("HOME_UNLOCK_INFO"));
  }
  if (worldTile) {
    worldTile->isLocked(locked);
    // The world before this one is world w in the player's numbering (from 1).
    if (locked) ui::SetText(worldTile->lockedHintTxt, UiKit::Format(engine::Localization::Get("HOME_LOCKED_HINT"), std::to_string(w)));
  }
  // The wave-prize path belongs to open worlds only.
  if (waveRewardsHolder) waveRewardsHolder->SetActive(!locked);
  // A locked world's holder is hidden, so its cells are left as they are until it opens.
  if (!locked) calculateCurrentRewardsPath(w);
}

// The seven cells are made once and filled again for every page, spread evenly over the holder.
void WorldTileController::calculateCurrentRewardsPath(int w) {
  const GameManager* gm = GameManager::instance;
  if (!waveRewardsHolder || !gm) return;
  std::vector<engine::GameObject*> cells;
  for (engine::Transform* child : waveRewardsHolder->transform()->children()) cells.push_back(child->gameObject());
  // Without an uncollected prize no cells are made, and those already there are hidden below.
  std::optional<int> first = WavePrizes::FirstUncollected(*gm, w);
  if (first && static_cast<int>(cells.size()) < WavePrizes::kPageLength) {
    const auto* holder = engine::RectTransform::Of(waveRewardsHolder);
    const float width = holder ? holder->sizeDelta.x : 0, height = holder ? holder->sizeDelta.y : 0;
    const float step = width / static_cast<float>(WavePrizes::kPageLength);
    // Starts at the number of cells already there, so a row left incomplete earlier is only topped
    // up. With seven cells in a holder 700 wide, each is 100 wide and cell 3 sits at x = 300.
    for (int i = static_cast<int>(cells.size()); i < WavePrizes::kPageLength; ++i) {
      engine::GameObject* cell = scene().pool().Instantiate(waveRewardsPrefab, {}, waveRewardsHolder);
      if (!cell) return;
      UiKit::At(cell, step * static_cast<float>(i), 0, step, height);
      cells.push_back(cell);
    }
  }
  const int start = first ? WavePrizes::PageStart(*first) : 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Children beyond one page are hidden too.
    const bool shown = first.has_value() && i < static_cast<size_t>(WavePrizes::kPageLength);
    if (cells[i]->activeSelf() != shown) cells[i]->SetActive(shown);
    if (!shown) continue;
    // Cells follow the waves in order from the page's start: with start = 8, cell 2 stands for
    // wave 10.
    const int wave = start + static_cast<int>(i);
    cells[i]->name = "WavePrizeCell:" + std::to_string(wave);
    if (auto* cell = cells[i]->GetComponent<WavePrizeCellController>()) {
      cell->createMe(w, wave, this);
      // The last cell has no path on to a next one.
      if (cell->pathLink) cell->pathLink->SetActive(i + 1 < static_cast<size_t>(WavePrizes::kPageLength));
    }
  }
}
