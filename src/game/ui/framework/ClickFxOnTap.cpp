/*
 * Plays the game manager's click effect in the frame a press begins.
 */
#include "game/ui/framework/ClickFxOnTap.h"

#include "engine/Input.h"
#include "game/core/GameManager.h"

void ClickFxOnTap::Update() {
  if (engine::Input::GetMouseButtonDown(0) && GameManager::instance) GameManager::instance->PlayClickFx();
}
