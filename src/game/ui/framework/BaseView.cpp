/*
 * Keeps a list of all live views and fades each through its canvas group. ShowView and HideView
 * both go through Fade, which replaces any running tween, so the latest request wins. isShow
 * changes only when a fade completes, whereas IsShown already follows the direction of a running
 * one.
 */
#include "game/ui/framework/BaseView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace {
// A local static is created on first use, so it exists before the first view registers, even one
// constructed during static initialisation.
std::vector<BaseView*>& Registry() {
  static std::vector<BaseView*> views;
  return views;
}
}  // namespace

BaseView::BaseView() { Registry().push_back(this); }

BaseView::~BaseView() {
  // The tween's callbacks hold this view and its canvas group, so it must not outlive them.
  StopFade();
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<BaseView*>& BaseView::All() { return Registry(); }

void BaseView::Awake() { EnsureCanvasGroup(); }

void BaseView::EnsureCanvasGroup() {
  if (canvasGroup) return;
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
}

void BaseView::ShowView() {
  EnsureCanvasGroup();
  // A show always starts from fully transparent, even when it interrupts a hide.
  canvasGroup->alpha = 0;
  Fade(1, true);
}

// Fades from wherever the alpha is now (a hide during a show starts from the half-shown alpha).
void BaseView::HideView() {
  EnsureCanvasGroup();
  Fade(0, false);
}

void BaseView::Fade(float to, bool show) {
  StopFade();
  fadingIn = show;
  // Locked while fading, but still catching taps, so nothing behind a half-visible view is hit.
  canvasGroup->interactable = false;
  canvasGroup->blocksRaycasts = true;
  engine::CanvasGroup* group = canvasGroup;
  fade = scene().tweens().To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to, kFadeTime);
  fade->SetEase(engine::Ease::Linear)->SetTarget(gameObject())->OnComplete([this, group, to, show] {
    group->alpha = to;
    group->interactable = show;
    group->blocksRaycasts = show;
    isShow = show;
    fade.reset();
  });
}

void BaseView::StopFade() {
  if (fade) fade->Kill();
  fade.reset();
}

bool BaseView::IsFading() const { return fade && fade->IsActive(); }

bool BaseView::IsShown() const {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return false;
  if (IsFading()) return fadingIn;
  return !canvasGroup || canvasGroup->alpha > 0;
}
