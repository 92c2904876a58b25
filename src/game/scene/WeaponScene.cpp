/*
 * Prepares the ally weapons for a battle scene: their collision rules, the pool templates they are
 * created from, three manager objects and the slow card's ground disc. Each template is a builder
 * function registered under a name from WeaponScene, and managers and controllers are handed that
 * name rather than an object, so the string is the only link between them. A builder switches its
 * object off, adds the parts, then passes them to the weapon's controller. Build runs all steps
 * and publishes the managers on the GameManager; RegisterTemplates alone leaves layers and scene
 * objects untouched.
 */
#include "game/scene/WeaponScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleDirector.h"
#include "game/battle/EnemyController.h"
#include "game/battle/RemoveObject.h"
#include "game/battle/weapons/CardPoisonSatelliteCollisionController.h"
#include "game/battle/weapons/CardSlowRangeEffectController.h"
#include "game/battle/weapons/FireBallManager.h"
#include "game/battle/weapons/Fireball.h"
#include "game/battle/weapons/LandBomb.h"
#include "game/battle/weapons/LandBombsManager.h"
#include "game/battle/weapons/MissileController.h"
#include "game/battle/weapons/MissilesManager.h"
#include "game/core/GameManager.h"
#include "game/scene/BattleScene.h"

namespace {

// Drawing orders: the slow disc and the mines lie on the ground under everything that is sorted by
// height (about +-100000); fireballs, missiles and blasts fly above it.
constexpr int kSlowRangeOrder = -600000;
// Above the slow disc, so a mine standing inside the slow range stays visible; the mine's light
// takes the next order up.
constexpr int kMineOrder = -500000;
// The poison trail draws at one less, so the smoke passes behind the ball that drops it.
constexpr int kFireballOrder = 500000;
// A blast uses two orders, 550000 for its sprite and 550001 for its particles, and both stay below
// the missiles at 600000.
constexpr int kBlastOrder = 550000;
constexpr int kMissileOrder = 600000;

// A mask holding the enemy layer alone, shared by the poison trail, the mine and the missile.
int EnemyMask() { return engine::Physics2D::LayerMask({EnemyController::kEnemyLayer}); }

// Templates are built inactive, so their components wake only once they have been placed.
engine::GameObject* NewInactive(engine::Scene& scene, const std::string& name) {
  engine::GameObject* object = scene.CreateObject(name);
  // Switched off before the caller adds a component, so controller fields can be filled in
  // afterwards without anything having woken on defaults.
  object->SetActive(false);
  return object;
}

// Returns the renderer so that the caller can pass it on to the weapon's controller. Size is in
// the same units as the collider radii, as the missile's blast shows.
engine::SpriteRenderer* AddSprite(engine::GameObject* object, const std::string& sprite, engine::Vector2 size,
                                  int order) {
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->sortingOrder = order;
  return renderer;
}

engine::CircleCollider2D* AddTrigger(engine::GameObject* object, float radius) {
  auto* collider = object->AddComponent<engine::CircleCollider2D>();
  collider->radius = radius;
  collider->isTrigger = true;
  // Enemies carry no body, so the weapon's side must, or no contact is ever reported.
  collider->hasBody = true;
  return collider;
}

// A short one-off spray, used by all three impact effects. The end colour repeats the start's red,
// green and blue with alpha 0, so particles fade out without shifting hue.
engine::ParticleSystem* AddBurst(engine::GameObject* object, engine::Color color, int count, float life,
                                 float speedMin, float speedMax) {
  auto* particles = object->AddComponent<engine::ParticleSystem>();
  particles->startColor = color;
  particles->endColor = {color.r, color.g, color.b, 0};
  particles->burstCount = count;
  particles->lifetime = life;
  particles->speedMin = speedMin;
  particles->speedMax = speedMax;
  particles->duration = 0.05f;
  // Starts the burst by itself on activation, so whoever creates the effect only has to place it
  // and switch it on.
  particles->playOnEnable = true;
  particles->sortingOrder = kBlastOrder + 1;
  return particles;
}

void RegisterFireball() {
  engine::ObjectPool::RegisterTemplate(WeaponScene::kFireballTemplate, [](engine::Scene& scene) {
    engine::GameObject* fireball = NewInactive(scene, "Fireball");
    // Puts the ball on the row that SetLayers limits to enemies; on another layer it would follow
    // that layer's contacts instead.
    fireball->layer = WeaponScene::kWeaponLayer;
    auto* renderer = AddSprite(fireball, "Sprites/Weapons/Fireball", {0.3f, 0.3f}, kFireballOrder);
    // Slightly inside the picture: the sprite is 0.3 wide, so its edge lies at 0.15 and the
    // trigger at 0.13.
    auto* collider = AddTrigger(fireball, 0.13f);
    // Added before the trail's parts, so each frame the fireball settles the trail before it runs.
    auto* controller = fireball->AddComponent<Fireball>();

    engine::GameObject* trail = fireball->CreateChild("PoisonTrail");
    auto* particles = trail->AddComponent<engine::ParticleSystem>();
    particles->startColor = engine::Color::Hex(0x7ED957, 0.9f);
    particles->endColor = engine::Color::Hex(0x3F8F2A, 0);
    particles->startSize = 0.14f;
    particles->endSize = 0.04f;
    particles->lifetime = 0.5f;
    particles->speedMin = 0;  // left behind where they were dropped, so they draw the path
    particles->speedMax = 0.05f;
    // With a lifetime of 0.5 this keeps about 30 x 0.5 = 15 puffs alive, which sets the length of
    // the visible path.
    particles->emissionRate = 30;
    particles->burstCount = 0;
    particles->duration = 1;
    particles->loop = true;
    particles->playOnEnable = true;
    particles->sortingOrder = kFireballOrder - 1;
    trail->AddComponent<CardPoisonSatelliteCollisionController>()->collisionLayers = EnemyMask();
    // The trail starts switched off on its own, so activating the fireball does not start it; the
    // Fireball component gets it as poisonTrail.
    trail->SetActive(false);

    controller->projectileFx = WeaponScene::kFireballHitFxTemplate;
    controller->poisonTrail = trail;
    controller->mRen = renderer;
    controller->mCol = collider;
    return fireball;
  });
  engine::ObjectPool::RegisterTemplate(WeaponScene::kFireballHitFxTemplate, [](engine::Scene& scene) {
    engine::GameObject* fx = NewInactive(scene, "FireballHitFx");
    AddBurst(fx, engine::Color::Hex(0xFF8C2E), 10, 0.3f, 1, 2.5f);
    // Longer than the 0.3 the particles live, so the effect is not removed while they are still
    // fading.
    fx->AddComponent<RemoveObject>()->removeAfter = 0.4f;
    return fx;
  });
}

void RegisterLandBomb() {
  engine::ObjectPool::RegisterTemplate(WeaponScene::kLandBombTemplate, [](engine::Scene& scene) {
    engine::GameObject* mine = NewInactive(scene, "LandBomb");
    mine->layer = WeaponScene::kWeaponLayer;
    auto* renderer = AddSprite(mine, "Sprites/Weapons/Mine", {0.32f, 0.32f}, kMineOrder);
    // Nearly the whole picture: half of the 0.32 sprite is 0.16.
    auto* collider = AddTrigger(mine, 0.15f);
    auto* animator = mine->AddComponent<engine::Animator>();
    animator->AddState({"LandBomb_Idle", 1.0f, true, "", {}, {}});
    // The appearing state runs once for 0.3 and names the idle state as its successor, so the two
    // name strings must stay equal.
    animator->AddState({LandBomb::kShowState, 0.3f, false, "LandBomb_Idle", {}, {}});
    engine::GameObject* light = mine->CreateChild("Light");
    light->transform()->localPosition = {0, 0.05f, 0};
    AddSprite(light, "Sprites/Weapons/MineLight", {0.1f, 0.1f}, kMineOrder + 1);

    auto* controller = mine->AddComponent<LandBomb>();
    // A template name, which must match the one registered below for the blast.
    controller->explosionEffect = WeaponScene::kLandBombExplosionTemplate;
    controller->enemyMask = EnemyMask();
    controller->mRen = renderer;
    controller->mCol = collider;
    controller->animator = animator;
    return mine;
  });
  engine::ObjectPool::RegisterTemplate(WeaponScene::kLandBombExplosionTemplate, [](engine::Scene& scene) {
    engine::GameObject* fx = NewInactive(scene, "LandBombExplosion");
    AddSprite(fx, "Sprites/Effects/Explosion", {0.9f, 0.9f}, kBlastOrder);
    AddBurst(fx, engine::Color::Hex(0xF5A623), 24, 0.5f, 1.5f, 3.5f);
    fx->AddComponent<RemoveObject>()->removeAfter = 0.5f;
    return fx;
  });
}

// Unlike the fireball and the mine, the missile gets no collider and no weapon layer. Its
// controller receives the enemy mask instead, and the explosion is sized from that controller's
// blast radius.
void RegisterMissile() {
  engine::ObjectPool::RegisterTemplate(WeaponScene::kMissileTemplate, [](engine::Scene& scene) {
    engine::GameObject* missile = NewInactive(scene, "Missile");
    AddSprite(missile, "Sprites/Weapons/Missile", {0.42f, 0.16f}, kMissileOrder);
    engine::GameObject* smoke = missile->CreateChild("Smoke");
    // Close to the left end of the sprite, which lies 0.42 / 2 = 0.21 from the centre, so the
    // smoke leaves the tail of a missile drawn pointing along x.
    smoke->transform()->localPosition = {-0.2f, 0, 0};
    auto* particles = smoke->AddComponent<engine::ParticleSystem>();
    particles->startColor = engine::Color::Hex(0xD8D8D8, 0.8f);
    particles->endColor = engine::Color::Hex(0x9A9A9A, 0);
    particles->lifetime = 0.4f;
    particles->speedMin = 0;
    particles->speedMax = 0.2f;
    particles->emissionRate = 25;
    particles->burstCount = 0;
    particles->duration = 1;
    particles->loop = true;
    particles->playOnEnable = true;
    particles->sortingOrder = kMissileOrder - 1;

    auto* controller = missile->AddComponent<MissileController>();
    controller->explosionPrefab = WeaponScene::kMissileExplosionTemplate;
    controller->enemyMask = EnemyMask();
    controller->moveSpeed = 4;  // from above the screen to the ground in a little over a second
    return missile;
  });
  engine::ObjectPool::RegisterTemplate(WeaponScene::kMissileExplosionTemplate, [](engine::Scene& scene) {
    engine::GameObject* fx = NewInactive(scene, "MissileExplosion");
    // As wide as the blast that hurts.
    AddSprite(fx, "Sprites/Effects/Explosion", {2 * MissileController::kBlastRadius, 2 * MissileController::kBlastRadius},
              kBlastOrder);
    AddBurst(fx, engine::Color::Hex(0xFF6B3D), 16, 0.4f, 1, 2.5f);
    // Just past the particles' life of 0.4, so the burst can finish.
    fx->AddComponent<RemoveObject>()->removeAfter = 0.45f;
    return fx;
  });
}

// Built straight into the scene, not as a template, since there is a single disc. The controller
// sits on the holder and not on the disc: the disc is switched off here, and a component on it
// would be off as well.
void BuildSlowRange(engine::Scene& scene, engine::GameObject* weapons) {
  engine::GameObject* holder = scene.CreateObject("CardSlowRangeEffect", weapons);
  engine::GameObject* disc = scene.CreateObject("SlowRange", holder);
  // Two across means a radius of 1 at scale 1.
  auto* renderer = AddSprite(disc, "Sprites/Effects/SlowRange", {2, 2}, kSlowRangeOrder);
  auto* particles = disc->AddComponent<engine::ParticleSystem>();
  particles->startSize = 0.12f;
  particles->endSize = 0.03f;
  particles->lifetime = 1.5f;
  particles->emissionRate = 12;
  particles->burstCount = 0;
  particles->duration = 1;
  particles->loop = true;
  particles->playOnEnable = true;
  particles->sortingOrder = kSlowRangeOrder + 1;
  // Hidden until switched on; particle colours are not set above because the lists below carry
  // them per world.
  disc->SetActive(false);

  auto* controller = holder->AddComponent<CardSlowRangeEffectController>();
  controller->spriteRendererEffect = renderer;
  controller->particleSystemEffect = particles;
  // One look per world, each a cold tint that reads against that world's ground.
  const unsigned tints[] = {0x5BC0EB, 0x7FDBFF, 0x9B8CFF, 0x4FD1C5, 0xA0E7FF, 0x6EA8FE};
  for (unsigned tint : tints) {
    // Both lists grow in the same pass, so one index gives a matching disc and particle look.
    // Index 0, for example, is 0x5BC0EB at alpha 0.22 for the disc, and from 0.8 down to 0 for the
    // particles. Six tints give indices 0 to 5.
    controller->effectColorByWorldList.push_back(engine::Color::Hex(tint, 0.22f));
    controller->effectMaterialByWorldList.push_back(
        {"", engine::Color::Hex(tint, 0.8f), engine::Color::Hex(tint, 0)});
  }
}

void SetLayers(engine::Scene& scene) {
  // The weapons meet enemies and nothing else: not each other, shots, the tower or the map bounds.
  engine::Physics2D& physics = scene.physics();
  // Writes the weapon layer's whole row instead of only enabling enemies, so the result does not
  // depend on earlier settings.
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer)
    physics.SetLayerCollision(WeaponScene::kWeaponLayer, layer, layer == EnemyController::kEnemyLayer);
}

}  // namespace

// Needs no scene, because each builder is given one when it runs.
void WeaponScene::RegisterTemplates() {
  RegisterFireball();
  RegisterLandBomb();
  RegisterMissile();
}

void WeaponScene::Build(engine::Scene& scene, GameManager& gm) {
  SetLayers(scene);
  RegisterTemplates();

  engine::GameObject* weapons = scene.CreateObject("Weapons");
  engine::GameObject* fireballs = scene.CreateObject("FireBallManager", weapons);
  auto* fireBallManager = fireballs->AddComponent<FireBallManager>();
  fireBallManager->fireballPrefab = kFireballTemplate;

  engine::GameObject* mines = scene.CreateObject("LandBombsManager", weapons);
  auto* landBombsManager = mines->AddComponent<LandBombsManager>();
  landBombsManager->landBombPrefab = kLandBombTemplate;

  engine::GameObject* missiles = scene.CreateObject("MissilesManager", weapons);
  // The manager's own position holds the launch offset, 1.2 sideways and 6.5 up, a straight
  // distance of about 6.6.
  missiles->transform()->localPosition = {kMissileLaunchX, kMissileLaunchY, 0};
  auto* missilesManager = missiles->AddComponent<MissilesManager>();
  missilesManager->missilePrefab = kMissileTemplate;

  BuildSlowRange(scene, weapons);

  gm.fireBallManager = fireBallManager;
  gm.landBombsManager = landBombsManager;
  gm.missilesManager = missilesManager;
  // Without a battle director the managers are still reachable through gm but join no parts list,
  // so the battle has to be built before the weapons for them to be included.
  if (BattleDirector* director = BattleScene::Director(scene))
    director->parts.insert(director->parts.end(), {fireBallManager, landBombsManager, missilesManager});
}
