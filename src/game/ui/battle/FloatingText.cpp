#include "game/ui/battle/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FloatingText::Awake() {
  MoveYRange = engine::Random::Range(moveYRandomValueStartRange, moveYRandomValueEndRange);
  MoveXRange = engine::Random::Range(moveXRandomValueStartRange, moveXRandomValueEndRange);
  group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  if (contentText) {
    baseFontSize = contentText->fontSize;
    // Room for the longest text a battle shows ("Enemies Killed Bonus: +..."), so a pooled text
    // that is handed a longer one than last time does not allocate.
    contentText->text.reserve(kTextRoom);
  }
}

FloatingText::TYPE FloatingText::TypeFromGift(int giftType) {
  switch (giftType) {
    case 1: return TYPE::GOLD;
    case 2: return TYPE::CRYSTAL;
    case 3: return TYPE::GEM;
    default: return TYPE::COIN;
  }
}

void FloatingText::PlaceAtWorld(engine::Vector3 world) {
  // Without a camera (tests) the default camera's mapping: 9.6 units to half the screen's height.
  engine::Vector2 p = engine::Camera::main ? engine::Camera::main->WorldToScreenPoint(world)
                                           : engine::Vector2{360 + world.x * 640 / 9.6f, 640 - world.y * 640 / 9.6f};
  if (auto* rt = engine::RectTransform::Of(gameObject())) rt->anchoredPosition = p;
}

void FloatingText::SetShrink(float s) {
  transform()->localScale = {s, s, 1};
  if (contentText && baseFontSize > 0) contentText->fontSize = std::max(1, static_cast<int>(std::lround(baseFontSize * s)));
  // Fading with the shrink keeps the smallest sizes from showing as specks.
  if (group) group->alpha = std::clamp(s * 1.5f, 0.0f, 1.0f);
}

void FloatingText::InitText(const std::string& mValue, TYPE currentType) {
  if (motion) motion->Kill();
  if (contentText) {
    // The colour table: GOLD and COIN share slots 0 and 1 the other way round, GEM keeps its colour.
    static constexpr int kColourSlot[] = {1, 0, 2, 3, 4, 5, -1};
    const int colourSlot = kColourSlot[static_cast<int>(currentType)];
    if (colourSlot >= 0 && colourSlot < static_cast<int>(colorArr.size()))
      contentText->color = colorArr[static_cast<size_t>(colourSlot)];
    contentText->text = mValue;
  }
  SetShrink(1);

  auto* rt = engine::RectTransform::Of(gameObject());
  if (!rt) return;
  engine::TweenManager& tweens = scene().tweens();
  const float toY = rt->anchoredPosition.y - MoveYRange;  // up is towards the top of the screen
  const float toX = rt->anchoredPosition.x + MoveXRange;
  motion = tweens.CreateSequence();
  motion->SetTarget(gameObject());
  motion->Append(tweens.To([rt] { return rt->anchoredPosition.y; }, [rt](float y) { rt->anchoredPosition.y = y; }, toY,
                           moveYRangeDuration)
                     ->SetEase(engine::Ease::OutBounce)
                     ->shared_from_this());
  motion->Join(tweens.To([rt] { return rt->anchoredPosition.x; }, [rt](float x) { rt->anchoredPosition.x = x; }, toX,
                         moveXRangeDuration)
                   ->SetEase(engine::Ease::InBounce)
                   ->shared_from_this());
  motion->AppendInterval(kHoldSeconds);
  motion->Append(tweens.FromTo(1, 0, kShrinkSeconds, [this](float s) { SetShrink(s); })
                     ->SetEase(engine::Ease::Linear)
                     ->shared_from_this());
  motion->AppendCallback([this] {
    motion.reset();
    scene().pool().Despawn(gameObject());
  });
}
