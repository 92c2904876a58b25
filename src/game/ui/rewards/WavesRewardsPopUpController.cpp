/*
 * Shows one wave prize and pays it out. createMe stores the world and wave, and the collect
 * methods work on those stored numbers, differing in the event they log and the payment they pass
 * to Collect. Collect looks the prize up again instead of relying on the amounts shown, then
 * marks, charges and pays, and finally announces the world and hides the pop-up.
 */
#include "game/ui/rewards/WavesRewardsPopUpController.h"

#include <string>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/services/AudioManager.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/rewards/WavePrizes.h"

void WavesRewardsPopUpController::createMe(int w, int v, WorldTileController* tile) {
  worldNum = w;
  waveNum = v;
  worldTileController = tile;
  const GameManager* gm = GameManager::instance;
  // A wave without a prize shows 0, and Collect then only closes the pop-up.
  const float gold = gm ? WavePrizes::Gold(*gm, w, v).value_or(0) : 0;
  ui::SetText(titleTxt, UiKit::Format(engine::Localization::Get("WAVE_PRIZE_TITLE"), std::to_string(v)));
  ui::SetText(prizeTxt, NumberFormat::Amount(gold));
  ui::SetText(doubledPrizeTxt, NumberFormat::Amount(gold * 2));
  const int step = TutorialController::tutorialStepReached;
  // The free prize needs tutorial step 9 or 10, wave 3 of the first world, and a best wave of at
  // least 3. The last condition also makes the instance call at the end of this method valid.
  const bool tutorialPrize = (step == 9 || step == 10) && v == 3 && w == 0 && gm && !gm->bestWaveList.empty() &&
                             gm->bestWaveList[0] > 2 && TutorialController::instance;
  // The tutorial's doubled prize (step 9 opens this pop-up for step 10) costs nothing, and its
  // button says so.
  ui::SetText(diamondsTxt, tutorialPrize ? engine::Localization::Get("WAVE_PRIZE_FREE")
                                     : UiKit::Format(engine::Localization::Get("WAVE_PRIZE_USE"),
                                                     std::to_string(gm ? WavePrizes::GemPrice(*gm, w) : 0)));
  // Step 9 changes only the button's text; the tutorial is called from step 10.
  if (tutorialPrize && step == 10) TutorialController::instance->CallTutorialStep(10, 0);
}

void WavesRewardsPopUpController::collectPrize() {
  FirebaseController::LogEvent("LEVEL_PATH_REWARD_COLLECTED");
  Collect(Payment::PLAIN);
}

void WavesRewardsPopUpController::collectPrizeWithDiamonds() {
  // Logged before Collect decides, so a tap turned away for lack of gems is counted as well.
  FirebaseController::LogEvent("LEVEL_PATH_REWARD_WITH_AD_COLLECTED");
  Collect(Payment::GEMS);
}

void WavesRewardsPopUpController::collectPrizeFromTutorial() {
  FirebaseController::LogEvent("LEVEL_PATH_REWARD_TUTORIAL_COLLECTED");
  // The pop-up may be holding another prize, and this one alone may be doubled for nothing.
  if (worldNum != 0 || waveNum != 3) return;
  Collect(Payment::TUTORIAL);
}

void WavesRewardsPopUpController::Collect(Payment payment) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const int w = worldNum, v = waveNum;
  // Taken already (a second tap, or the tutorial took it): nothing more to pay.
  if (WavePrizes::IsCollected(*gm, w, v) || !WavePrizes::Gold(*gm, w, v)) {
    closePopUp();
    return;
  }
  const float gold = *WavePrizes::Gold(*gm, w, v);
  const int price = WavePrizes::GemPrice(*gm, w);
  // Having exactly the price is enough. On a refusal the pop-up stays open, so the plain
  // collection can still be chosen.
  if (payment == Payment::GEMS && gm->currentGem < price) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GEMS"));
    return;
  }
  AudioManager::Play(&AudioManager::goldRWSfx);
  {
    engine::Prefs::Transaction transaction;
    WavePrizes::MarkCollected(*gm, w, v);
    if (payment == Payment::GEMS) gm->SubGem(price);
    // With 100 gold and a price of 5, PLAIN pays 100, GEMS pays 200 for 5 gems, and TUTORIAL pays
    // 200 for none.
    gm->MoreGold(payment == Payment::PLAIN ? gold : gold * 2);
    transaction.Commit();
  }
  // Sent after the commit, so a listener that looks for the next prize finds this wave already
  // collected.
  prizeCollected.Emit(w);
  closePopUp();
}

void WavesRewardsPopUpController::closePopUp() { gameObject()->SetActive(false); }
