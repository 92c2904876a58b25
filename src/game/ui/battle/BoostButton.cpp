/*
 * Runs the countdown from ActiveTimer until Update brings it to zero, with isActive deciding
 * whether time passes.
 */
#include "game/ui/battle/BoostButton.h"

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"

void BoostButton::Awake() {
  timer = 0;
  isActive = false;
  ShowText(false);
}

void BoostButton::ShowText(bool show) {
  if (text && text->gameObject()->activeSelf() != show) text->gameObject()->SetActive(show);
}

void BoostButton::ActiveTimer() {
  ShowText(true);
  if (!isActive) {
    isActive = true;
    timer = cowntDownTimer;
  } else {
    // A second press adds to what is left: at 400 seconds it gives 700, not a fresh 600.
    timer += kExtraSeconds;
  }
  if (text) text->text = Common::ConvertTimer(timer);
}

void BoostButton::AddMoreMinutes() { timer += kExtraSeconds; }

void BoostButton::Update() {
  if (!isActive) return;
  timer -= engine::Time::deltaTime;
  if (timer <= 0) {
    timer = 0;
    isActive = false;
    ShowText(false);
    return;
  }
  if (text) text->text = Common::ConvertTimer(timer);
}
