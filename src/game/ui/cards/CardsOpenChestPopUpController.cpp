/*
 * Runs one chest opening from draw to close. OpenChest locks the Collect button, draws the names,
 * books quest and achievement progress, fills the faces with their backs showing and then sets the
 * animator bool that fits the layout. RevealFace is then called per face index and starts a Flip
 * routine, and activateCloseButton unlocks the button. The faces and drawnCards are shared by
 * these steps, so OpenChest must have filled them before a reveal comes in.
 */
#include "game/ui/cards/CardsOpenChestPopUpController.h"

#include <cmath>

#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/cards/CardsData.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/cards/CardLook.h"
#include "game/ui/framework/NullSafe.h"

namespace {
// Collect takes taps only once the reveal is over; until then it shows faded, so it does not look
// like a button that ignores the player.
void SetCollectLive(engine::Button* button, bool live) {
  if (!button) return;
  button->interactable = live;
  if (auto* group = button->gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = live ? 1.0f : 0.4f;
}
}  // namespace

void CardsOpenChestPopUpController::OpenChest(int chestNum, bool isTutorial) {
  if (animator) {
    // Both bools are cleared first, so the one set for the previous chest does not carry over into
    // this opening.
    animator->SetBool("Open_OneCard", false);
    animator->SetBool("Open_FiveCards", false);
    animator->Play("Idle");
  }
  SetCollectLive(closeBtn, false);
  gameObject()->SetActive(true);

  CardsData* data = CardsData::instance;
  if (!data) return;
  // A tutorial opening counts as 5 cards towards the quest and the achievement, whatever chestNum
  // says.
  const int amount = isTutorial ? 5 : chestNum;
  {
    // The cards and the progress they count are stored together.
    engine::Prefs::Transaction transaction;
    drawnCards = isTutorial ? data->OpenChestWithCards_Tutorial() : data->OpenChestWithCards(chestNum);
    if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("COLLECT_CARDS", amount);
    if (AchievementsController::instance) AchievementsController::instance->UpdateAchievementProgress("CARD_COLLECT", amount);
    transaction.Commit();
  }

  const bool one = chestNum == 1;
  // Face() later reads the active flag of oneCardHolder to choose the layout, so the holders must
  // be switched before any reveal.
  ui::SetActive(oneCardHolder, one);
  ui::SetActive(fiveCardsHolder, !one);
  if (one) {
    FillFace(card_1_1, drawnCards.empty() ? std::string() : drawnCards[0]);
  } else {
    // Faces without a drawn name get an empty one, which hides them: 3 names fill card_5[0] to
    // card_5[2] and hide the last two.
    for (size_t i = 0; i < card_5.size(); ++i) FillFace(card_5[i], i < drawnCards.size() ? drawnCards[i] : std::string());
  }
  if (animator) {
    // Set only now, when the faces already hold the new cards, so the reveal does not start over
    // the last chest's.
    animator->SetBool("Open_OneCard", one);
    animator->SetBool("Open_FiveCards", !one);
  }
  AudioManager::Play(&AudioManager::rwPopupSfx);
}

// A face starts on its back; its counters are those after the whole draw, so a card drawn twice
// shows the same counts on both faces.
void CardsOpenChestPopUpController::FillFace(CardFace& face, const std::string& name) {
  const CardsData* data = CardsData::instance;
  const CardItemModel* card = data && !name.empty() ? data->GetCardItemData(name) : nullptr;
  ui::SetActive(face.root, card != nullptr);
  if (!card) return;
  // A flip that did not reach its end would have left the root narrowed.
  if (face.root) face.root->transform()->localScale = engine::Vector3::one();
  if (face.Image) {
    // The picture is assigned here but kept hidden, so Flip only has to switch objects on and off.
    face.Image->sprite = CardLook::Picture(*card);
    ui::SetActive(face.Image->gameObject(), false);
  }
  if (face.Back) {
    face.Back->sprite = CardLook::Back(card->cardType);
    ui::SetActive(face.Back->gameObject(), true);
  }
  ui::SetText(face.collectedNumTxt, CardLook::CopyCounter(*card, *data));
  ui::SetText(face.levelNumTxt, CardLook::LevelCounter(*card, *data));
  if (face.nameTxt) {
    face.nameTxt->text = engine::Localization::Get("CARD_NAME_" + name);
    face.nameTxt->color = Common::GetCardTypeColor(static_cast<int>(card->cardType));
  }
  ui::SetActive(face.info, false);
}

// Maps a reveal index to a face of the layout in use, or null when out of range: with the one-card
// holder active, only index 0 is valid. Without a holder the number of drawn cards decides.
CardsOpenChestPopUpController::CardFace* CardsOpenChestPopUpController::Face(int index) {
  const bool one = oneCardHolder ? oneCardHolder->activeSelf() : drawnCards.size() == 1;
  if (one) return index == 0 ? &card_1_1 : nullptr;
  return index >= 0 && index < static_cast<int>(card_5.size()) ? &card_5[static_cast<size_t>(index)] : nullptr;
}

void CardsOpenChestPopUpController::RevealFace(int index) {
  CardFace* face = Face(index);
  // Faces that FillFace hid for lack of a card are skipped, so a reveal may safely ask for all
  // five.
  if (!face || !face->root || !face->root->activeSelf()) return;
  StartRoutine(Flip(face));
}

// Turns the face edge-on, swaps the back for the card, and turns it back, in real time (the
// reveal plays the same over a held battle).
engine::Routine CardsOpenChestPopUpController::Flip(CardFace* face) {
  AudioManager::Play(&AudioManager::tickSfx);
  engine::Transform* t = face->root->transform();
  const float half = kFlipTime / 2;
  for (float at = 0; at < kFlipTime; at += engine::Time::unscaledDeltaTime) {
    const bool secondHalf = at >= half;
    // The check on the active back makes the swap happen once, on the first frame of the second
    // half.
    if (secondHalf && face->Back && face->Back->gameObject()->activeSelf()) {
      ui::SetActive(face->Back->gameObject(), false);
      if (face->Image) ui::SetActive(face->Image->gameObject(), true);
    }
    // k runs from 1 to 0 and back to 1. At 0.06 s of 0.24 it is 0.5, giving a width of 0.5 and a
    // height of 1.04; at 0.12 s it is 0, and the width is held at 0.02 while the height peaks at
    // 1.08.
    const float k = secondHalf ? (at - half) / half : 1 - at / half;
    t->localScale = {std::max(k, 0.02f), 1 + 0.08f * (1 - k), 1};
    co_await engine::NextFrame();
  }
  // Repeats the swap because a slow frame can skip the second half: after a 0.3 s frame the loop
  // ends without having reached it.
  if (face->Back) ui::SetActive(face->Back->gameObject(), false);
  if (face->Image) ui::SetActive(face->Image->gameObject(), true);
  ui::SetActive(face->info, true);
  t->localScale = engine::Vector3::one();
}

// OpenChest locks the button at each opening, so this has to run once per chest.
void CardsOpenChestPopUpController::activateCloseButton() {
  SetCollectLive(closeBtn, true);
}

void CardsOpenChestPopUpController::closePopUp() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  // Only a player standing at step 22 advances the tutorial by closing.
  if (TutorialController::tutorialStepReached == 22 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(22, 1);
  gameObject()->SetActive(false);
}
