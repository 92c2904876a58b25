#pragma once
// A short text that rises from where something happened (a coin picked up, a hit, a critical) and
// shrinks away, then goes back to the object pool. It is an interface label placed over the
// battlefield: spawned at a world point, it stands at that point's place on the screen. The motion
// ranges are in screen pixels; each pooled text draws its own rise and drift once and keeps them.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/FloatingTextKind.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class FloatingText : public engine::Component {
 public:
  using TYPE = FloatingTextKind;

  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kShrinkSeconds = 0.5f;
  static constexpr size_t kTextRoom = 48;  // characters kept in each pooled text

  // Scene-set.
  std::vector<engine::Color> colorArr;  // gold, coin, crit, attack, dead hit, crystal
  engine::Text* contentText = nullptr;
  float moveYRandomValueStartRange = 50, moveYRandomValueEndRange = 80, moveYRangeDuration = 0.6f;
  float moveXRandomValueStartRange = -24, moveXRandomValueEndRange = 24, moveXRangeDuration = 0.6f;

  // Drawn once, when the text is first active.
  float MoveYRange = 0;
  float MoveXRange = 0;

  void Awake() override;

  void InitText(const std::string& mValue, TYPE currentType);
  // Stands the text at the screen place of a world point.
  void PlaceAtWorld(engine::Vector3 world);
  static TYPE TypeFromGift(int giftType);  // GiftItem::TYPE: coin, gold, crystal, gem

 private:
  void SetShrink(float s);

  std::shared_ptr<engine::Sequence> motion;
  int baseFontSize = 0;
  engine::CanvasGroup* group = nullptr;
};
