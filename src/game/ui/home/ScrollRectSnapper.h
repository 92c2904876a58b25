#pragma once
// A snapping carousel over a grid layout: the grid is the content of a scroll view and this
// component, on the grid's object, settles it on whole cells (pages). A drag past snapTreshold of
// a page moves one page on; a shorter one springs back. Page dots (the helper) follow the page.
// Optionally it scrolls by itself, back and forth, until a finger touches it.
//
// The pages are counted from the grid's size along its axis; while that size is still 0 (the
// content is built later) the carousel waits, and a page asked for meanwhile is snapped to once the
// size is known.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine
class ScrollRectSnapperGridScrollerHelper;

class ScrollRectSnapper : public engine::Component {
 public:
  engine::GridLayoutGroup* gridLayoutGroup = nullptr;
  engine::RectTransform* rectTransform = nullptr;
  bool isVertical = false;
  float snapTreshold = 0.2f;  // fraction of a page
  float snapAnimationTime = 0.25f;
  bool autoScroll = false;
  float autoScrollIntervalMin = 3, autoScrollIntervalMax = 5;
  float autoScrollSpeed = 0.5f;  // seconds of one automatic page turn
  float stepSize = 0;            // cell size plus spacing along the axis
  int currentSnap = 0;
  std::vector<float> possiblePositions;  // anchored positions of the pages: -(stepSize * i)
  engine::RoutineHandle activeRoutine, activeAutoScrollRoutine;
  ScrollRectSnapperGridScrollerHelper* helper = nullptr;
  std::function<void(int)> indexChangedAction, clickedAction;
  bool isInitialized = false;
  bool wasDragging = false;

  int CurrentSnap() const { return currentSnap; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Jumps to page index (animated when horizontal), once the carousel is initialised.
  void snapToPosition(int index);
  // Settles on a page after a drag, by how far the content was dragged from the current one.
  void snap();
  void snapTo(int index);
  void onBeginDrag();
  void onEndDrag();
  void clicked();
  void autoScrollOnPointerDown();
  void autoScrollOnPointerUp();
  void stopAnimation();
  void registerAction(std::function<void(int)> callback) { indexChangedAction = std::move(callback); }
  void registerClickAction(std::function<void(int)> callback) { clickedAction = std::move(callback); }

 private:
  bool TryInitialize();
  engine::Routine InitializeWhenSized();
  void RebuildPositions();
  engine::Routine SnapAnimation(int index, float seconds);
  engine::Routine ClearDraggingAtEndOfFrame();
  engine::Routine AutoScrollLoop();
  void StartSnapAnimation(int index, float seconds);
  float ContentSize() const;

  bool usable = false;  // has its grid and rect
  int autoScrollDirection = 1;
  int animationTarget = -1;  // page the running animation heads for
  int pendingSnap = -1;      // page asked for before initialisation
  bool reportedNoStep = false;
};
