/*
 * Empties the main-thread queue, then resets each service in turn. Connectivity, OnlineServices
 * and SocialService also raise a generation, so a task of theirs posted before the reset would do
 * nothing.
 */
#include "engine/services/PlatformServices.h"

#include "engine/services/AnalyticsService.h"
#include "engine/services/Connectivity.h"
#include "engine/services/Haptics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/OnlineServices.h"
#include "engine/services/QuitRequest.h"
#include "engine/services/SocialService.h"
#include "engine/services/UrlOpener.h"

namespace engine::PlatformServices {

void ResetAll() {
  MainThreadQueue::Clear();
  AnalyticsService::Reset();
  Connectivity::Reset();
  Haptics::Reset();
  OnlineServices::Reset();
  QuitRequest::Reset();
  SocialService::Reset();
  UrlOpener::Reset();
}

}  // namespace engine::PlatformServices
