/*
 * Shows short tutorial hints one at a time, each as a routine that waits, checks for a hold, fills
 * the overlay and hides it after a few seconds. Game signals start hints 3 and 4. A hint that runs
 * its full time is marked in finishTut and in the store; one cut short stays due.
 */
#include "game/ui/tutorial/TutView.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/home/BottomHomeTab.h"

void TutView::InitView() { SetLangText(); }

void TutView::SetLangText() {
  if (text1) text1->text = engine::Localization::Get("TUT_TITLE");
  // Hint 4 passes a null key, so the old body text stays in the switched-off dialog.
  if (text2 && bodyKey) text2->text = engine::Localization::Get(bodyKey);
}

void TutView::Fill(bool withDialog, const char* key, int hand) {
  bodyKey = key;
  ui::SetActive(dialog, withDialog);
  // Hints count from 1 and the array from 0: hand 3 lights hands[2].
  for (size_t i = 0; i < hands.size(); ++i) ui::SetActive(hands[i], static_cast<int>(i) + 1 == hand);
  SetLangText();
}

void TutView::ShowTut1() {
  // Hint 1 only fills the view; a control of the scene shows it.
  Fill(true, "TUT0", 1);
}

void TutView::ShowTut2() {
  // Without this stop, an earlier hint's routine would go on and its HideView would close the
  // newer hint.
  StopRoutine(running);
  running = StartRoutine(ShowFor(2, kTut2Delay, true, "TUT1"));
}

void TutView::ShowTut3() {
  StopRoutine(running);
  running = StartRoutine(ShowFor(3, 0, true, "TUT2"));
}

void TutView::ShowTut4() {
  StopRoutine(running);
  running = StartRoutine(ShowFor(4, 0, false, nullptr));
}

engine::Routine TutView::ShowFor(int hint, float delay, bool withDialog, const char* key) {
  if (delay > 0) co_await engine::WaitForSeconds(delay);
  // Asked after the delay, since a hold may begin during the wait.
  if (Held()) co_return;
  Fill(withDialog, key, hint);
  ShowView();
  for (float shown = 0; shown < kHintSeconds; shown += engine::Time::deltaTime) {
    co_await engine::NextFrame();
    if (Held()) {
      HideView();
      co_return;
    }
  }
  HideView();
  // Reached only after the full showing: hint 2 sets finishTut[1] and stores "Tut2".
  finishTut[static_cast<size_t>(hint - 1)] = 1;
  engine::Prefs::SetInt("Tut" + std::to_string(hint), 1);
}

void TutView::ListenTo(GameManager& gm, BottomHomeTab& tabs, GameView* battleScreen) {
  links.push_back(gm.backHome.Connect([this, battleScreen] {
    if (finishTut[0] == 1 && battleScreen) ui::SetActive(battleScreen->settingBtn, true);
    if (finishTut[2] == 0) ShowTut3();
  }));
  links.push_back(tabs.tabChosen.Connect([this](BottomTab tab) {
    if (tab == BottomTab::Factory && finishTut[3] == 0) ShowTut4();
  }));
}
