#include "game/battle/SortingLayerBaseOnYAxis.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Numbers.h"

void SortingLayerBaseOnYAxis::Awake() { CollectSprites(); }

void SortingLayerBaseOnYAxis::CollectSprites() {
  if (collected) return;
  collected = true;
  elementCount = 0;
  farElements.clear();
  static std::vector<engine::SpriteRenderer*> sprites;  // kept, so a new enemy's first spawn allocates nothing for it
  sprites.clear();
  gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(sprites, true);
  for (auto* s : sprites) AddElement(s);
}

void SortingLayerBaseOnYAxis::AddElement(engine::SpriteRenderer* sprite) {
  const Element element{sprite, sprite->sortingOrder};
  if (elementCount < kNearElements)
    nearElements[elementCount] = element;
  else
    farElements.push_back(element);
  ++elementCount;
}

int SortingLayerBaseOnYAxis::OrderFor(int defaultOrder, float y) const {
  // Truncation towards zero, like the integer part of the product; held to the orders a sprite can
  // take, as a far-off or non-finite position must not overflow the cast.
  constexpr int kMostShift = 1 << 20;
  const float shift = y * static_cast<float>(offset);
  return defaultOrder - (std::isnan(shift) ? 0 : Numbers::WholeIn(shift, -kMostShift, kMostShift));
}

void SortingLayerBaseOnYAxis::SetOrders(float y) {
  for (size_t i = 0; i < elementCount && i < kNearElements; ++i)
    nearElements[i].sprite->sortingOrder = OrderFor(nearElements[i].defaultOrder, y);
  for (const Element& e : farElements) e.sprite->sortingOrder = OrderFor(e.defaultOrder, y);
}

void SortingLayerBaseOnYAxis::OnEnable() {
  CollectSprites();
  following = false;
  if (type == TypeSorting::Update) {
    lastPosYAxist = transform()->position().y;
    SetOrders(lastPosYAxist);
    following = true;
  } else if (type == TypeSorting::OneTime) {
    SetOrders(transform()->position().y);
  }
}

void SortingLayerBaseOnYAxis::OnDisable() { following = false; }

// The per-frame check lives in Update rather than in a routine: the same check every frame, without a
// routine per object in crowds of enemies.
void SortingLayerBaseOnYAxis::Update() {
  if (!following) return;
  const float y = transform()->position().y;
  if (std::fabs(y - lastPosYAxist) > kMoveThreshold) SetOrders(y);
  lastPosYAxist = y;
}

void SortingLayerBaseOnYAxis::Initial(float y, TypeSorting t) {
  type = t;
  following = false;
  CollectSprites();
  SetOrders(y);
  if (t == TypeSorting::Update) {
    lastPosYAxist = transform()->position().y;
    SetOrders(lastPosYAxist);
    following = isActiveAndEnabled();
  }
}

void SortingLayerBaseOnYAxis::Track(engine::SpriteRenderer* sprite) {
  if (!sprite) return;
  if (!collected) {
    CollectSprites();  // finds it among the children
    return;
  }
  AddElement(sprite);
  if (type == TypeSorting::Initial) return;
  const float y = type == TypeSorting::Update ? lastPosYAxist : transform()->position().y;
  sprite->sortingOrder = OrderFor(sprite->sortingOrder, y);
}
