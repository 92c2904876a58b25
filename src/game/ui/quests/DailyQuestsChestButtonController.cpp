/*
 * Draws one chest from the quest controller's current state and turns a tap into either a claim or
 * an info bubble. UpdateChestState asks the controller afresh on every call; it runs on enable,
 * after a successful claim and whenever the pop-up refreshes its chests. The only thing carried
 * between calls is the running tween, which Pulse starts and stops. Disabling the chest ends that
 * tween and closes the bubble, so neither is left over when the chest is shown again.
 */
#include "game/ui/quests/DailyQuestsChestButtonController.h"

#include <optional>

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/DailyQuestsPopUpController.h"

void DailyQuestsChestButtonController::OnEnable() { UpdateChestState(); }

void DailyQuestsChestButtonController::OnDisable() {
  Pulse(false);
  hideChestInfoBubble();
}

void DailyQuestsChestButtonController::UpdateChestState() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  using State = DailyQuestsController::ChestState;
  // Without a controller the chest falls back to the idle look, and its star text stays as it was.
  const State state = quests ? quests->GetChestState(chestNum) : State::Idle;
  ui::SetActive(chestOpenStateObject, state == State::Opened);
  ui::SetActive(chestIdleStateObject, state == State::Idle);
  ui::SetActive(chestCompletedStateObject, state == State::Claimable);
  if (targetStarsTxt && quests) {
    std::optional<DailyQuestChestReward> reward = quests->GetChestReward(chestNum);
    targetStarsTxt->text = reward ? NumberFormat::Amount(reward->targetStars) : "";
  }
  // The activity test keeps a refresh of a hidden chest from starting the tween again after
  // OnDisable has stopped it.
  Pulse(state == State::Claimable && gameObject()->activeInHierarchy());
}

// A claimable chest bobs gently, so the eye finds it on the bar.
void DailyQuestsChestButtonController::Pulse(bool on) {
  engine::Transform* t = chestCompletedStateObject ? chestCompletedStateObject->transform() : nullptr;
  if (!t) return;
  const bool running = pulse && pulse->IsActive();
  // Refreshes repeat the same request many times; returning here keeps a running tween from being
  // restarted in mid-swing.
  if (on == running) return;
  if (running) {
    pulse->Kill();
    pulse = nullptr;
    // The tween can be stopped anywhere between 1 and 1.12, so the normal size is put back by
    // hand.
    t->localScale = engine::Vector3::one();
    return;
  }
  t->localScale = engine::Vector3::one();
  pulse = scene().tweens().Scale(t, {1.12f, 1.12f, 1}, 0.45f);
  pulse->SetLoops(-1, engine::LoopType::Yoyo)->SetUpdate(true)->SetTarget(chestCompletedStateObject);
}

void DailyQuestsChestButtonController::showChestInfoBubble() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  std::optional<DailyQuestChestReward> reward = quests ? quests->GetChestReward(chestNum) : std::nullopt;
  if (reward) {
    if (chestNeedsTxt)
      chestNeedsTxt->text = UiKit::Format(engine::Localization::Get("DAILY_CHEST_INFO"), NumberFormat::Amount(reward->targetStars));
    if (goldRewardTxt) goldRewardTxt->text = NumberFormat::Amount(reward->gold);
    if (gemRewardTxt) gemRewardTxt->text = NumberFormat::Amount(reward->gems);
    if (crystalRewardTxt) crystalRewardTxt->text = NumberFormat::Amount(reward->crystals);
  }
  if (!chestInfoBubbleObject) return;
  // A second tap closes the bubble again. The other chests' bubbles are closed only when this one
  // is about to open.
  const bool show = !chestInfoBubbleObject->activeSelf();
  if (show && popUp) popUp->HideBubblesExcept(this);
  chestInfoBubbleObject->SetActive(show);
}

void DailyQuestsChestButtonController::hideChestInfoBubble() { ui::SetActive(chestInfoBubbleObject, false); }

void DailyQuestsChestButtonController::openChest() {
  DailyQuestsController* quests = DailyQuestsController::instance;
  // The controller pays only a claimable chest, so a second tap or a chest short of its stars
  // gets nothing.
  if (!quests || !quests->OpenChest(chestNum)) return;
  AudioManager::Play(&AudioManager::flyingCoinSfx);
  UpdateChestState();
  hideChestInfoBubble();
}

void DailyQuestsChestButtonController::OnClick() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  // The state is read at the moment of the tap rather than taken from the look on screen.
  if (quests && quests->GetChestState(chestNum) == DailyQuestsController::ChestState::Claimable) openChest();
  else showChestInfoBubble();
}
