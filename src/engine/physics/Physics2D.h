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
// Queries see current positions, not those of the last Step. The grid is kept between Steps: each
// collider is filed under a box that covers its last sweep and the distance it may travel before the
// next Step (1.5 times its motion over the last frame, rescaled when the battle speed rises, plus
// queryMargin), and every candidate is then tested exactly where it is now. A Step re-files only the
// colliders that came within half the margin of their box's edge, so a walker is re-filed every few
// frames rather than every frame. A collider that ResetSweep announces as teleported, or that
// registers again (a pooled object coming back), is filed at its new place at once with the same
// allowance: so place an object before activating it, as ObjectPool::Spawn does, or call ResetSweep
// after moving it. A collider whose speed has never been measured (a new one) is tested directly. An
// active object that jumps further than its allowance between Steps must call ResetSweep.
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

  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // A box in world space; x0, y0 is its minimum corner.
  struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // A registered collider's state in the world, kept from Step to Step at its slot.
  struct Proxy {
    Collider2D* collider = nullptr;  // null: not in contact tests (free slot, being destroyed, bad shape)
    GameObject* owner = nullptr;     // set when it registers, so a Step can fetch it without the collider
    Vector2 from, to;  // centre at the previous Step and now
    Vector2 half;      // half size of the box, or radius both ways for a circle
    float radius = 0;
    Box swept;  // the sweep's bounds, for contacts
    Box filed;  // the box the grid holds it under
    int cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;
    int layer = 0;
    bool isBox = false, body = false, trigger = false;
    bool inGrid = false;   // filed: in the cells, or in largeSlots
    bool large = false;    // filed in largeSlots rather than the cells
    bool clamped = false;  // its box reaches past the grid's area
    // Its object is marked for destruction: kept here, so a Step need not read the object to know.
    bool ownerGone = false;
    uint32_t largeIndex = kNone, bodyIndex = kNone, looseIndex = kNone;  // places in those lists
  };
  struct Contact {
    uint64_t first, second;  // registration ids, first < second
    uint32_t firstSlot, secondSlot;
  };
  // A grid entry carries its collider's filed box, so most candidates are rejected from the cell's
  // own contiguous memory without visiting the collider.
  struct CellItem {
    float minX, minY, maxX, maxY;
    uint32_t slot;
    uint32_t nth;  // which of its collider's cells this is (row by row) when cellRefs track it, else kNone
  };
  using Key = std::pair<uint64_t, uint64_t>;
  using ListIndex = uint32_t Proxy::*;

  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Teleported(Collider2D& collider);
  void OwnerDestroyed(Collider2D& collider);
  float Allowance(const Collider2D& collider, float predictDelta) const;

  // Brings the proxy up to the collider's current shape (and, for a Step, its sweep) and re-files it
  // when it has come too near its box's edge; false when it takes no part in contacts.
  bool Refresh(uint32_t slot, bool swept, float predictDelta);
  void Prefetch(uint32_t slot) const;
  void Exclude(uint32_t slot);
  void File(uint32_t slot, Box box);
  // Moves the collider's entries to a new box that spans the same cells; false when it does not.
  bool Reframe(uint32_t slot, Box box);
  void Unfile(uint32_t slot);
  void ListAdd(std::vector<uint32_t>& list, ListIndex index, uint32_t slot);
  void ListRemove(std::vector<uint32_t>& list, ListIndex index, uint32_t slot);
  // Sets the grid's area and cell size from the live colliders' boxes and files them all again.
  void Rebuild();
  bool WantsRebuild(const Box& crowd, size_t live) const;
  int CellX(float x) const;
  int CellY(float y) const;
  void FindContacts();
  void TestPair(uint32_t i, uint32_t j);
  void Deliver();
  Collider2D* Resolve(uint32_t slot, uint64_t id) const;
  void RefreshForQueries();
  uint32_t NextMark();
  static int LayerOf(const GameObject& owner);

  float cell = 1.0f;
  float margin = 0.25f;
  std::array<uint32_t, kLayerCount> layerMatrix{};

  // Registered colliders by slot; a removed collider's slot is reused by a later one. A collider's
  // grid entries leave with it, and pending events name slots together with ids, so a reused slot is
  // never mistaken for its old one.
  std::vector<Collider2D*> registered;
  std::vector<Proxy> proxies;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;
  uint64_t nextId = 1;

  // The grid, kept between Steps: cells[cy * gridW + cx] holds the entries whose box touches the cell
  // (boxes past the area are clamped into its edge cells); colliders too big for it are kept aside.
  std::vector<std::vector<CellItem>> cells;
  // For a collider filed in at most kRefCells cells, cellRefs[slot * kRefCells + n] is the index of
  // its entry in its n-th cell (row by row), so leaving a crowded cell needs no search.
  static constexpr int kRefCells = 16;
  std::vector<uint32_t> cellRefs;
  std::vector<uint32_t> largeSlots;
  std::vector<uint32_t> bodySlots;   // grid-filed bodies, which look for partners
  std::vector<uint32_t> looseSlots;  // tested directly by every query
  float gridMinX = 0, gridMinY = 0, gridMaxX = 0, gridMaxY = 0, gridInv = 1, gridCell = 1;
  int gridW = 0, gridH = 0;
  bool gridBuilt = false;
  bool geometryChanged = false;  // the cell size setting changed: rebuild at the next Step
  size_t clampedCount = 0;
  float gridDeltaTime = 0;

  std::vector<uint32_t> stamp;  // per slot, dedupes candidates within one query or one body's scan
  uint32_t markCounter = 0;
  std::vector<std::pair<uint64_t, uint32_t>> hits;  // (id, slot)

  std::vector<Contact> contacts;
  std::vector<Key> contactKeys;  // sorted, the pairs in contact at the last Step
  std::vector<Key> nextKeys;
  std::vector<Contact> fresh;
  bool delivering = false;
};

}  // namespace engine
