/*
 * Shows the gain label under the currency counter on screen and runs its short life from
 * activation to switching itself off. Enabling picks a counter, reparents and places the label,
 * then starts one tween that moves, fades and finally deactivates it. Enabling and disabling both
 * kill tweens targeting the label, so an old one cannot switch off a new showing.
 */
#include "game/ui/battle/GainLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/BaseView.h"

void GainLabel::Awake() {
  group = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
}

engine::GameObject* GainLabel::Anchor() const {
  // The battle screen's object stays active at home, so an active chip alone does not prove that
  // the battle counter is seen.
  const bool inBattle = battleView && battleView->IsShown() && battleChip && battleChip->activeInHierarchy();
  if (inBattle) return battleChip;
  if (homeChip && homeChip->activeInHierarchy()) return homeChip;
  return battleChip && battleChip->activeInHierarchy() ? battleChip : homeChip;
}

void GainLabel::OnEnable() {
  engine::GameObject* self = gameObject();
  scene().tweens().KillTarget(self);
  // A child of the counter it belongs to: drawn with it, over every screen the counter is over.
  if (engine::GameObject* anchor = Anchor(); anchor && self->parent() != anchor) {
    self->transform()->SetParent(anchor->transform());
  }
  self->transform()->SetAsLastSibling();
  auto* rt = engine::RectTransform::Of(self);
  if (!rt) return;
  // Just under the chip, across its width.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 40};
  rt->anchoredPosition = {0, 2};
  group->alpha = 1;
  scene()
      .tweens()
      .FromTo(0, 1, kShowSeconds,
              [rt, g = group](float p) {
                // Alpha stays 1 for the first 0.84 of 1.4 seconds; at p = 0.8 it is 1 - 0.2 / 0.4
                // = 0.5.
                rt->anchoredPosition.y = 2 - kRisePx * p;
                // Fully readable for most of its time, then gone.
                g->alpha = p < 0.6f ? 1 : 1 - (p - 0.6f) / 0.4f;
              })
      ->SetUpdate(true)
      ->SetTarget(self)
      ->OnComplete([self] { self->SetActive(false); });
}

void GainLabel::OnDisable() { scene().tweens().KillTarget(gameObject()); }
