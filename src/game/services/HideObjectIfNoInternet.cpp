/*
 * Ties an object's visibility to the connection: Awake subscribes to the status event and finds or
 * adds the canvas group, and each later change sets its alpha.
 */
#include "game/services/HideObjectIfNoInternet.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/InternetCheckController.h"

void HideObjectIfNoInternet::Awake() {
  subscription = InternetCheckController::internetStatusChangedEvent.Subscribe(
      [this](bool isConnected) { OnInternetStatusChanged(isConnected); });
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  // The event reports only later changes, so an offline state already known is applied here.
  if (!InternetCheckController::isInternetConnected) canvasGroup->alpha = 0;
}

void HideObjectIfNoInternet::OnDestroy() {
  InternetCheckController::internetStatusChangedEvent.Unsubscribe(subscription);
  // Tokens start at 1, so 0 matches no subscription.
  subscription = 0;
}

void HideObjectIfNoInternet::OnInternetStatusChanged(bool isConnected) {
  if (canvasGroup) canvasGroup->alpha = isConnected ? 1.0f : 0.0f;
}
