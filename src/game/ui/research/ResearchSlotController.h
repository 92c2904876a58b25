#pragma once
// One research slot at the top of the research screen. A locked slot is the next one the player can
// buy, with its gem price; an unlocked slot is free or shows a running research: the item, its value
// now and after the research, a countdown and a progress fill that follow the UTC clock, and the
// rewarded advertisement that shortens it. The countdown only shows; the lab's timer check finishes
// the research.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine
class ResearchViewController;

class ResearchSlotController : public engine::Component {
 public:
  // Scene-set: the two faces, their captions and the running face's parts.
  engine::GameObject* lockedSlot = nullptr;
  engine::GameObject* unlockedSlot = nullptr;
  engine::Text* slotNameTxt_Unlocked = nullptr;
  engine::Text* slotNameTxt_Locked = nullptr;
  engine::Text* timerTxt = nullptr;
  // Its bool "Researching" switches between the free look and the running look.
  engine::Animator* slotAnimation = nullptr;
  engine::Text* researchItemNameTxt = nullptr;
  engine::Text* researchCurrentLevelTxt = nullptr;
  engine::Text* researchNextLevelTxt = nullptr;
  engine::Image* researchIcon = nullptr;  // the running item's icon
  engine::Image* timerFillImage = nullptr;
  engine::Text* watchAdToReduceTimerTxt = nullptr;
  engine::GameObject* watchAdButton = nullptr;  // hidden when no advertisement service runs
  engine::Text* buySlotGemsTxt = nullptr;
  ResearchViewController* researchView = nullptr;

  // Set by code.
  std::string timerForItemName;
  int slotNum = 0;  // from 1

  void createMe(bool isLocked, int _slotNum);
  // Shows the running research of that item and starts its countdown.
  void startTimer(const std::string& _timerForItemName);
  // Back to the free look: no countdown, empty fill.
  void stopTimer();

  // The advertisement button: asks the screen for the advertisement that shortens this slot.
  void WatchAdToReduceTimer();
  // The reward: shortens the running research (see ResearchLabData::ReduceResearchTime) and restarts
  // the countdown; nothing when the slot shows no running research.
  void ReduceTime();
  // The locked face's button.
  void BuySlot();

  // "FINISH NOW" when minutesLeft is 10 or less, otherwise minus what a reduction would take off.
  static std::string AdCaption(float minutesLeft);

 private:
  engine::Routine Countdown();
  // Fill, countdown text and advertisement caption for the time left now; false once it is up.
  bool ShowTimeLeft(float total);
  void SetResearching(bool on);

  engine::RoutineHandle countdown;
};
