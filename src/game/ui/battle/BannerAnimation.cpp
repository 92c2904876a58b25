/*
 * Plays the banner's whole run as one sequence, rebuilt at each enable: slide and fade in
 * together, hold, fade out, switch off. With the default times that takes 0.25 + 1.6 + 0.4 = 2.25
 * seconds.
 */
#include "game/ui/battle/BannerAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void BannerAnimation::OnEnable() {
  if (!group) {
    group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  rect = engine::RectTransform::Of(gameObject());
  // Read once, before the first slide moves the rect, so each later run returns to the same place.
  if (rect && !placed) {
    restY = rect->anchoredPosition.y;
    placed = true;
  }
  if (motion) motion->Kill();
  engine::CanvasGroup* g = group;
  engine::RectTransform* r = rect;
  g->alpha = 0;
  // With restY 100 and slideFrom 40 the banner starts at 140 and eases back to 100.
  if (r) r->anchoredPosition.y = restY + slideFrom;

  engine::TweenManager& tweens = scene().tweens();
  motion = tweens.CreateSequence();
  motion->SetUpdate(true)->SetTarget(gameObject());
  motion->Append(tweens.To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, inSeconds)->shared_from_this());
  if (r)
    motion->Join(tweens.To([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, restY,
                           inSeconds)
                     ->SetEase(engine::Ease::OutBack)
                     ->shared_from_this());
  motion->AppendInterval(holdSeconds);
  motion->Append(tweens.To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0, outSeconds)->shared_from_this());
  engine::GameObject* self = gameObject();
  motion->AppendCallback([self] { self->SetActive(false); });
}

void BannerAnimation::OnDisable() {
  // Killed first, so a banner disabled in mid-slide has no tween still writing when the resting
  // height is put back.
  if (motion) motion->Kill();
  motion.reset();
  if (rect && placed) rect->anchoredPosition.y = restY;
}
