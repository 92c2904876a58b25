#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A collider spanning more cells than this is tested against everything instead of filling the grid.
constexpr int kLargeCells = 64;
// Motion predicted until the next Step, as a multiple of the last frame's: room for speeding up.
constexpr float kMotionAllowance = 1.5f;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float SegmentPointDistanceSq(Vector2 a, Vector2 b, Vector2 p) {
  Vector2 ab = b - a;
  float length = ab.SqrMagnitude();
  float t = length > 0 ? std::clamp(Vector2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).SqrMagnitude();
}

// The segment a..b against the box |x| <= h.x, |y| <= h.y (edges included), by clipping t to the slabs.
bool SegmentTouchesBox(Vector2 a, Vector2 b, Vector2 h) {
  float t0 = 0, t1 = 1;
  auto slab = [&](float p, float d, float extent) {
    if (d == 0) return p >= -extent && p <= extent;
    float u = (-extent - p) / d, v = (extent - p) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    return t0 <= t1;
  };
  return slab(a.x, b.x - a.x, h.x) && slab(a.y, b.y - a.y, h.y);
}

// The segment against the box grown by r on every side with rounded corners: a circle of radius r
// moving along the segment touches the box.
bool SegmentTouchesRoundedBox(Vector2 a, Vector2 b, Vector2 h, float r) {
  if (SegmentTouchesBox(a, b, {h.x + r, h.y}) || SegmentTouchesBox(a, b, {h.x, h.y + r})) return true;
  float rr = r * r;
  for (Vector2 corner : {Vector2{h.x, h.y}, Vector2{-h.x, h.y}, Vector2{h.x, -h.y}, Vector2{-h.x, -h.y}})
    if (SegmentPointDistanceSq(a, b, corner) <= rr) return true;
  return false;
}

bool CircleTouchesBox(Vector2 c, float r, Vector2 boxCenter, Vector2 h) {
  float dx = std::max(std::abs(c.x - boxCenter.x) - h.x, 0.0f);
  float dy = std::max(std::abs(c.y - boxCenter.y) - h.y, 0.0f);
  return dx * dx + dy * dy <= r * r;
}

// Clears delivering even when a handler throws, so the world does not refuse every later Step.
struct DeliveryScope {
  bool& flag;
  explicit DeliveryScope(bool& f) : flag(f) { flag = true; }
  ~DeliveryScope() { flag = false; }
};

}  // namespace

Physics2D::Physics2D() { layerMatrix.fill(0xFFFFFFFFu); }

Physics2D::~Physics2D() {
  for (Collider2D* c : registered)
    if (c) {
      c->world = nullptr;
      c->regId = 0;
    }
}

void Physics2D::SetCellSize(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Error("physics cell size {} ignored: it must be a positive number", size);
    return;
  }
  cell = size;
}

void Physics2D::SetQueryMargin(float value) {
  if (!(value >= 0) || !std::isfinite(value)) {
    Log::Error("physics query margin {} ignored: it must be zero or more", value);
    return;
  }
  margin = value;
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("layer collision {} / {} ignored: layers are 0..31", a, b);
    return;
  }
  if (collide) {
    layerMatrix[a] |= 1u << b;
    layerMatrix[b] |= 1u << a;
  } else {
    layerMatrix[a] &= ~(1u << b);
    layerMatrix[b] &= ~(1u << a);
  }
}

bool Physics2D::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layerMatrix[a] >> b) & 1u;
}

int Physics2D::LayerMask(std::initializer_list<int> layers) {
  uint32_t mask = 0;
  for (int layer : layers)
    if (layer >= 0 && layer < kLayerCount) mask |= 1u << layer;
  return static_cast<int>(mask);
}

int Physics2D::LayerOf(const GameObject& owner) {
  return owner.layer >= 0 && owner.layer < kLayerCount ? owner.layer : 0;
}

void Physics2D::Add(Collider2D& collider) {
  if (collider.world) return;
  collider.world = this;
  collider.regId = nextId++;
  collider.slot = static_cast<uint32_t>(registered.size());
  collider.hasPrevious = false;
  collider.partialFrame = false;
  collider.loose = false;
  collider.warnedBadShape = false;
  collider.lastMotion = 0;
  registered.push_back(&collider);
  ++liveCount;
  // A pooled collider knows its speed from its last life and is filed where it (re)appears; a new
  // one is tested directly until a Step has seen it move.
  if (gridBuilt && collider.measured) {
    Collider2D::WorldShape s = collider.worldShape();
    File(collider, s.center, s.isBox ? s.halfSize : Vector2{s.radius, s.radius});
  } else {
    collider.loose = true;
    looseSlots.push_back(collider.slot);
  }
  const GameObject& owner = *collider.gameObject();
  if (owner.layer < 0 || owner.layer >= kLayerCount)
    Log::Warning("'{}' is on layer {}, outside 0..31: its collider acts on layer 0", owner.name, owner.layer);
}

void Physics2D::Remove(Collider2D& collider) {
  if (collider.world != this) return;
  // Only the slot is cleared: pending events and the grid look colliders up by slot and id, so they
  // never follow a pointer to a collider that has left.
  registered[collider.slot] = nullptr;
  collider.world = nullptr;
  collider.regId = 0;
  --liveCount;
}

float Physics2D::Allowance(const Collider2D& collider, float predictDelta) const {
  return margin + kMotionAllowance * std::max(collider.lastMotion, collider.speed * predictDelta);
}

void Physics2D::Teleported(Collider2D& collider) {
  if (collider.world != this) return;
  Collider2D::WorldShape s = collider.worldShape();
  // A collider registered since the last Step keeps its unswept first Step.
  if (collider.hasPrevious) {
    collider.previousCenter = s.center;
    // Moved by a trigger handler, it then has a whole frame to move before the next Step, which
    // measures its speed as well as a Step would.
    collider.partialFrame = !delivering;
  }
  // Already tested directly, queries find it wherever it is.
  if (!collider.loose) File(collider, s.center, s.isBox ? s.halfSize : Vector2{s.radius, s.radius});
}

void Physics2D::File(Collider2D& collider, Vector2 center, Vector2 half) {
  float grow = Allowance(collider, std::max(Time::deltaTime, gridDeltaTime));
  CellItem item{center.x - half.x - grow, center.y - half.y - grow, center.x + half.x + grow,
                center.y + half.y + grow, collider.slot};
  int x0 = CellX(item.minX), x1 = CellX(item.maxX), y0 = CellY(item.minY), y1 = CellY(item.maxY);
  bool finite = std::isfinite(item.minX) && std::isfinite(item.minY) && std::isfinite(item.maxX) &&
                std::isfinite(item.maxY);
  if (!finite || (x1 - x0 + 1) * (y1 - y0 + 1) > kLargeCells) {
    collider.loose = true;
    looseSlots.push_back(collider.slot);
    return;
  }
  // An entry left at an old place stays until the next build but only costs an exact test.
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      int32_t& head = looseHead[static_cast<size_t>(cy) * gridW + cx];
      looseNodes.push_back({item, head});
      head = static_cast<int32_t>(looseNodes.size() - 1);
    }
}

void Physics2D::Compact() {
  size_t kept = 0;
  for (Collider2D* c : registered)
    if (c) {
      c->slot = static_cast<uint32_t>(kept);
      registered[kept++] = c;
    }
  registered.resize(kept);
}

uint32_t Physics2D::NextMark() {
  if (stamp.size() < registered.size()) stamp.resize(registered.size(), 0);
  if (++markCounter == 0) {
    std::fill(stamp.begin(), stamp.end(), 0);
    markCounter = 1;
  }
  return markCounter;
}

void Physics2D::FillProxy(uint32_t slot, bool swept) {
  Proxy& p = proxies[slot];
  p.collider = nullptr;
  Collider2D* c = registered[slot];
  if (!c || c->gameObject()->isDestroyed()) return;
  Collider2D::WorldShape shape = c->worldShape();
  if (!Finite(shape.center) || !std::isfinite(shape.radius) || !Finite(shape.halfSize)) {
    if (!c->warnedBadShape) {
      c->warnedBadShape = true;
      Log::Warning("collider of '{}' has a non-finite position or size: it takes no part in contacts",
                   c->gameObject()->name);
    }
    return;
  }
  p.owner = c->gameObject();
  p.to = shape.center;
  p.isBox = shape.isBox;
  p.radius = shape.radius;
  p.half = shape.isBox ? shape.halfSize : Vector2{shape.radius, shape.radius};
  if (swept) {
    bool known = c->hasPrevious;
    p.from = known ? c->previousCenter : p.to;
    c->lastMotion = known ? Vector2::Distance(p.from, p.to) : 0;
    // Motion since a mid-frame teleport is part of a frame: the speed from before stays the estimate.
    if (known && !c->partialFrame && Time::deltaTime > 0) {
      c->speed = c->lastMotion / Time::deltaTime;
      c->measured = true;
    }
    c->previousCenter = p.to;
    c->hasPrevious = true;
    c->partialFrame = false;
  } else {
    p.from = p.to;
  }
  p.minX = std::min(p.from.x, p.to.x) - p.half.x;
  p.maxX = std::max(p.from.x, p.to.x) + p.half.x;
  p.minY = std::min(p.from.y, p.to.y) - p.half.y;
  p.maxY = std::max(p.from.y, p.to.y) + p.half.y;
  p.layer = LayerOf(*p.owner);
  p.body = c->hasBody;
  p.trigger = c->isTrigger;
  p.collider = c;
}

int Physics2D::CellX(float x) const {
  float f = (x - gridMinX) * gridInv;
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(gridW - 1)) return gridW - 1;
  return static_cast<int>(f);
}

int Physics2D::CellY(float y) const {
  float f = (y - gridMinY) * gridInv;
  if (!(f > 0)) return 0;
  if (f >= static_cast<float>(gridH - 1)) return gridH - 1;
  return static_cast<int>(f);
}

void Physics2D::BuildGrid(float predictDelta) {
  // Each collider's cell box covers its sweep and where it may get to before the next Step.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  size_t live = 0;
  looseSlots.clear();
  looseNodes.clear();
  largeSlots.clear();
  bodySlots.clear();
  for (uint32_t slot = 0; slot < proxies.size(); ++slot) {
    Proxy& p = proxies[slot];
    if (!p.collider) {
      // Kept out by a bad shape (or being destroyed): queries test it directly, in case it recovers.
      if (Collider2D* c = registered[slot]) {
        c->loose = true;
        looseSlots.push_back(slot);
      }
      continue;
    }
    // Never seen moving, so there is nothing to predict from: queries test it directly until a Step
    // has measured it.
    p.collider->loose = !p.collider->measured;
    if (p.collider->loose) looseSlots.push_back(slot);
    float grow = Allowance(*p.collider, predictDelta);
    float gx0 = std::min(p.minX, p.to.x - p.half.x - grow), gx1 = std::max(p.maxX, p.to.x + p.half.x + grow);
    float gy0 = std::min(p.minY, p.to.y - p.half.y - grow), gy1 = std::max(p.maxY, p.to.y + p.half.y + grow);
    x0 = std::min(x0, gx0);
    y0 = std::min(y0, gy0);
    x1 = std::max(x1, gx1);
    y1 = std::max(y1, gy1);
    p.gridMinX = gx0;
    p.gridMinY = gy0;
    p.gridMaxX = gx1;
    p.gridMaxY = gy1;
    ++live;
  }
  if (live == 0) x0 = y0 = x1 = y1 = 0;

  // Keep the cell count near the collider count whatever the spread, so building stays linear.
  float width = x1 - x0, height = y1 - y0;
  gridMinX = x0;
  gridMinY = y0;
  if (std::isfinite(width) && std::isfinite(height)) {
    float limit = static_cast<float>(std::max<size_t>(4096, live * 2));
    float size = std::max({cell, std::sqrt(width * height / limit), (width + height) / limit});
    gridInv = 1.0f / size;
    gridW = static_cast<int>(width * gridInv) + 1;
    gridH = static_cast<int>(height * gridInv) + 1;
  } else {
    // Spread beyond float range: one cell still gives right answers.
    gridInv = 0;
    gridW = gridH = 1;
  }
  size_t cells = static_cast<size_t>(gridW) * static_cast<size_t>(gridH);

  cellStart.assign(cells + 1, 0);
  looseHead.assign(cells, -1);
  for (uint32_t slot = 0; slot < proxies.size(); ++slot) {
    Proxy& p = proxies[slot];
    if (!p.collider) continue;
    p.cellX0 = CellX(p.gridMinX);
    p.cellX1 = CellX(p.gridMaxX);
    p.cellY0 = CellY(p.gridMinY);
    p.cellY1 = CellY(p.gridMaxY);
    p.large = (p.cellX1 - p.cellX0 + 1) * (p.cellY1 - p.cellY0 + 1) > kLargeCells;
    if (p.large) {
      largeSlots.push_back(slot);
      continue;
    }
    if (p.body) bodySlots.push_back(slot);
    for (int cy = p.cellY0; cy <= p.cellY1; ++cy)
      for (int cx = p.cellX0; cx <= p.cellX1; ++cx) ++cellStart[static_cast<size_t>(cy) * gridW + cx];
  }
  // Counts become cell ends; filling backwards then leaves each entry at its cell's start.
  uint32_t total = 0;
  for (size_t i = 0; i < cells; ++i) {
    total += cellStart[i];
    cellStart[i] = total;
  }
  cellStart[cells] = total;
  cellItems.resize(total);
  for (uint32_t slot = static_cast<uint32_t>(proxies.size()); slot-- > 0;) {
    const Proxy& p = proxies[slot];
    if (!p.collider || p.large) continue;
    for (int cy = p.cellY0; cy <= p.cellY1; ++cy)
      for (int cx = p.cellX0; cx <= p.cellX1; ++cx)
        cellItems[--cellStart[static_cast<size_t>(cy) * gridW + cx]] = {p.gridMinX, p.gridMinY, p.gridMaxX,
                                                                          p.gridMaxY, slot};
  }
  gridBuilt = true;
}

void Physics2D::Step() {
  if (delivering) {
    Log::Error("Physics2D::Step called from a trigger handler: ignored");
    return;
  }
  Compact();
  proxies.resize(registered.size());
  for (uint32_t slot = 0; slot < registered.size(); ++slot) FillProxy(slot, true);
  BuildGrid(Time::deltaTime);
  gridDeltaTime = Time::deltaTime;
  FindContacts();
  Deliver();
}

void Physics2D::FindContacts() {
  contacts.clear();
  // Bodies look for partners in the cells their sweep crosses; a pair of bodies is taken by the
  // earlier one only.
  for (uint32_t i : bodySlots) {
    const Proxy& p = proxies[i];
    uint32_t mark = NextMark();
    int cx0 = CellX(p.minX), cx1 = CellX(p.maxX), cy0 = CellY(p.minY), cy1 = CellY(p.maxY);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        size_t c = static_cast<size_t>(cy) * gridW + cx;
        for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
          const CellItem& item = cellItems[k];
          if (item.maxX < p.minX || p.maxX < item.minX || item.maxY < p.minY || p.maxY < item.minY) continue;
          uint32_t j = item.slot;
          if (j == i || stamp[j] == mark) continue;
          stamp[j] = mark;
          if (proxies[j].body && j < i) continue;
          TestPair(i, j);
        }
      }
  }
  // Colliders kept out of the grid meet everyone directly; a pair of two of them is taken once.
  for (uint32_t big : largeSlots)
    for (uint32_t j = 0; j < proxies.size(); ++j) {
      const Proxy& q = proxies[j];
      if (!q.collider || j == big || (q.large && j < big)) continue;
      if (!proxies[big].body && !q.body) continue;
      TestPair(big, j);
    }
  std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
}

void Physics2D::TestPair(uint32_t i, uint32_t j) {
  const Proxy& a = proxies[i];
  const Proxy& b = proxies[j];
  if (a.owner == b.owner || (!a.trigger && !b.trigger)) return;
  if (!((layerMatrix[a.layer] >> b.layer) & 1u)) return;
  if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return;
  // A's path seen from B: both moved over the frame, so only the relative motion matters.
  Vector2 p0 = a.from - b.from, p1 = a.to - b.to;
  bool touching;
  if (!a.isBox && !b.isBox) {
    float r = a.radius + b.radius;
    touching = SegmentPointDistanceSq(p0, p1, {}) <= r * r;
  } else if (!a.isBox) {
    touching = SegmentTouchesRoundedBox(p0, p1, b.half, a.radius);
  } else if (!b.isBox) {
    touching = SegmentTouchesRoundedBox(-p0, -p1, a.half, b.radius);
  } else {
    touching = SegmentTouchesBox(p0, p1, a.half + b.half);
  }
  if (!touching) return;
  // Slots follow registration order, so the lower slot has the lower id.
  if (i < j)
    contacts.push_back({a.collider->regId, b.collider->regId, i, j});
  else
    contacts.push_back({b.collider->regId, a.collider->regId, j, i});
}

Collider2D* Physics2D::Resolve(uint32_t slot, uint64_t id) const {
  if (slot >= registered.size()) return nullptr;
  Collider2D* c = registered[slot];
  if (!c || c->regId != id || !c->enabled()) return nullptr;
  const GameObject* owner = c->gameObject();
  return owner->isDestroyed() || !owner->activeInHierarchy() ? nullptr : c;
}

void Physics2D::Deliver() {
  fresh.clear();
  nextKeys.clear();
  size_t old = 0;
  for (const Contact& c : contacts) {
    Key key{c.first, c.second};
    nextKeys.push_back(key);
    while (old < contactKeys.size() && contactKeys[old] < key) ++old;
    if (old == contactKeys.size() || contactKeys[old] != key) fresh.push_back(c);
  }
  contactKeys.swap(nextKeys);

  DeliveryScope scope(delivering);
  // Each call re-resolves both colliders: the previous handler may have disabled, despawned or
  // destroyed either object, which drops the rest of the pair.
  auto deliverSide = [this](uint32_t selfSlot, uint64_t selfId, uint32_t otherSlot, uint64_t otherId) {
    for (size_t k = 0;; ++k) {
      Collider2D* self = Resolve(selfSlot, selfId);
      Collider2D* other = Resolve(otherSlot, otherId);
      if (!self || !other) return false;
      const auto& components = self->gameObject()->allComponents();
      if (k >= components.size()) return true;
      components[k]->OnTriggerEnter(*other);
    }
  };
  for (const Contact& c : fresh)
    if (deliverSide(c.firstSlot, c.first, c.secondSlot, c.second))
      deliverSide(c.secondSlot, c.second, c.firstSlot, c.first);
}

void Physics2D::RebuildForQueries() {
  proxies.resize(registered.size());
  for (uint32_t slot = 0; slot < registered.size(); ++slot) FillProxy(slot, false);
  BuildGrid(Time::deltaTime);
  gridDeltaTime = Time::deltaTime;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  std::vector<Collider2D*> results;
  OverlapCircleAll(center, radius, results, layerMask);
  return results;
}

size_t Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results, int layerMask) {
  results.clear();
  if (!(radius >= 0) || !Finite(center)) return 0;
  // The grid's allowance was sized for the last Step's frame length: a faster battle speed since then
  // needs a fresh grid from the current positions (at most once per speed change).
  if (gridBuilt && !delivering && Time::deltaTime > gridDeltaTime * 1.0001f) RebuildForQueries();
  uint32_t mark = NextMark();
  uint32_t mask = static_cast<uint32_t>(layerMask);
  hits.clear();
  auto consider = [&](uint32_t slot) {
    if (stamp[slot] == mark) return;
    stamp[slot] = mark;
    Collider2D* c = registered[slot];
    if (!c || !c->enabled()) return;
    const GameObject* owner = c->gameObject();
    if (!((mask >> LayerOf(*owner)) & 1u) || owner->isDestroyed() || !owner->activeInHierarchy()) return;
    Collider2D::WorldShape s = c->worldShape();
    bool touching = s.isBox ? CircleTouchesBox(center, radius, s.center, s.halfSize)
                            : (s.center - center).SqrMagnitude() <= (radius + s.radius) * (radius + s.radius);
    if (touching) hits.push_back(slot);
  };
  if (gridBuilt) {
    float x0 = center.x - radius, x1 = center.x + radius, y0 = center.y - radius, y1 = center.y + radius;
    int cx0 = CellX(x0), cx1 = CellX(x1), cy0 = CellY(y0), cy1 = CellY(y1);
    // The cell box bounds where the collider can be now: a circle clear of it has nothing to test.
    auto clear = [&](const CellItem& item) {
      float dx = std::max({item.minX - center.x, center.x - item.maxX, 0.0f});
      float dy = std::max({item.minY - center.y, center.y - item.maxY, 0.0f});
      return dx * dx + dy * dy > radius * radius;
    };
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        size_t c = static_cast<size_t>(cy) * gridW + cx;
        for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
          const CellItem& item = cellItems[k];
          if (!clear(item)) consider(item.slot);
        }
        for (int32_t n = looseHead[c]; n >= 0; n = looseNodes[n].next)
          if (!clear(looseNodes[n].item)) consider(looseNodes[n].item.slot);
      }
    for (uint32_t slot : largeSlots) consider(slot);
  }
  for (uint32_t slot : looseSlots) consider(slot);
  // Slots follow registration order, so sorting them orders the results by id.
  std::sort(hits.begin(), hits.end());
  results.reserve(hits.size());
  for (uint32_t slot : hits) results.push_back(registered[slot]);
  return results.size();
}

}  // namespace engine
