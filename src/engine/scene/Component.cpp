/*
 * Runs a component's enable hooks and passes its routine calls to the scene's scheduler.
 * Everything is reached through owner, which stays null until GameObject::Attach sets it, so a
 * constructor can't use these methods.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/Log.h"
#include "engine/scene/BlockCache.h"
#include "engine/scene/Scene.h"

namespace engine {

void* Component::operator new(size_t size) { return blocks::TakePacked(size); }

void Component::operator delete(void* block, size_t size) noexcept { blocks::GivePacked(block, size); }

Transform* Component::transform() const { return owner->transform(); }

Scene& Component::scene() const { return owner->scene(); }

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (isEnabled == value) return;
  isEnabled = value;
  // On an inactive object only the flag changes; GameObject::PropagateActivation reads it at the
  // next activation.
  if (!owner->activeInHierarchy() || !owner->scene().hasBegun()) return;
  if (value && !enabledCalled) {
    // Set before the hook, so an OnEnable that calls SetEnabled(false) gets its OnDisable at once.
    enabledCalled = true;
    OnEnable();
  } else if (!value && enabledCalled) {
    enabledCalled = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner->activeInHierarchy() || owner->isDestroyed()) {
    Log::Warning("routine not started: '{}' is inactive", owner->name);
    // The parameter's destructor frees the coroutine, which starts suspended and so never ran.
    return {};
  }
  return owner->scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) owner->scene().routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() { owner->scene().routines().StopAllOf(this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return handle && owner->scene().routines().IsRunning(handle);
}

}  // namespace engine
