/*
 * Moves the coin from point to point, with StartFly resetting the state that Update advances.
 */
#include "game/ui/battle/FlyCoin.h"

#include "engine/Time.h"
#include "engine/scene/GameObject.h"

void FlyCoin::StartFly() {
  pathIndex = 0;
  stopFly = path.size() < 2;
  speed = kSpeed;
  if (path.empty()) return;
  transform()->SetPosition(path[0]);
  currentPos = path[0];
  nextPos = path.size() > 1 ? path[1] : path[0];
  if (stopFly) {
    speed = 0;
    gameObject()->SetActive(false);
  }
}

void FlyCoin::Update() {
  if (stopFly) return;
  engine::Vector3 at = transform()->position();
  engine::Vector3 to = nextPos - at;
  const float distance = to.Magnitude();
  const float step = speed * engine::Time::deltaTime;
  // Stopping at the point prevents overshoot, and also avoids dividing by a zero distance when two
  // points coincide.
  at = step >= distance ? nextPos : at + to * (step / distance);
  transform()->SetPosition(at);
  currentPos = at;
  if (engine::Vector3::Distance(at, nextPos) > kArriveDistance) return;
  ++pathIndex;
  // With three points, index 1 sets off for the last one and index 2 ends the flight.
  if (pathIndex >= static_cast<int>(path.size()) - 1) {
    stopFly = true;
    speed = 0;
    pathIndex = 0;
    gameObject()->SetActive(false);
    return;
  }
  transform()->SetPosition(path[static_cast<size_t>(pathIndex)]);
  currentPos = path[static_cast<size_t>(pathIndex)];
  nextPos = path[static_cast<size_t>(pathIndex) + 1];
}
