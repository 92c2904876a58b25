/*
 * Assembles the battle: Build makes sure the configuration is loaded, sets which layers collide,
 * registers the pool templates, then creates a "Battle" object holding the maps, the turret and
 * the enemy generator. Enemies, shots, health bars, pickups and effects are not placed here; they
 * are registered as recipes that the object pool runs when it needs an instance. The configuration
 * comes first because the enemy templates, the number of maps and the spawn points are derived
 * from it. At the end the pieces are tied together through pointers in GameManager, DeveloperKeys
 * and BattleDirector, and Director finds that last one again by the name "Battle".
 */
#include "game/scene/BattleScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpriteAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/EnemyProjectile.h"
#include "game/battle/RemoveObject.h"
#include "game/battle/SortingLayerBaseOnYAxis.h"
#include "game/battle/TurretController.h"
#include "game/battle/TurretProjectile.h"
#include "game/core/ConfigLoader.h"
#include "game/core/ConfigManager.h"
#include "game/battle/BattleDirector.h"
#include "game/battle/DeveloperKeys.h"
#include "game/core/GameManager.h"
#include "game/core/GiftItem.h"

namespace {

constexpr int kMapSortingOrder = -1000000;  // below anything sorted by height
constexpr int kBarSortingOrder = 1000000;   // health bars above every enemy
constexpr float kOutMapThickness = 1.0f;
// These names are the pool's keys. The same constant registers a template and is handed to the
// component that uses it, so the two cannot drift apart.
constexpr const char* kEnemyProjectileTemplate = "Prefabs/EnemyProjectile";
constexpr const char* kTurretProjectileTemplate = "Prefabs/TurretProjectile";
constexpr const char* kBloodFx = "Prefabs/BloodFx";
constexpr const char* kExplosionFx = "Prefabs/ExplosionFx";
constexpr const char* kTurretHitFx = "Prefabs/TurretProjectileFx";
constexpr const char* kEnemyHitFx = "Prefabs/EnemyProjectileFx";
constexpr const char* kLifeStealFx = "Prefabs/LifeStealFx";

// Templates are built inactive, so their components wake only once Spawn has placed them.
engine::GameObject* NewInactive(engine::Scene& scene, const std::string& name) {
  engine::GameObject* object = scene.CreateObject(name);
  object->SetActive(false);
  return object;
}

// Returns the renderer so a caller can adjust it further, as the health bar does with its pivot.
engine::SpriteRenderer* AddSprite(engine::GameObject* object, const std::string& sprite, engine::Vector2 size,
                                  int order = 0) {
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->sortingOrder = order;
  return renderer;
}

// A short burst that returns itself to the pool when it is over.
void RegisterEffect(const std::string& name, engine::Color color, int burst, float life) {
  // The recipe runs later, so it captures copies of the arguments. The object takes the part of
  // the name after the last slash, "Prefabs/BloodFx" giving "BloodFx"; without a slash, rfind
  // returns npos, adding 1 wraps to 0 and the whole name is kept.
  engine::ObjectPool::RegisterTemplate(name, [name, color, burst, life](engine::Scene& scene) {
    engine::GameObject* fx = NewInactive(scene, name.substr(name.rfind('/') + 1));
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    particles->startColor = color;
    // Same colour with zero alpha, so the particles fade out without shifting in hue.
    particles->endColor = {color.r, color.g, color.b, 0};
    particles->burstCount = burst;
    particles->lifetime = life;
    particles->duration = 0.05f;
    particles->playOnEnable = true;
    // The object has to outlive its particles. One born at the very end of the 0.05 duration is
    // gone at life + 0.05, so the margin of 0.1 leaves some slack: blood, with a life of 0.5, is
    // removed after 0.6.
    fx->AddComponent<RemoveObject>()->removeAfter = life + 0.1f;
    return fx;
  });
}

// Attack does not loop and names Idle as its follow-up, so it ends by itself, while Idle and Walk
// are switched by the "Walk" parameter: true leads into Walk, false back to Idle. Die has no
// follow-up, and no transition here leads from it to another state, so a dead enemy stays down
// until it is taken away. The state names are repeated as clip names in AddEnemySpriteAnimation;
// rename them in both places.
void AddEnemyAnimator(engine::GameObject* enemy) {
  auto* animator = enemy->AddComponent<engine::Animator>();
  animator->AddState({"Idle", 1.0f, true, "", {}, {}});
  animator->AddState({"Walk", 0.6f, true, "", {}, {}});
  animator->AddState({"Attack", 0.35f, false, "Idle", {}, {}});
  animator->AddState({"Die", 0.9f, false, "", {}, {}});
  animator->AddTransition({"", "Die", "Die", true, true});
  animator->AddTransition({"Idle", "Attack", "Attack", false, true});
  animator->AddTransition({"Walk", "Attack", "Attack", false, true});
  animator->AddTransition({"Idle", "Walk", "Walk", false, true});
  animator->AddTransition({"Attack", "Walk", "Walk", false, true});
  animator->AddTransition({"Walk", "Idle", "Walk", false, false});
}

// The pictures of one enemy kind: its base sprite and the frames beside it named by suffix.
struct EnemyFrames {
  std::string base, walk, attack;
};

// Looked up once, when the template is registered: a missing frame shows the base picture.
std::string FrameOr(const std::string& base, const char* suffix) {
  const std::string frame = base + suffix;
  const std::vector<std::string> pictures{".svg", ".png"};
  // The result is a name without its extension, since either an .svg or a .png counts as present.
  if (engine::Resources::Exists(frame, pictures)) return frame;
  // Warns when there is a base picture to fall back on. If that is missing too, the base name is
  // returned without a message from here.
  if (engine::Resources::Exists(base, pictures))
    engine::Log::Warning("enemy sprite '{}' has no frame '{}'; its base picture stands in", base, frame);
  return base;
}

// For "Sprites/Enemies/Enemy_3" this looks for "Enemy_3_Walk2" and "Enemy_3_Attack" in the same
// folder. Where one is missing, its field equals base, so the Walk clip then alternates between
// two identical pictures and the movement alone shows the step.
EnemyFrames FramesOf(const std::string& sprite) {
  return {sprite, FrameOr(sprite, "_Walk2"), FrameOr(sprite, "_Attack")};
}

// Shows the animator's state on the body: the walk alternates two steps, the attack lunges at the
// turret in its attack pose, and the dead fall over and fade while they vanish.
void AddEnemySpriteAnimation(engine::GameObject* enemy, engine::SpriteRenderer* body, const EnemyController* controller,
                             const EnemyFrames& frames) {
  using Motion = engine::SpriteAnimation::Motion;
  auto* animation = enemy->AddComponent<engine::SpriteAnimation>();
  animation->target = body;
  // A pointer to the controller's own field, not a copy, so the lunge follows the direction as it
  // changes. Both components sit on the same enemy object, which keeps the address valid for as
  // long as they live together.
  animation->lungeDirection = &controller->moveDir;
  animation->AddClip({"Idle", {frames.base}, Motion::None});
  animation->AddClip({"Walk", {frames.base, frames.walk}, Motion::Walk});
  animation->AddClip({"Attack", {frames.attack}, Motion::Lunge});
  animation->AddClip({"Die", {frames.base}, Motion::Fall});
}

// Turns one configured kind into a pool template. Missing settings get defaults: an empty template
// name or sprite is derived from the ID, and a scale or attack interval of zero or less becomes 1.
// The picture lookup happens here, once per kind, and not for each enemy created.
void RegisterEnemy(int enemyID, const Enemy& kind) {
  const std::string templateName = kind.templateName.empty() ? Enemy::TemplateNameFor(enemyID) : kind.templateName;
  const std::string sprite = kind.sprite.empty() ? "Sprites/Enemies/Enemy_" + std::to_string(enemyID) : kind.sprite;
  const float scale = kind.bodyScale > 0 ? kind.bodyScale : 1.0f;
  const bool isBoss = kind.isBoss;
  const bool ranged = kind.atkType == Enemy::AttackType::RANGE;
  const float interval = kind.attackInterval > 0 ? kind.attackInterval : 1.0f;
  const EnemyFrames frames = FramesOf(sprite);
  // Captures by value on purpose: the recipe runs long after this call returns, when the reference
  // to the configured kind may no longer be valid.
  engine::ObjectPool::RegisterTemplate(templateName, [=](engine::Scene& scene) {
    engine::GameObject* enemy = NewInactive(scene, "Enemy_" + std::to_string(enemyID));
    enemy->tag = EnemyController::kEnemyTag;
    enemy->layer = EnemyController::kEnemyLayer;

    // Two objects: the root and the picture, which moves on its own (walk, lunge, fall, scatter).
    // The health bar and the poison effect come when first needed; the bar and the shots hang at
    // fixed places on the root.
    engine::GameObject* body = enemy->CreateChild("Body");
    // Each body measure is multiplied by the scale so that they stay in proportion. With a scale
    // of 2 the picture is 1.2 units square, the collision radius 0.44 and the health bar sits 0.84
    // above the root.
    engine::SpriteRenderer* bodySprite = AddSprite(body, sprite, {0.6f * scale, 0.6f * scale}, 1);

    // The collider is on the root, not on the body, so the lunge and fall of the picture do not
    // move the area that can be hit.
    auto* collider = enemy->AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.22f * scale;
    collider->isTrigger = true;

    auto* controller = enemy->AddComponent<EnemyController>();
    controller->enemyID = enemyID;
    controller->isBoss = isBoss;
    // Any attack type other than RANGE is treated as melee.
    controller->currentType = ranged ? EnemyController::TYPE::RANGE : EnemyController::TYPE::MELEE;
    // Despite its name, this field receives the configured interval between attacks, not a rate.
    controller->attackSpeed = interval;
    controller->healthBarOffset = {0, 0.42f * scale, 0};
    controller->enemyProjectile = kEnemyProjectileTemplate;
    controller->firePosOffset = {0.15f * scale, 0.2f * scale, 0};
    controller->bloodFx = kBloodFx;
    controller->explosionFx = kExplosionFx;
    controller->partScale = scale;
    controller->bodyParts = {body};
    controller->collisionShape = collider;
    AddEnemyAnimator(enemy);
    AddEnemySpriteAnimation(enemy, bodySprite, controller, frames);
    enemy->AddComponent<SortingLayerBaseOnYAxis>()->type = SortingLayerBaseOnYAxis::TypeSorting::Update;
    return enemy;
  });
}

// The two shots differ in picture, component, hit effect and, above all, layer: SetLayers decides
// by layer what a shot can hit, so a shot on the wrong layer would pass through its targets.
void RegisterShots() {
  engine::ObjectPool::RegisterTemplate(kTurretProjectileTemplate, [](engine::Scene& scene) {
    engine::GameObject* shot = NewInactive(scene, "TurretProjectile");
    shot->layer = BattleScene::kTurretProjectileLayer;
    AddSprite(shot, "Sprites/Projectiles/TurretProjectile", {0.22f, 0.12f}, 50);
    auto* collider = shot->AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.07f;
    collider->isTrigger = true;
    collider->hasBody = true;
    shot->AddComponent<TurretProjectile>()->projectileFx = kTurretHitFx;
    return shot;
  });
  engine::ObjectPool::RegisterTemplate(kEnemyProjectileTemplate, [](engine::Scene& scene) {
    engine::GameObject* shot = NewInactive(scene, "EnemyProjectile");
    shot->layer = BattleScene::kEnemyProjectileLayer;
    AddSprite(shot, "Sprites/Projectiles/EnemyProjectile", {0.18f, 0.18f}, 50);
    auto* collider = shot->AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.07f;
    collider->isTrigger = true;
    collider->hasBody = true;
    shot->AddComponent<EnemyProjectile>()->projectileFx = kEnemyHitFx;
    return shot;
  });
}

void RegisterSmallTemplates() {
  engine::ObjectPool::RegisterTemplate(EnemyController::kHealthBarTemplate, [](engine::Scene& scene) {
    engine::GameObject* bar = NewInactive(scene, "EnemyHPBar");
    AddSprite(bar, "Sprites/Enemies/HPBarBack", {0.5f, 0.07f}, kBarSortingOrder);
    engine::GameObject* fill = bar->CreateChild("Fill");
    // Half the bar's width to the left, matching the left-hand pivot set below. A full bar runs
    // from -0.25 to 0.25; at 40% health the 0.2 that remains runs from -0.25 to -0.05, so the left
    // edge stays put.
    fill->transform()->localPosition = {-0.25f, 0, 0};
    auto* renderer = AddSprite(fill, "Sprites/Enemies/HPBarFill", {0.5f, 0.07f}, kBarSortingOrder + 1);
    renderer->pivot = {0, 0.5f};  // shrinks towards the left as health goes
    return bar;
  });
  engine::ObjectPool::RegisterTemplate(EnemyController::kPoisonFxTemplate, [](engine::Scene& scene) {
    engine::GameObject* poison = NewInactive(scene, "PoisonFx");
    AddSprite(poison, "Sprites/Effects/Poison", {0.5f, 0.5f}, 2);
    return poison;
  });
  engine::ObjectPool::RegisterTemplate("Prefabs/GiftItem", [](engine::Scene& scene) {
    engine::GameObject* gift = NewInactive(scene, "GiftItem");
    AddSprite(gift, "Sprites/Pickups/Coin", {0.35f, 0.35f}, 200);
    gift->AddComponent<GiftItem>()->spriteList = {"Sprites/Pickups/Coin", "Sprites/Pickups/Gold"};
    return gift;
  });
  RegisterEffect(kBloodFx, engine::Color::Hex(0xB3261E), 14, 0.5f);
  RegisterEffect(kExplosionFx, engine::Color::Hex(0xF5A623), 24, 0.6f);
  RegisterEffect(kTurretHitFx, engine::Color::Hex(0xFFE08A), 6, 0.25f);
  RegisterEffect(kEnemyHitFx, engine::Color::Hex(0xE86A5C), 6, 0.25f);
  RegisterEffect(kLifeStealFx, engine::Color::Hex(0x5CD67A), 8, 0.5f);
}

// Uses the manager GameManager already has, or creates one. The caller gets a reference to that
// same component, not a copy.
ConfigManager& EnsureConfig(engine::Scene& scene, GameManager& gm) {
  if (!gm.configManager) {
    engine::GameObject* holder = scene.CreateObject("ConfigManager");
    gm.configManager = holder->AddComponent<ConfigManager>();
  }
  ConfigManager& config = *gm.configManager;
  // Read now rather than at creation: the templates below are made from the configured kinds.
  if (config.loadFromResources) {
    ConfigLoader::LoadAll(config);
    // Cleared so that a later call keeps the values in memory, including any changed since, and
    // does not read the resources again.
    config.loadFromResources = false;
  }
  return config;
}

// Switches off seven pairs and leaves the others as the physics world has them, so a newly added
// layer needs its own entries here. Shots pass through their own side and through each other, and
// enemies neither collide among themselves nor with the turret.
void SetLayers(engine::Scene& scene) {
  engine::Physics2D& physics = scene.physics();
  const int enemy = EnemyController::kEnemyLayer;
  const int turretShot = BattleScene::kTurretProjectileLayer;
  const int enemyShot = BattleScene::kEnemyProjectileLayer;
  const int tower = BattleScene::kTowerLayer;
  // Only the pairs that mean something: turret shots meet enemies and the bounds, enemy shots the
  // tower and the bounds.
  physics.SetLayerCollision(turretShot, turretShot, false);
  physics.SetLayerCollision(turretShot, enemyShot, false);
  physics.SetLayerCollision(turretShot, tower, false);
  physics.SetLayerCollision(enemyShot, enemyShot, false);
  physics.SetLayerCollision(enemyShot, enemy, false);
  physics.SetLayerCollision(enemy, enemy, false);
  physics.SetLayerCollision(enemy, tower, false);
}

// Creates the turret with its child objects first, then adds the controller and hands it the
// finished parts. The dust is passed as a particle system, but the shield and the revive blast as
// whole objects, which start inactive.
TurretController* BuildTurret(engine::Scene& scene, engine::GameObject* battle) {
  engine::GameObject* turret = scene.CreateObject("Turret", battle);
  turret->tag = TurretController::kTowerTag;
  turret->layer = BattleScene::kTowerLayer;
  AddSprite(turret, "Sprites/Turret/Turret", {1.1f, 1.1f}, 10);
  auto* collider = turret->AddComponent<engine::CircleCollider2D>();
  collider->radius = 0.4f;
  collider->isTrigger = true;

  engine::GameObject* firePoint = turret->CreateChild("FirePoint");
  firePoint->transform()->localPosition = {0, 0.3f, 0};
  engine::GameObject* range = turret->CreateChild("AttackRange");
  // At the indicator's scale (range value x 0.5 / 25) a 5.4-unit picture spans the firing circle.
  AddSprite(range, "Sprites/Turret/AttackRange", {5.4f, 5.4f}, kMapSortingOrder + 1);
  engine::GameObject* shield = turret->CreateChild("ShieldFx");
  AddSprite(shield, "Sprites/Turret/Shield", {1.5f, 1.5f}, 11);
  shield->SetActive(false);
  engine::GameObject* dust = turret->CreateChild("DustFx");
  auto* dustParticles = dust->AddComponent<engine::ParticleSystem>();
  dustParticles->startColor = engine::Color::Hex(0x8C7B6B);
  dustParticles->burstCount = 10;
  engine::GameObject* reviveFx = turret->CreateChild("TurretReviveFx");
  auto* blast = reviveFx->AddComponent<engine::ParticleSystem>();
  blast->startColor = engine::Color::Hex(0x7FD3FF);
  blast->burstCount = 40;
  blast->speedMin = 3;
  blast->speedMax = 6;
  // Activating the object is what sets off the blast, which is why it is switched off below until
  // a revive.
  blast->playOnEnable = true;
  reviveFx->SetActive(false);

  auto* controller = turret->AddComponent<TurretController>();
  controller->turretCenter = turret->transform();
  controller->firePoint = firePoint->transform();
  controller->attackRangeSpr = range->transform();
  // Built from the same constant the enemy templates use for their layer; if the two differed, the
  // turret's mask would not match the enemies.
  controller->enemyMask = engine::Physics2D::LayerMask({EnemyController::kEnemyLayer});
  controller->turretProjectile = kTurretProjectileTemplate;
  controller->shieldFx = shield;
  controller->dustFx = dustParticles;
  controller->turretReviveFx = reviveFx;
  controller->lifeStealFxPrefab = kLifeStealFx;
  return controller;
}

// The strip is a child of its map, so its position is relative to the map and it is switched on
// and off with it.
void AddOutMap(engine::Scene& scene, engine::GameObject* map, const char* name, engine::Vector3 at, engine::Vector2 size) {
  engine::GameObject* bound = scene.CreateObject(name, map);
  bound->tag = "OutMap";
  bound->layer = BattleScene::kOutMapLayer;
  bound->transform()->localPosition = at;
  auto* box = bound->AddComponent<engine::BoxCollider2D>();
  box->size = size;
  box->isTrigger = true;
}

void BuildMaps(engine::Scene& scene, engine::GameObject* battle, GameManager& gm, int worlds) {
  const float w = BattleScene::kMapHalfWidth;
  const float h = BattleScene::kMapHalfHeight;
  const float t = kOutMapThickness;
  // GameManager's list may still hold maps from an earlier build. Without clearing it, the new
  // maps would land behind the old ones and index i would no longer mean world i + 1.
  gm.mapList.clear();
  for (int i = 0; i < worlds; ++i) {
    engine::GameObject* map = scene.CreateObject("Map_" + std::to_string(i + 1), battle);
    AddSprite(map, "Sprites/Maps/World_" + std::to_string(i + 1), {2 * w, 2 * h}, kMapSortingOrder);
    // Each strip's centre lies half a thickness outside the map, so its inner edge falls exactly
    // on the border: with t = 1 the top strip covers h to h + 1. Top and bottom are longer by t at
    // both ends, which closes the corners the side strips leave open.
    AddOutMap(scene, map, "OutMapTop", {0, h + t / 2}, {2 * w + 2 * t, t});
    AddOutMap(scene, map, "OutMapBottom", {0, -h - t / 2}, {2 * w + 2 * t, t});
    AddOutMap(scene, map, "OutMapLeft", {-w - t / 2, 0}, {t, 2 * h});
    AddOutMap(scene, map, "OutMapRight", {w + t / 2, 0}, {t, 2 * h});
    // The first world starts visible; the others are built but inactive, along with their bounds.
    map->SetActive(i == 0);
    gm.mapList.push_back(map);
  }
}

// The generator is given the position lists, not the SpawnPoint objects, which are created beside
// it from the same values. Boss positions get no such objects.
EnemyGenerator* BuildGenerator(engine::Scene& scene, engine::GameObject* battle, const ConfigManager& config) {
  engine::GameObject* holder = scene.CreateObject("EnemyGenerator", battle);
  engine::GameObject* points = scene.CreateObject("SpawnPoints", holder);
  for (size_t i = 0; i < config.enemyGenPosList.size(); ++i) {
    engine::GameObject* point = scene.CreateObject("SpawnPoint_" + std::to_string(i), points);
    point->transform()->localPosition = config.enemyGenPosList[i];
  }
  auto* generator = holder->AddComponent<EnemyGenerator>();
  generator->levelData = config.levelData;
  generator->enemyGenPosList = config.enemyGenPosList;
  generator->bossEnemyGenPosList = config.bossEnemyGenPosList;
  return generator;
}

}  // namespace

// An enemy's ID is its index in the configured list, so reordering that list changes which kind an
// ID means. Without a configuration manager no enemy kinds are registered, but shots, bars,
// pickups and effects still are.
void BattleScene::RegisterTemplates(GameManager& gm) {
  if (gm.configManager) {
    const auto& kinds = gm.configManager->enemyConfig.enemyList;
    for (size_t i = 0; i < kinds.size(); ++i) RegisterEnemy(static_cast<int>(i), kinds[i]);
  }
  RegisterShots();
  RegisterSmallTemplates();
}

// Returns null when the scene has no "Battle" object or that object carries no director, so
// callers must check.
BattleDirector* BattleScene::Director(engine::Scene& scene) {
  engine::GameObject* battle = scene.FindObject("Battle", true);
  return battle ? battle->GetComponent<BattleDirector>() : nullptr;
}

void BattleScene::Build(engine::Scene& scene, GameManager& gm) {
  ConfigManager& config = EnsureConfig(scene, gm);
  SetLayers(scene);
  RegisterTemplates(gm);

  engine::GameObject* battle = scene.CreateObject("Battle");
  // Added before the turret and generator exist; their pointers are filled in further down.
  auto* keys = battle->AddComponent<DeveloperKeys>();
  auto* director = battle->AddComponent<BattleDirector>();
  // One world per entry in the level data, but at least one, so that even an empty configuration
  // gives a visible map and a first entry in mapList.
  const int worlds = std::max<int>(1, static_cast<int>(config.levelData.size()));
  BuildMaps(scene, battle, gm, worlds);
  TurretController* turret = BuildTurret(scene, battle);
  EnemyGenerator* generator = BuildGenerator(scene, battle, config);
  gm.turretController = turret;
  gm.enemyGenerator = generator;
  gm.turretTransform = turret->transform();
  keys->game = &gm;
  keys->generator = generator;
  director->turret = turret;
  director->generator = generator;
  // Called after the director's turret and generator are set, so both are in place when it starts
  // listening.
  director->ListenTo(gm);
  // An empty list does not stop the build: the battle is complete except that the generator holds
  // no ordinary spawn positions.
  if (config.enemyGenPosList.empty()) engine::Log::Warning("battle: the configuration has no spawn point");
}
