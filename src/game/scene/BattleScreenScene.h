#pragma once
// Builds the battle side of the interface into the scene's "Canvas": the battle screen (GameView)
// with its upgrade board, the enemy information pop-up, the home currency bar, the turret-upgrade
// guide (TWUpView), the layer the floating texts rise in, and the reward coin stream in the world.
// Registers the templates they spawn (the three floating texts, the upgrade rows, the turret's
// upgrade burst) and connects the screen to the signals of the game controller, the upgrade lines,
// the turret, the wave generator and the battle object.
//
// Build it after the battle (BattleScene::Build): it connects to the battle's parts.

#include <string>

#include <nlohmann/json.hpp>

#include "game/ui/battle/UpgradeItem.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class GameManager;
class UIManager;

class BattleScreenScene {
 public:
  static constexpr const char* kGiftTextTemplate = "Prefabs/FloatingText_Gift";
  static constexpr const char* kAttackTextTemplate = "Prefabs/FloatingText_Attack";
  static constexpr const char* kEffectTextTemplate = "Prefabs/FloatingText_Effect";
  static constexpr const char* kRowTemplate = "Prefabs/UpgradeItem";
  static constexpr const char* kFactoryRowTemplate = "Prefabs/UpgradeItem_Factory";
  static constexpr const char* kUpgradeFxTemplate = "Prefabs/UpgradeTurretFx";

  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  // The templates alone (tests that build their own objects).
  static void RegisterTemplates();
  // One upgrade row, inactive: coins and in-battle levels, or gold and permanent levels.
  static engine::GameObject* BuildUpgradeRow(engine::Scene& scene, UpgradeItem::TYPE type);
  // {class name: on screen} for every view built here (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
};
