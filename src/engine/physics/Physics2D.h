#pragma once
// The scene's 2D trigger world: overlap queries and trigger-enter contacts between registered
// colliders, with a uniform-grid broad phase so the cost grows linearly with the number of colliders.
//
// Contacts. Step (once a frame, after the updates, routines and tweens) finds the pairs in contact
// and sends OnTriggerEnter(other) to every component of both objects, once per new contact: a pair
// that stays in contact gets no more events until it separates, or one side is disabled or
// re-enabled. A pair needs a body on at least one side, a trigger on at least one side, two objects
// and colliding layers. Colliders are swept: a collider is tested along the segment from its centre
// at the previous Step to its centre now, relative to the other collider's own motion over the frame,
// so a projectile crossing an enemy within one frame reports the contact. Boxes stay axis-aligned
// while they sweep, which makes box sweeps exact. The first Step after a collider registers is not
// swept, so a respawned object is never swept from its old pooled place; after ResetSweep the next
// sweep starts where the object was teleported to.
//
// Order. Colliders are ordered by registration id (the order of their latest enable). Query results
// come in ascending id; events come sorted by the pair (lower id, higher id), and within a pair the
// lower id's object hears first. The order depends on neither positions nor the grid.
//
// Queries see current positions, not those of the last Step. The grid of the last Step holds each
// collider's box grown by the distance it may travel before the next Step (1.5 times its motion over
// the last frame, rescaled when the battle speed rises, plus queryMargin), and every candidate is then
// tested exactly where it is now. A collider that ResetSweep announces as teleported, or that registers
// again (a pooled object coming back), is filed at its new place with the same allowance: so place an
// object before activating it, as ObjectPool::Spawn does, or call ResetSweep after moving it. A
// collider whose speed has never been measured (a new one) is tested directly. An active object that
// jumps further than its allowance between Steps must call ResetSweep.
//
// Handlers may disable, deactivate, despawn or destroy either object: every delivery first checks
// that both colliders are still registered, enabled and not being destroyed, and a dropped pair sends
// nothing more.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider2D;
class GameObject;

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;

  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // Grid cell size in world units; the grid grows it by itself when colliders spread very far.
  void SetCellSize(float size);
  float cellSize() const { return cell; }
  // Extra distance queries allow for motion between Steps beyond the predicted one.
  void SetQueryMargin(float margin);
  float queryMargin() const { return margin; }

  // All layer pairs collide until told otherwise; the matrix is symmetric.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // The mask with a bit for each listed layer (layers outside 0..31 are skipped).
  static int LayerMask(std::initializer_list<int> layers);

  // Enabled colliders of active objects whose shape touches the circle now, in ascending
  // registration id; layerMask -1 means every layer.
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = -1);
  // The same into results (cleared first), reusing its storage; returns the count.
  size_t OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results, int layerMask = -1);

  // The frame's contacts and their events.
  void Step();

  size_t colliderCount() const { return liveCount; }
  // Pairs in contact at the last Step.
  size_t contactCount() const { return contactKeys.size(); }

 private:
  friend class Collider2D;

  // A registered collider's geometry for one build of the grid.
  struct Proxy {
    Collider2D* collider = nullptr;  // null: not in contact tests or the grid (being destroyed, bad shape)
    GameObject* owner = nullptr;
    Vector2 from, to;  // centre at the previous Step and now
    Vector2 half;      // half size of the box, or radius both ways for a circle
    float radius = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // swept bounds, for contacts
    float gridMinX = 0, gridMinY = 0, gridMaxX = 0, gridMaxY = 0;  // swept and predicted, for the grid
    int cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;
    int layer = 0;
    bool isBox = false, body = false, trigger = false, large = false;
  };
  struct Contact {
    uint64_t first, second;  // registration ids, first < second
    uint32_t firstSlot, secondSlot;
  };
  // A grid entry carries its collider's cell box, so most candidates are rejected from the cell's
  // own contiguous memory without visiting the collider.
  struct CellItem {
    float minX, minY, maxX, maxY;
    uint32_t slot;
  };
  // A teleported collider's entry in one cell, chained from looseHead.
  struct LooseNode {
    CellItem item;
    int32_t next;
  };
  using Key = std::pair<uint64_t, uint64_t>;

  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Teleported(Collider2D& collider);
  // Adds the collider's entry at its current place to the cells, or lists it for direct tests.
  void File(Collider2D& collider, Vector2 center, Vector2 half);
  float Allowance(const Collider2D& collider, float predictDelta) const;

  void Compact();
  void FillProxy(uint32_t slot, bool swept);
  // Files every proxy with room for predictDelta seconds of its motion.
  void BuildGrid(float predictDelta);
  int CellX(float x) const;
  int CellY(float y) const;
  void FindContacts();
  void TestPair(uint32_t i, uint32_t j);
  void Deliver();
  Collider2D* Resolve(uint32_t slot, uint64_t id) const;
  void RebuildForQueries();
  uint32_t NextMark();
  static int LayerOf(const GameObject& owner);

  float cell = 1.0f;
  float margin = 0.25f;
  std::array<uint32_t, kLayerCount> layerMatrix{};

  // Registered colliders in registration order; removal leaves a null until the next Step compacts,
  // so slots stay valid for the grid and for pending events in between.
  std::vector<Collider2D*> registered;
  size_t liveCount = 0;
  uint64_t nextId = 1;

  // The grid of the last build: each cell's entries are cellItems[cellStart[c] .. cellStart[c + 1]),
  // with colliders too big for it kept aside.
  std::vector<Proxy> proxies;
  std::vector<uint32_t> cellStart;
  std::vector<CellItem> cellItems;
  std::vector<uint32_t> largeSlots;
  std::vector<uint32_t> bodySlots;  // grid-sized bodies, which look for partners
  std::vector<uint32_t> looseSlots;  // tested directly by every query
  std::vector<int32_t> looseHead;    // per cell, the first node of colliders filed since the build
  std::vector<LooseNode> looseNodes;
  float gridMinX = 0, gridMinY = 0, gridInv = 1;
  int gridW = 0, gridH = 0;
  bool gridBuilt = false;
  float gridDeltaTime = 0;

  std::vector<uint32_t> stamp;  // per slot, dedupes candidates within one query or one body's scan
  uint32_t markCounter = 0;
  std::vector<uint32_t> hits;

  std::vector<Contact> contacts;
  std::vector<Key> contactKeys;  // sorted, the pairs in contact at the last Step
  std::vector<Key> nextKeys;
  std::vector<Contact> fresh;
  bool delivering = false;
};

}  // namespace engine
