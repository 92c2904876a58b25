#pragma once
// The top-up both counted satellite weapons share (fireballs, land mines): a battle starts with as
// many as their satellite line asks for, and every purchase adds only the missing ones, leaving the
// live ones as they are.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/weapons/WeaponValues.h"
#include "game/core/Numbers.h"

// Makes round(countLine) minus live.size() new weapons (none when that is not positive) from the
// template prefab at the turret, as children of manager: each is activated, appended to live and
// then started, one after the other, so a new one sees the ones made before it. A missing template
// (the pool logs it) or one without the Weapon component stops the top-up.
template <class Weapon, class Start>
void TopUpSatellites(engine::Component& manager, const char* managerName, const std::string& prefab,
                     const char* weaponName, float countLine, std::vector<Weapon*>& live, Start start) {
  // However large the line reads (a stored level far past the file's), a battle holds at most this many.
  constexpr int kMostSatellites = 100;
  const int missing = std::min(Numbers::RoundCount(countLine), kMostSatellites) - static_cast<int>(live.size());
  for (int i = 0; i < missing; ++i) {
    engine::GameObject* object =
        manager.scene().pool().Instantiate(prefab, WeaponValues::TurretPosition(), manager.gameObject());
    if (!object) return;
    auto* weapon = object->GetComponent<Weapon>();
    if (!weapon) {
      engine::Log::Error("{}: template '{}' has no {}", managerName, prefab, weaponName);
      manager.scene().Destroy(object);
      return;
    }
    object->SetActive(true);
    live.push_back(weapon);
    start(*weapon);
  }
}
