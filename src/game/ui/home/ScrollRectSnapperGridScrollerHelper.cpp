/*
 * Builds a row of page dots and restyles them as the page changes. The carousel calls CreateDots
 * when it has counted its pages and SetActiveDot on each snap; both work on the same image list,
 * where the index is the page.
 */
#include "game/ui/home/ScrollRectSnapperGridScrollerHelper.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ScrollRectSnapperGridScrollerHelper::CreateDots(int count) {
  // Old dots leave the row now; their objects go at the end of the frame.
  for (engine::Image* dot : imagesOfPrefabs) {
    if (!dot) continue;
    dot->gameObject()->SetActive(false);
    scene().Destroy(dot->gameObject());
  }
  imagesOfPrefabs.clear();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* dot = scene().pool().Instantiate(scrollPrefab, {}, gameObject());
    if (!dot) return;
    dot->name = "PageDot:" + std::to_string(i + 1);
    dot->SetActive(true);
    // Stored even when the template has no Image, so later dots keep their page index;
    // SetActiveDot skips the null.
    imagesOfPrefabs.push_back(dot->GetComponent<engine::Image>());
  }
  // One row, as wide as the dots, so it stays centred on its anchor.
  if (auto* grid = gameObject()->GetComponent<engine::GridLayoutGroup>()) {
    // The row keeps at least one column when there are no dots. Four dots 20 wide with a spacing
    // of 10 make it 4 * 20 + 3 * 10 = 110 wide.
    grid->constraintCount = count > 0 ? count : 1;
    if (auto* rt = engine::RectTransform::Of(gameObject()))
      rt->sizeDelta.x = static_cast<float>(count) * grid->cellSize.x + static_cast<float>(count > 0 ? count - 1 : 0) * grid->spacing.x;
    grid->Arrange();
  }
  SetActiveDot(0);
}

void ScrollRectSnapperGridScrollerHelper::SetActiveDot(int index) {
  for (size_t i = 0; i < imagesOfPrefabs.size(); ++i) {
    engine::Image* dot = imagesOfPrefabs[i];
    if (!dot) continue;
    bool on = static_cast<int>(i) == index;
    dot->sprite = on ? activeSprite : inactiveSprite;
    dot->color = on ? activeColor : inactiveColor;
  }
}
