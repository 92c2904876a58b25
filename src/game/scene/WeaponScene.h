#pragma once
// Builds the ally weapons into the scene: the fireball, land bomb and missile managers (set on the
// game controller), the slow card's range effect, and the templates the weapons create (fireball
// with its poison trail, mine, missile, and their effects). The weapons share one physics layer
// that meets only enemies.

namespace engine {
class Scene;
}
class GameManager;

class WeaponScene {
 public:
  static constexpr int kWeaponLayer = 13;

  static constexpr const char* kFireballTemplate = "Prefabs/Fireball";
  static constexpr const char* kFireballHitFxTemplate = "Prefabs/FireballHitFx";
  static constexpr const char* kLandBombTemplate = "Prefabs/LandBomb";
  static constexpr const char* kLandBombExplosionTemplate = "Prefabs/LandBombExplosion";
  static constexpr const char* kMissileTemplate = "Prefabs/Missile";
  static constexpr const char* kMissileExplosionTemplate = "Prefabs/MissileExplosion";

  // Where missiles start from, relative to their target point: they fall in from above the screen.
  static constexpr float kMissileLaunchX = 1.2f;
  static constexpr float kMissileLaunchY = 6.5f;

  // Sets gm.fireBallManager, gm.landBombsManager and gm.missilesManager, and adds them to the battle
  // object's parts when the battle was built first.
  static void Build(engine::Scene& scene, GameManager& gm);
  // Registers the templates alone (tests that build their own objects).
  static void RegisterTemplates();
};
