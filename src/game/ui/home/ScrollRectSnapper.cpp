/*
 * Turns the position of a grid's content into whole pages and moves the content onto them. Once
 * the grid has a size, TryInitialize works out the step and the page positions; a snap asked for
 * earlier is kept in pendingSnap and carried out then. Snaps go through snapTo, which moves
 * vertical content at once and hands horizontal content to a per-frame routine. Auto-scrolling is
 * a second routine that shares currentSnap and the same animation. Disabling the object ends the
 * routines, so the stored handles are cleared with them.
 */
#include "game/ui/home/ScrollRectSnapper.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Numbers.h"
#include "game/ui/home/ScrollRectSnapperGridScrollerHelper.h"

void ScrollRectSnapper::Awake() {
  possiblePositions.clear();
  if (!gridLayoutGroup) gridLayoutGroup = gameObject()->GetComponent<engine::GridLayoutGroup>();
  if (!rectTransform) rectTransform = gameObject()->GetComponent<engine::RectTransform>();
  if (!gridLayoutGroup) {
    engine::Log::Error("ScrollRectSnapper was attached to on object with no GridLayoutGroup ===> {}", gameObject()->name);
    // Leaves usable false, so OnEnable starts nothing that would need the missing component.
    return;
  }
  if (!rectTransform) {
    engine::Log::Error("ScrollRectSnapper was attached to on object with no RectTransform ===> {}", gameObject()->name);
    return;
  }
  usable = true;
}

// Waiting for the size (and auto-scrolling) are routines, which end when the object is
// deactivated; they pick up again here.
void ScrollRectSnapper::OnEnable() {
  if (!usable) return;
  // Initialisation starts auto-scrolling itself, so only a carousel already initialised restarts
  // it here.
  if (!isInitialized) StartRoutine(InitializeWhenSized());
  else if (autoScroll && !activeAutoScrollRoutine) activeAutoScrollRoutine = StartRoutine(AutoScrollLoop());
}

// A page turn cut short by hiding the carousel lands on its page, so it never shows between pages.
void ScrollRectSnapper::OnDisable() {
  StopAllRoutines();
  if (animationTarget >= 0 && animationTarget < static_cast<int>(possiblePositions.size()))
    rectTransform->anchoredPosition.x = possiblePositions[static_cast<size_t>(animationTarget)];
  animationTarget = -1;
  activeRoutine = {};
  // A handle left set would make OnEnable believe the loop still runs and not start it again.
  activeAutoScrollRoutine = {};
  wasDragging = false;
}

void ScrollRectSnapper::OnDestroy() { StopAllRoutines(); }

float ScrollRectSnapper::ContentSize() const {
  engine::Vector2 size = rectTransform->Size();
  return isVertical ? size.y : size.x;
}

engine::Routine ScrollRectSnapper::InitializeWhenSized() {
  while (!TryInitialize()) co_await engine::NextFrame();
}

bool ScrollRectSnapper::TryInitialize() {
  if (isInitialized) return true;
  if (ContentSize() <= 0) return false;
  engine::Vector2 cell = gridLayoutGroup->cellSize, spacing = gridLayoutGroup->spacing;
  stepSize = isVertical ? cell.y + spacing.y : cell.x + spacing.x;
  // Checked before RebuildPositions divides by the step.
  if (stepSize <= 0) {
    // InitializeWhenSized tries again each frame, so the flag keeps this to one log entry.
    if (!reportedNoStep) engine::Log::Error("ScrollRectSnapper on {}: the grid's cells have no size", gameObject()->name);
    reportedNoStep = true;
    return false;
  }
  RebuildPositions();
  isInitialized = true;
  if (autoScroll) activeAutoScrollRoutine = StartRoutine(AutoScrollLoop());
  if (pendingSnap >= 0) {
    int index = pendingSnap;
    pendingSnap = -1;
    snapTo(index);
  }
  return true;
}

void ScrollRectSnapper::RebuildPositions() {
  // The last cell has no spacing after it, so the ratio falls just short of a whole number: a
  // width of 1880 with a step of 640 gives 2.94 for three pages, at 0, -640 and -1280.
  const int count = Numbers::RoundCount(ContentSize() / stepSize);
  possiblePositions.clear();
  for (int i = 0; i < count; ++i) possiblePositions.push_back(-(stepSize * static_cast<float>(i)));
  if (helper) helper->CreateDots(count);
}

void ScrollRectSnapper::snapToPosition(int index) {
  if (isInitialized) snapTo(index);
  else pendingSnap = index;
}

void ScrollRectSnapper::snap() {
  if (isVertical || possiblePositions.empty()) return;
  // Compares the content with the current page's resting place and moves one page at most, except
  // past either end, where it takes the end page. With a step of 640 and a threshold of 0.2 on
  // page 1 (x = -640), x above -512 goes back to page 0, x below -768 goes on to page 2, and
  // anything between returns to page 1.
  float x = rectTransform->anchoredPosition.x;
  int i = currentSnap;
  float step = stepSize, fi = static_cast<float>(i);
  int index = i;
  if (x > 0) index = 0;
  else if (x < possiblePositions.back()) index = static_cast<int>(possiblePositions.size()) - 1;
  else if (x > step * snapTreshold - step * fi) index = i - 1;
  else if (x < -step * fi - step * snapTreshold) index = i + 1;
  snapTo(index);
}

void ScrollRectSnapper::snapTo(int index) {
  if (possiblePositions.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(possiblePositions.size()) - 1);
  if (isVertical) {
    rectTransform->anchoredPosition.y = possiblePositions[static_cast<size_t>(index)];
    if (helper) helper->SetActiveDot(index);
    if (indexChangedAction) indexChangedAction(index);
  } else {
    StartSnapAnimation(index, snapAnimationTime);
  }
  // Set after the callback may already have run, so a callback must use its argument and not
  // currentSnap.
  currentSnap = index;
}

void ScrollRectSnapper::StartSnapAnimation(int index, float seconds) {
  // Two animations at once would both write the position.
  stopAnimation();
  if (!isActiveAndEnabled()) {
    // Nothing runs on a hidden carousel: it simply is on the page when shown.
    if (index >= 0 && index < static_cast<int>(possiblePositions.size())) {
      if (helper) helper->SetActiveDot(index);
      if (indexChangedAction) indexChangedAction(index);
      rectTransform->anchoredPosition.x = possiblePositions[static_cast<size_t>(index)];
    }
    return;
  }
  activeRoutine = StartRoutine(SnapAnimation(index, seconds));
}

engine::Routine ScrollRectSnapper::SnapAnimation(int index, float seconds) {
  if (index < 0 || index >= static_cast<int>(possiblePositions.size())) co_return;
  // Dots and callback switch as the move begins, so they run alongside it rather than after it.
  if (helper) helper->SetActiveDot(index);
  if (indexChangedAction) indexChangedAction(index);
  // Tells OnDisable where to put the content if the move is cut short.
  animationTarget = index;
  // Starts from wherever the content is now, so a snap after a drag or a stopped animation does
  // not jump.
  engine::Vector2 from = rectTransform->anchoredPosition;
  engine::Vector2 to{possiblePositions[static_cast<size_t>(index)], from.y};
  float elapsed = 0;
  while (elapsed < seconds) {
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
    float t = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    rectTransform->anchoredPosition = engine::Vector2::Lerp(from, to, t);
  }
  // Lands exactly on the page, also when seconds is 0 and the loop never runs.
  rectTransform->anchoredPosition = to;
  animationTarget = -1;
  activeRoutine = {};
}

void ScrollRectSnapper::stopAnimation() {
  if (activeRoutine) StopRoutine(activeRoutine);
  activeRoutine = {};
  animationTarget = -1;
}

void ScrollRectSnapper::onBeginDrag() { wasDragging = true; }

void ScrollRectSnapper::onEndDrag() {
  // Stays set until the end of the frame, so a click reported in the same frame as the release is
  // not taken for a tap. Settling on a page is not done here but by snap.
  wasDragging = true;
  if (isActiveAndEnabled()) StartRoutine(ClearDraggingAtEndOfFrame());
  else wasDragging = false;
}

engine::Routine ScrollRectSnapper::ClearDraggingAtEndOfFrame() {
  co_await engine::EndOfFrame();
  wasDragging = false;
}

void ScrollRectSnapper::clicked() {
  if (!wasDragging && clickedAction) clickedAction(currentSnap);
}

void ScrollRectSnapper::autoScrollOnPointerDown() {
  if (activeAutoScrollRoutine) StopRoutine(activeAutoScrollRoutine);
  activeAutoScrollRoutine = {};
}

void ScrollRectSnapper::autoScrollOnPointerUp() {
  // The handle test keeps a second loop from starting beside a running one.
  if (autoScroll && isInitialized && !activeAutoScrollRoutine && isActiveAndEnabled())
    activeAutoScrollRoutine = StartRoutine(AutoScrollLoop());
}

// Back and forth: past the last page it turns back, before the first it turns forward again.
engine::Routine ScrollRectSnapper::AutoScrollLoop() {
  while (true) {
    co_await engine::WaitForSeconds(engine::Random::Range(autoScrollIntervalMin, autoScrollIntervalMax));
    int count = static_cast<int>(possiblePositions.size());
    // With fewer than two pages there is nowhere to turn; the wait above still runs on each pass.
    if (count < 2) continue;
    int next = currentSnap + autoScrollDirection;
    // With four pages the order is 0, 1, 2, 3, 2, 1, 0, 1: from page 3 next would be 4 and becomes
    // 2, from page 0 it would be -1 and becomes 1.
    if (next >= count) {
      next = count - 2;
      autoScrollDirection = -1;
    } else if (next < 0) {
      next = 1;
      autoScrollDirection = 1;
    }
    currentSnap = next;
    StartSnapAnimation(next, autoScrollSpeed);
  }
}
