/*
 * Brings the social service up from a single surviving instance. Awake either activates the app at
 * once or starts the initialisation, whose callbacks lead to InitCallback and OnHideUnity.
 */
#include "game/services/FacebookController.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/SocialService.h"

void FacebookController::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  if (engine::SocialService::IsInitialized()) {
    engine::SocialService::ActivateApp();
    return;
  }
  // The callbacks hold this as a plain pointer, so they first check the token: OnDestroy drops
  // alive, and a late answer then does nothing.
  std::weak_ptr<bool> token = alive;
  engine::SocialService::Init([this, token] { if (token.lock()) InitCallback(); },
                              [this, token](bool shown) { if (token.lock()) OnHideUnity(shown); });
}

void FacebookController::OnDestroy() {
  alive.reset();
  if (instance == this) instance = nullptr;
}

void FacebookController::InitCallback() {
  // The callback carries no result, so success has to be asked for here.
  if (!engine::SocialService::IsInitialized()) {
    engine::Log::Warning("Social: failed to initialise the social service");
    return;
  }
  engine::SocialService::ActivateApp();
  engine::SocialService::SetAutoLogAppEventsEnabled(true);
  engine::SocialService::SetAdvertiserIDCollectionEnabled(true);
}

// The game keeps running under the service's overlays; nothing to pause or resume.
void FacebookController::OnHideUnity(bool /*isGameShown*/) {}
