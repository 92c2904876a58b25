#include "game/tutorial/TutorialOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialStepController.h"

namespace {

using engine::Rect;
using engine::RectTransform;

// The first enabled control at or under object, depth first over active children: the same
// control a tap on the path reaches.
engine::GameObject* FirstControlIn(engine::GameObject* object) {
  for (auto& c : object->allComponents())
    if (dynamic_cast<engine::PointerHandler*>(c.get()) && c->enabled()) return object;
  for (engine::Transform* child : object->transform()->children()) {
    engine::GameObject* g = child->gameObject();
    if (!g->activeSelf()) continue;
    if (engine::GameObject* found = FirstControlIn(g)) return found;
  }
  return nullptr;
}

// Top-left anchored placement in screen px (y down).
void Place(RectTransform* rt, float x, float y, float w, float h) {
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {x, y};
  rt->sizeDelta = {std::max(0.0f, w), std::max(0.0f, h)};
}

bool AcceptsTaps(engine::GameObject* control) {
  for (auto& c : control->allComponents())
    if (auto* handler = dynamic_cast<engine::PointerHandler*>(c.get()); handler && c->enabled())
      return handler->AcceptsPointer();
  return false;
}

bool OnScreen(const engine::GameObject* target) {
  if (!target || !target->activeInHierarchy()) return false;
  if (engine::CanvasGroup::EffectiveAlpha(target) < 0.05f) return false;
  const RectTransform* rt = RectTransform::Of(target);
  if (!rt) return false;
  const Rect r = rt->ScreenRect();
  return r.w > 1 && r.h > 1 && r.x < RectTransform::kScreen.w && r.y < RectTransform::kScreen.h && r.x + r.w > 0 &&
         r.y + r.h > 0;
}

}  // namespace

void TutorialOverlay::OnEnable() {
  time = 0;
  targetId = 0;
  unseenFor = 0;
  missingLogged = false;
  // Texts are looked up as the step shows, so they follow the language in force.
  if (hintText) hintText->text = engine::Localization::Get(hintKey);
  if (ownButtonText) ownButtonText->text = engine::Localization::Get(ownButtonKey);
  Update();
}

engine::GameObject* TutorialOverlay::Target() {
  if (targetFromStep) {
    engine::GameObject* holder = step ? step->HighlightTarget() : nullptr;
    engine::GameObject* control = holder ? FirstControlIn(holder) : nullptr;
    return control && OnScreen(control) ? control : nullptr;
  }
  if (highlightPath.empty()) return nullptr;
  if (engine::GameObject* known = targetId ? scene().FindById(targetId) : nullptr;
      known && OnScreen(known) && (!IsGuide() || AcceptsTaps(known)))
    return known;
  // Rows are made and views opened while the step waits: look the control up again.
  targetId = 0;
  engine::GameObject* holder = scene().FindPath(highlightPath);
  engine::GameObject* control = holder ? FirstControlIn(holder) : nullptr;
  if (!control || !OnScreen(control)) return nullptr;
  // A guide leaves the tap to the control, so it waits until the control takes one.
  if (IsGuide() && !AcceptsTaps(control)) return nullptr;
  targetId = control->id();
  return control;
}

bool TutorialOverlay::IsShowing() const { return visuals && visuals->activeSelf() && gameObject()->activeInHierarchy(); }

bool TutorialOverlay::GuideDue() const {
  const TutorialController* tutorial = TutorialController::instance;
  if (!tutorial || TutorialController::tutorialStepReached != guideFor) return false;
  if (tutorial->tutorialBlockTouchObj && tutorial->tutorialBlockTouchObj->activeSelf()) return false;
  if (guideWhile && !guideWhile()) return false;
  return tutorial->ShownStep() < 0;
}

void TutorialOverlay::Update() {
  time += engine::Time::unscaledDeltaTime;
  // A guide looks for its control only when it is due: the look-up walks the scene.
  const bool due = !IsGuide() || GuideDue();
  engine::GameObject* target = due ? Target() : nullptr;
  const bool show = OwnButton() || target;
  if (!IsGuide()) NoteMissingControl(target != nullptr || OwnButton());
  if (visuals && visuals->activeSelf() != show) visuals->SetActive(show);
  if (show) Layout(target);
}

// A started step whose control stays off screen (its screen closed, or the screen has nothing to
// tap) draws and blocks nothing, so the player plays on; the debug log says so once.
void TutorialOverlay::NoteMissingControl(bool found) {
  if (found) {
    unseenFor = 0;
    return;
  }
  unseenFor += engine::Time::unscaledDeltaTime;
  if (missingLogged || unseenFor < kMissingControlSeconds) return;
  missingLogged = true;
  engine::Log::Warning("Tutorial: {} waits for its control ({}), which is not on screen; the game goes on meanwhile",
                       gameObject()->name, targetFromStep ? "found by the step" : highlightPath);
}

void TutorialOverlay::Layout(const engine::GameObject* target) {
  const Rect screen = RectTransform::kScreen;
  // Without a control the whole screen dims and the dialog's own button takes the tap.
  Rect hole{screen.w / 2, screen.h / 2, 0, 0};
  if (target) {
    const Rect r = RectTransform::Of(target)->ScreenRect();
    hole = {r.x - kMargin, r.y - kMargin, r.w + 2 * kMargin, r.h + 2 * kMargin};
  }
  Place(dim[0], 0, 0, screen.w, hole.y);
  Place(dim[1], 0, hole.y + hole.h, screen.w, screen.h - hole.y - hole.h);
  Place(dim[2], 0, hole.y, hole.x, hole.h);
  Place(dim[3], hole.x + hole.w, hole.y, screen.w - hole.x - hole.w, hole.h);

  const float pulse = 0.5f + 0.5f * std::sin(time * 2 * std::numbers::pi_v<float> * 1.2f);
  if (highlight) {
    highlight->gameObject()->SetActive(target != nullptr);
    Place(highlight, hole.x, hole.y, hole.w, hole.h);
  }
  if (ring) ring->outlineColor.a = 0.55f + 0.45f * pulse;

  // The hand points at the highlight's centre from below (from above near the bottom edge).
  const float cx = hole.x + hole.w / 2, cy = hole.y + hole.h / 2;
  const float handH = hand ? hand->sizeDelta.y : 0;
  const bool handFromAbove = cy + handH > screen.h - 40;

  // The dialog sits on the far side of the highlight from the nearer screen edge, clear of the
  // hand when the hand is on the same side.
  if (dialog) {
    const engine::Vector2 size = dialog->sizeDelta;
    float y;
    if (dialogTop >= 0) y = dialogTop;
    else if (!target) y = (screen.h - size.y) / 2;
    else if (cy > screen.h / 2) y = std::min(hole.y - kDialogGap, handFromAbove ? cy - handH - kHandBob - 12 : screen.h) - size.y;
    else y = std::max(hole.y + hole.h + kDialogGap, handFromAbove ? 0 : cy + handH + kHandBob + 12);
    y = std::clamp(y, 24.0f, screen.h - size.y - 24);
    Place(dialog, (screen.w - size.x) / 2, y, size.x, size.y);
  }

  // The hand bobs on its pointing line.
  if (hand) {
    hand->gameObject()->SetActive(target != nullptr);
    if (target) {
      const engine::Vector2 size = hand->sizeDelta;
      const float bob = kHandBob * pulse;
      const bool fromAbove = handFromAbove;
      Place(hand, cx - size.x / 2, fromAbove ? cy - size.y - bob : cy + bob, size.x, size.y);
      if (handImage) handImage->sprite = fromAbove ? kHandDownSprite : kHandSprite;
    }
  }
}
