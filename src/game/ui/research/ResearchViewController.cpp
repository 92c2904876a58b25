/*
 * Builds the research screen from two prefabs and keeps it in step with the lab. ConnectLab must
 * come first, since InitView does nothing without a lab. The first ShowView builds slots and rows;
 * later openings rebuild the slots if a lab signal came while the screen was hidden, and otherwise
 * just refresh the countdowns. BuySlot goes to the lab, whose signals bring the change back here.
 * The slot and research an advertisement was asked for are kept from AdCalledForResearch until
 * ReduceTimeForSlot. ShowView and HideView share pausedBattle, so the screen resumes only a battle
 * it paused itself.
 */
#include "game/ui/research/ResearchViewController.h"

#include <algorithm>
#include <array>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/research/ResearchSlotController.h"
#include "game/ui/research/ResearchUpgradeItemController.h"

namespace {
// A tap sooner than this after a purchase is dropped: with a slot bought at 10.0, a tap at 10.3 is
// ignored and one at 10.5 goes through.
constexpr double kSlotPurchaseGuard = 0.5;  // real seconds

// Null when the game manager, its UI manager or the game view is missing.
engine::GameObject* HomeCurrencyBar() {
  const GameManager* gm = GameManager::instance;
  const GameView* game = gm && gm->uiManager ? gm->uiManager->gameView : nullptr;
  return game ? game->mainMenuResourcesHolder : nullptr;
}
}  // namespace

// The old connections go first, so connecting again does not run each handler twice. Only a
// pointer to the lab is kept, so the lab must stay alive as long as this screen uses it.
void ResearchViewController::ConnectLab(ResearchLabData& researchLab) {
  lab = &researchLab;
  labConnections.DisconnectAll();
  labConnections += lab->researchStarted.Connect([this](const std::string&) { SlotsChanged(); });
  labConnections += lab->researchFinished.Connect([this](int) { SlotsChanged(); });
  labConnections += lab->researchSlotsChanged.Connect([this](int) { SlotsChanged(); });
  // A moved timer leaves the number of slots unchanged, so the countdowns are set again in place,
  // without a rebuild.
  labConnections += lab->researchTimerMoved.Connect([this](const std::string&) {
    if (isInitDone && gameObject()->activeInHierarchy()) showTimersInSlots();
  });
}

// slotsDirty carries a missed change to the next ShowView. Signals before the first opening also
// just set it, and the build in InitView clears it.
void ResearchViewController::SlotsChanged() {
  // A hidden screen rebuilds its slots when it opens again.
  if (isInitDone && gameObject()->activeInHierarchy()) initialiseResearchSlots();
  else slotsDirty = true;
}

// Without a lab isInitDone stays false, so the next opening tries again. Once set, it keeps the
// rows from being added to researchRows a second time.
void ResearchViewController::InitView() {
  if (isInitDone || !lab) return;
  initialiseResearchSlots();
  BuildColumn(generalResearchHolder, *lab, 0);
  BuildColumn(attackResearchHolder, *lab, 1);
  BuildColumn(defenseResearchHolder, *lab, 2);
  isInitDone = true;
  LayoutList();
}

// Column 0 is general, 1 is attack and any other value is defence. A row is given a bare pointer
// to its item, so the lab's lists must keep their items while the rows exist.
void ResearchViewController::BuildColumn(engine::GameObject* holder, ResearchLabData& researchLab, int column) {
  if (!holder) return;
  const auto& items = column == 0   ? researchLab.GenerealResearchItems
                      : column == 1 ? researchLab.AttackResearchItems
                                    : researchLab.DefenseResearchItems;
  for (const auto& item : items) {
    engine::GameObject* copy = scene().pool().Instantiate(itemRowTemplate, {}, holder);
    auto* row = copy ? copy->GetComponent<ResearchUpgradeItemController>() : nullptr;
    if (!row) {
      engine::Log::Error("research: the row template \"{}\" is missing or has no row; the list stops", itemRowTemplate);
      return;
    }
    copy->name = "ResearchItem:" + item->researchItemName;
    row->researchView = this;
    copy->SetActive(true);
    row->createMe(item.get());
    researchRows.push_back(row);
  }
}

// Works from the children that are active now, not from researchRows, so a hidden row takes no
// room. ShowView runs it at each opening because the content height differs between home and
// battle.
void ResearchViewController::LayoutList() {
  if (!scrollContent) return;
  const float width = scrollContent->sizeDelta.x;
  const std::array<engine::GameObject*, 3> holders{generalResearchHolder, attackResearchHolder, defenseResearchHolder};
  float y = 0;
  for (size_t c = 0; c < holders.size(); ++c) {
    engine::GameObject* holder = holders[c];
    engine::GameObject* header = c < sectionHeaders.size() ? sectionHeaders[c] : nullptr;
    std::vector<engine::GameObject*> rows;
    if (holder)
      for (engine::Transform* child : holder->transform()->children())
        if (child->gameObject()->activeSelf() && !child->gameObject()->isDestroyed()) rows.push_back(child->gameObject());
    // A section without items (a trimmed resource file) leaves no empty heading behind.
    ui::SetActive(header, !rows.empty());
    if (rows.empty()) continue;
    if (header) {
      UiKit::At(header, 0, y, width, headerHeight);
      y += headerHeight;
    }
    // The gap after the last row is taken off: three rows at the default sizes take 3 * (128 + 10)
    // - 10 = 404, and with heading and section gap the next section starts 64 + 404 + 18 = 486
    // further on.
    const float height = static_cast<float>(rows.size()) * (rowHeight + rowGap) - rowGap;
    UiKit::At(holder, 0, y, width, height);
    for (size_t i = 0; i < rows.size(); ++i) UiKit::At(rows[i], 0, static_cast<float>(i) * (rowHeight + rowGap), width, rowHeight);
    y += height + sectionGap;
  }
  // ShowView pauses the battle before it calls this, so the state may no longer read PLAYING;
  // pausedBattle still tells that a battle lies underneath.
  const bool battle = GameManager::instance && GameManager::instance->currentState == GAME_STATE::PLAYING;
  scrollContent->sizeDelta.y = y + (battle || pausedBattle ? 0 : homeBottomRoom);
}

void ResearchViewController::LayoutSlots() {
  float x = slotMargin;
  for (ResearchSlotController* slot : researchSlots) {
    engine::RectTransform* rt = engine::RectTransform::Of(slot->gameObject());
    const float h = rt && researchSlotsHolder ? engine::RectTransform::Of(researchSlotsHolder)->sizeDelta.y : 0;
    UiKit::At(slot->gameObject(), x, 0, slotWidth, h);
    x += slotWidth + slotGap;
  }
  // The last gap is taken back and a margin added: three slots bring x to 12 + 3 * 316 = 960 and
  // the width to 956, while two give 640, which is raised to 720.
  if (engine::RectTransform* holder = researchSlotsHolder ? engine::RectTransform::Of(researchSlotsHolder) : nullptr)
    holder->sizeDelta.x = std::max(720.0f, x - slotGap + slotMargin);
}

void ResearchViewController::SetLangText() {
  if (researchLabelTxt) researchLabelTxt->text = engine::Localization::Get("TAB_LAB");
  for (ResearchUpgradeItemController* row : researchRows) row->SetLangText();
  // The slots read their item's name when their countdown starts, which every opening does.
}

// Destroys the whole row and builds it anew, so a slot pointer taken earlier must not be used
// after this call. That is why a pending advertisement is remembered by index and research name.
void ResearchViewController::initialiseResearchSlots() {
  slotsDirty = false;
  if (!researchSlotsHolder || !lab) return;
  scene().DestroyChildren(researchSlotsHolder);
  researchSlots.clear();
  auto add = [this](bool locked) {
    engine::GameObject* copy = scene().pool().Instantiate(slotTemplate, {}, researchSlotsHolder);
    auto* slot = copy ? copy->GetComponent<ResearchSlotController>() : nullptr;
    if (!slot) {
      engine::Log::Error("research: the slot template \"{}\" is missing or has no slot", slotTemplate);
      return false;
    }
    researchSlots.push_back(slot);
    // Counted after the push, so slot numbers start at 1.
    const int n = static_cast<int>(researchSlots.size());
    copy->name = "ResearchSlot:" + std::to_string(n);
    slot->researchView = this;
    copy->SetActive(true);
    slot->createMe(locked, n);
    return true;
  };
  for (int i = 0; i < lab->currentResearchSlots; ++i)
    if (!add(false)) return;
  // A single locked slot follows the owned ones while more can be had: with 2 of 4 owned the row
  // has three slots, the last one locked as number 3.
  if (lab->currentResearchSlots < lab->maxResearchSlots) add(true);
  LayoutSlots();
  showTimersInSlots();
}

// Researches fill the slots in the order the lab's data lists them, so a research has no fixed
// slot. The slots left over, the locked one included, get their timers stopped.
void ResearchViewController::showTimersInSlots() {
  if (!lab) return;
  size_t i = 0;
  for (const auto& [name, start] : lab->researchTimersData) {
    // Only owned slots show researches (a damaged store may list more than there are slots).
    if (i >= researchSlots.size() || researchSlots[i]->slotNum > lab->currentResearchSlots) break;
    researchSlots[i]->startTimer(name);
    ++i;
  }
  for (; i < researchSlots.size(); ++i) researchSlots[i]->stopTimer();
}

// The limit is tested before the lab is asked, so a full row is not answered with the message
// about gems. Only a successful purchase starts the guard time; a refused one does not hold up the
// next tap.
void ResearchViewController::BuySlot() {
  if (!lab) return;
  const double now = engine::Time::realtimeSinceStartup;
  if (now - lastSlotPurchase < kSlotPurchaseGuard) return;
  if (lab->currentResearchSlots >= lab->maxResearchSlots) return;
  if (lab->TryBuyResearchSlot()) {
    lastSlotPurchase = now;
    return;
  }
  Toast::Show(engine::Localization::Get("NOT_ENOUGH_GEMS"));
}

// Slot numbers count from 1 and the list from 0, so slot 3 is kept as index 2. Index and name are
// set before the advertisement is requested, so the reward finds them; a number out of range
// empties the name left by an earlier request.
void ResearchViewController::AdCalledForResearch(int _slotNum) {
  adCalledForSlotNum = _slotNum - 1;
  const bool valid = adCalledForSlotNum >= 0 && adCalledForSlotNum < static_cast<int>(researchSlots.size());
  adCalledForItemName = valid ? researchSlots[static_cast<size_t>(adCalledForSlotNum)]->timerForItemName : std::string();
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::RESEARCH_REDUCE_TIME);
}

void ResearchViewController::ReduceTimeForSlot() {
  const int index = adCalledForSlotNum;
  // Cleared before anything else, so a second call without a new request finds -1 and shortens
  // nothing.
  adCalledForSlotNum = -1;
  if (index < 0 || index >= static_cast<int>(researchSlots.size())) return;
  ResearchSlotController* slot = researchSlots[static_cast<size_t>(index)];
  // The slot row may have been rebuilt while the advertisement ran (a research finished): the
  // reward goes to the research it was asked for, wherever that is now, and to no other.
  if (!adCalledForItemName.empty() && slot->timerForItemName != adCalledForItemName) {
    slot = nullptr;
    for (ResearchSlotController* s : researchSlots)
      if (s->timerForItemName == adCalledForItemName) slot = s;
  }
  if (slot) slot->ReduceTime();
}

// The order matters: pausedBattle has to be settled before LayoutList, which reads it for the room
// at the bottom.
void ResearchViewController::ShowView() {
  gameObject()->SetActive(true);
  BaseView::ShowView();
  SetLangText();
  isShow = true;
  if (!isInitDone) InitView();
  else if (slotsDirty) initialiseResearchSlots();
  else showTimersInSlots();

  GameManager* gm = GameManager::instance;
  if (gm && gm->currentState == GAME_STATE::PLAYING) {
    ui::SetActive(closeBtn, true);
    if (scrollContentRectMask) scrollContentRectMask->left = scrollContentRectMask->top = scrollContentRectMask->right =
        scrollContentRectMask->bottom = 0;
    ui::SetActive(settingsButton, false);
    ui::SetActive(HomeCurrencyBar(), true);
    // Only a running battle is held: holding a pause would leave the battle paused on closing.
    if (!pausedBattle) {
      gm->PauseGame();
      pausedBattle = true;
    }
  } else {
    ui::SetActive(closeBtn, false);
    if (scrollContentRectMask) {
      scrollContentRectMask->left = scrollContentRectMask->top = scrollContentRectMask->right = 0;
      scrollContentRectMask->bottom = pausedBattle ? 0 : homeBottomRoom;
    }
    ui::SetActive(settingsButton, true);
  }
  LayoutList();

  const int step = TutorialController::tutorialStepReached;
  // Steps 27 to 30 are called again at every opening while the tutorial stands at one of them.
  if (step >= 27 && step <= 30 && TutorialController::instance) TutorialController::instance->CallTutorialStep(step, 0);
}

void ResearchViewController::HideView() {
  BaseView::HideView();
  gameObject()->SetActive(false);
  GameManager* gm = GameManager::instance;
  if (pausedBattle) {
    pausedBattle = false;
    // The state may have moved on since ShowView paused the battle; then nothing is resumed and
    // the currency bar is left as it is.
    if (gm && gm->currentState == GAME_STATE::PAUSING) {
      ui::SetActive(HomeCurrencyBar(), false);
      gm->ResumeGame();
    }
  }
  ui::SetActive(settingsButton, true);
}

void ResearchViewController::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  HideView();
}

// Searches by the item's name; null for an unknown name, and for every name until the first
// opening has built the rows.
ResearchUpgradeItemController* ResearchViewController::Row(const std::string& itemName) const {
  for (ResearchUpgradeItemController* row : researchRows)
    if (row->item && row->item->researchItemName == itemName) return row;
  return nullptr;
}
