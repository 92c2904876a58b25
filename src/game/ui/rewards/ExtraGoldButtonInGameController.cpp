/*
 * Asks ExtraGoldPeriod for the seconds left on each frame and switches the button between its two
 * looks, keeping no state of its own.
 */
#include "game/ui/rewards/ExtraGoldButtonInGameController.h"

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"

namespace {
// Null for an unset text, and also when the text's object has no parent.
engine::GameObject* ParentOf(engine::Text* text) { return text ? text->gameObject()->parent() : nullptr; }
}  // namespace

void ExtraGoldButtonInGameController::Update() {
  GameManager* gm = GameManager::instance;
  const int left = gm ? ExtraGoldPeriod::SecondsLeft(*gm) : 0;
  const bool running = left > 0;
  ui::SetActive(notificationObj, !running);
  if (multiplierTxt) multiplierTxt->text = running ? multiplierStr : engine::Localization::Get("EXTRA_GOLD");
  // The parent is switched rather than the text, so the timer's surroundings disappear with it.
  ui::SetActive(ParentOf(extraGoldTimerTxt), running);
  if (running && extraGoldTimerTxt) extraGoldTimerTxt->text = Common::ConvertTimerHour(static_cast<float>(left));
}
