/*
 * Turns a tap on a control into a localised notice, giving the control a button first when it has
 * none.
 */
#include "game/upgrades/factory/LockedContentController.h"

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/Toast.h"

void LockedContentController::OnClick() { Toast::Show(engine::Localization::Get("LOCKED_CONTENT")); }

LockedContentController* LockedContentController::Attach(engine::GameObject* control) {
  // A null control is left alone and null comes back, so callers must check the result.
  if (!control) return nullptr;
  auto* locked = control->AddComponent<LockedContentController>();
  auto* button = control->GetComponent<engine::Button>();
  if (!button) button = control->AddComponent<engine::Button>();
  button->AddListener([locked] { locked->OnClick(); });
  return locked;
}
