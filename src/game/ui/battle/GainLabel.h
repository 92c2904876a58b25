#pragma once
// The "+N" that pops up under a currency counter when an amount is added to it. The game
// controller writes the amount into the label and activates this object; the label then shows
// under whichever counter of that currency is on screen (the battle's top bar, or the home bar),
// rises a little, fades and switches itself off again.

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Tween;
}  // namespace engine
class BaseView;

class GainLabel : public engine::Component {
 public:
  static constexpr float kShowSeconds = 1.4f;
  static constexpr float kRisePx = 18;

  // Scene-set.
  engine::GameObject* battleChip = nullptr;  // the counter on the battle screen
  engine::GameObject* homeChip = nullptr;    // the counter of the home bar
  BaseView* battleView = nullptr;            // while it is shown, the battle counter is the one seen

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CanvasGroup* group = nullptr;
  engine::GameObject* Anchor() const;
};
