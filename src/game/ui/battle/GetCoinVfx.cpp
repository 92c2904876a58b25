/*
 * Lays a fanned-out path for each coin, then launches the listed coins one by one from a routine.
 * Paths come first because the routine starts coins flying along them.
 */
#include "game/ui/battle/GetCoinVfx.h"

#include "engine/scene/GameObject.h"
#include "game/ui/battle/FlyCoin.h"

void GetCoinVfx::SpawnCoinVfx() {
  LayPaths();
  StartRoutine(Stream());
}

engine::Routine GetCoinVfx::Stream() {
  for (FlyCoin* coin : coinObjectList) {
    if (!coin) continue;
    coin->gameObject()->SetActive(true);
    coin->StartFly();
    co_await engine::WaitForSeconds(kCoinInterval);
  }
}

void GetCoinVfx::LayPaths() {
  // Without both ends the coins keep the paths they already have.
  if (!source || !target) return;
  const engine::Vector3 from = source->position(), to = target->position();
  const engine::Vector3 mid = engine::Vector3::Lerp(from, to, 0.45f);
  const engine::Vector3 along = to - from;
  // Perpendicular to the flight, in the plane.
  engine::Vector3 side = engine::Vector3{-along.y, along.x, 0}.Normalized();
  const size_t n = coinObjectList.size();
  for (size_t i = 0; i < n; ++i) {
    if (!coinObjectList[i]) continue;
    // Five coins get -1, -0.5, 0, 0.5 and 1; a lone coin gets 0, which avoids dividing by zero.
    const float spread = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) * 2 - 1 : 0;
    const engine::Vector3 bend = mid + side * (spread * 1.2f);
    coinObjectList[i]->path = {from, bend, engine::Vector3::Lerp(bend, to, 0.6f), to};
  }
}
