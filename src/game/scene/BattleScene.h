#pragma once
// Builds the battle into the scene: the turret with its fire point, range indicator and effects, one
// battlefield map per world with the "OutMap" bounds, the wave generator with its spawn points, and
// the templates the battle spawns (one per enemy kind, the health bar, both shots, the hit and death
// effects, the pickup), and the battle object (BattleDirector) that follows the game controller.

namespace engine {
class Scene;
}
class BattleDirector;
class GameManager;

class BattleScene {
 public:
  // Physics layers of the battle (enemies are EnemyController::kEnemyLayer).
  static constexpr int kTurretProjectileLayer = 9;
  static constexpr int kEnemyProjectileLayer = 10;
  static constexpr int kTowerLayer = 11;
  static constexpr int kOutMapLayer = 12;

  // Half the battlefield's size in world units (the portrait screen at the camera's scale).
  static constexpr float kMapHalfWidth = 5.4f;
  static constexpr float kMapHalfHeight = 9.6f;

  // Needs gm.configManager (created when missing); its records are read now, so the enemy templates
  // match the configured kinds. Sets gm.turretController, gm.enemyGenerator, gm.turretTransform and
  // gm.mapList.
  static void Build(engine::Scene& scene, GameManager& gm);
  // The battle object of a scene the battle was built into (on "Battle"); null when there is none.
  static BattleDirector* Director(engine::Scene& scene);
  // Registers the templates alone (tests that build their own objects).
  static void RegisterTemplates(GameManager& gm);
};
