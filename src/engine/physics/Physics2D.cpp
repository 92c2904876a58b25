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
  geometryChanged = true;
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

void Physics2D::ListAdd(std::vector<uint32_t>& list, ListIndex index, uint32_t slot) {
  uint32_t& at = proxies[slot].*index;
  if (at != kNone) return;
  at = static_cast<uint32_t>(list.size());
  list.push_back(slot);
}

void Physics2D::ListRemove(std::vector<uint32_t>& list, ListIndex index, uint32_t slot) {
  uint32_t at = proxies[slot].*index;
  if (at == kNone) return;
  uint32_t last = list.back();
  list[at] = last;
  proxies[last].*index = at;
  list.pop_back();
  proxies[slot].*index = kNone;
}

void Physics2D::Add(Collider2D& collider) {
  if (collider.world) return;
  // A collider coming back (a pooled object) takes its old slot when that is free: the Step walks
  // the slots in order, and the crowd's colliders and objects lie in memory in the order they were
  // built, so keeping each in its first slot keeps that walk reading memory in order. The free list
  // may then name slots taken since: those are skipped, and dropped once they pile up.
  uint32_t slot = kNone;
  if (collider.slot < registered.size() && !registered[collider.slot]) slot = collider.slot;
  while (slot == kNone && !freeSlots.empty()) {
    const uint32_t free = freeSlots.back();
    freeSlots.pop_back();
    if (!registered[free]) slot = free;
  }
  if (slot == kNone) {
    slot = static_cast<uint32_t>(registered.size());
    registered.push_back(nullptr);
    proxies.emplace_back();
    cellRefs.resize(proxies.size() * kRefCells);
  }
  collider.world = this;
  collider.regId = nextId++;
  collider.slot = slot;
  collider.hasPrevious = false;
  collider.partialFrame = false;
  collider.warnedBadShape = false;
  collider.lastMotion = 0;
  registered[slot] = &collider;
  proxies[slot] = Proxy{};
  proxies[slot].owner = collider.gameObject();
  proxies[slot].ownerGone = collider.gameObject()->isDestroyed();
  ++liveCount;
  // A pooled collider knows its speed from its last life and is filed where it (re)appears; a new
  // one is tested directly until a Step has seen it move. Its contacts wait for the next Step.
  if (gridBuilt && collider.measured) {
    Collider2D::WorldShape s = collider.worldShape();
    float grow = Allowance(collider, std::max(Time::deltaTime, gridDeltaTime));
    Vector2 half = (s.isBox ? s.halfSize : Vector2{s.radius, s.radius}) + Vector2{grow, grow};
    File(slot, {s.center.x - half.x, s.center.y - half.y, s.center.x + half.x, s.center.y + half.y});
  } else {
    ListAdd(looseSlots, &Proxy::looseIndex, slot);
  }
  const GameObject& owner = *collider.gameObject();
  if (owner.layer < 0 || owner.layer >= kLayerCount)
    Log::Warning("'{}' is on layer {}, outside 0..31: its collider acts on layer 0", owner.name, owner.layer);
}

void Physics2D::Remove(Collider2D& collider) {
  if (collider.world != this) return;
  // The slot is freed for a later collider: pending events look colliders up by slot and id, so they
  // never follow a pointer to a collider that has left.
  uint32_t slot = collider.slot;
  Unfile(slot);
  ListRemove(looseSlots, &Proxy::looseIndex, slot);
  proxies[slot].collider = nullptr;
  registered[slot] = nullptr;
  freeSlots.push_back(slot);
  if (freeSlots.size() > 2 * registered.size()) {
    // Taken again or listed twice: kept once, each only while free, in the list's own storage.
    uint32_t mark = NextMark();
    size_t kept = 0;
    for (uint32_t s : freeSlots)
      if (!registered[s] && stamp[s] != mark) {
        stamp[s] = mark;
        freeSlots[kept++] = s;
      }
    freeSlots.resize(kept);
  }
  collider.world = nullptr;
  collider.regId = 0;
  --liveCount;
}

float Physics2D::Allowance(const Collider2D& collider, float predictDelta) const {
  return margin + kMotionAllowance * std::max(collider.lastMotion, collider.speed * predictDelta);
}

void Physics2D::Teleported(Collider2D& collider) {
  if (collider.world != this) return;
  uint32_t slot = collider.slot;
  Collider2D::WorldShape s = collider.worldShape();
  // A collider registered since the last Step keeps its unswept first Step.
  if (collider.hasPrevious) {
    collider.previousCenter = s.center;
    // Moved by a trigger handler, it then has a whole frame to move before the next Step, which
    // measures its speed as well as a Step would.
    collider.partialFrame = !delivering;
  }
  if (!gridBuilt || !Finite(s.center)) return;
  // Its old box no longer holds it: filed afresh where it is now.
  float grow = Allowance(collider, std::max(Time::deltaTime, gridDeltaTime));
  Vector2 half = (s.isBox ? s.halfSize : Vector2{s.radius, s.radius}) + Vector2{grow, grow};
  Unfile(slot);
  File(slot, {s.center.x - half.x, s.center.y - half.y, s.center.x + half.x, s.center.y + half.y});
}

void Physics2D::OwnerDestroyed(Collider2D& collider) {
  // Only marked: the grid and the lists are left alone here, as this may run inside a trigger
  // handler; the next Step or query refresh takes the collider out.
  if (collider.world == this) proxies[collider.slot].ownerGone = true;
}

void Physics2D::Exclude(uint32_t slot) {
  Unfile(slot);
  proxies[slot].collider = nullptr;
  // Queries test it directly, in case it recovers.
  ListAdd(looseSlots, &Proxy::looseIndex, slot);
}

void Physics2D::Prefetch(uint32_t slot) const {
  // Refresh waits on memory, not arithmetic: the collider and its object (with its transform) live
  // apart on the heap. Both addresses are in the world's own lists (the proxy keeps the object), so
  // both are fetched well ahead at once, without waiting for one to learn the other, and the waits
  // overlap; the slots follow the order of memory only roughly.
  constexpr uint32_t kAhead = 12;
  if (slot + kAhead < registered.size())
    if (const Collider2D* c = registered[slot + kAhead]) {
      __builtin_prefetch(c);
      __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
      const char* owner = reinterpret_cast<const char*>(proxies[slot + kAhead].owner);
      __builtin_prefetch(owner);
      __builtin_prefetch(owner + 64);
    }
}

bool Physics2D::Refresh(uint32_t slot, bool swept, float predictDelta) {
  Proxy& p = proxies[slot];
  Collider2D* c = registered[slot];
  if (p.ownerGone) {
    Exclude(slot);
    return false;
  }
  Collider2D::WorldShape shape = c->worldShape();
  if (!Finite(shape.center) || !std::isfinite(shape.radius) || !Finite(shape.halfSize)) {
    if (!c->warnedBadShape) {
      c->warnedBadShape = true;
      Log::Warning("collider of '{}' has a non-finite position or size: it takes no part in contacts",
                   c->gameObject()->name);
    }
    Exclude(slot);
    return false;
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
  p.swept = {std::min(p.from.x, p.to.x) - p.half.x, std::min(p.from.y, p.to.y) - p.half.y,
             std::max(p.from.x, p.to.x) + p.half.x, std::max(p.from.y, p.to.y) + p.half.y};
  p.layer = LayerOf(*p.owner);
  p.trigger = c->isTrigger;
  if (c->hasBody != p.body) {
    Unfile(slot);  // bodies are listed when filed
    p.body = c->hasBody;
  }
  p.collider = c;
  // Never seen moving, so there is nothing to predict from: queries test it directly until a Step
  // has measured it.
  if (c->measured)
    ListRemove(looseSlots, &Proxy::looseIndex, slot);
  else
    ListAdd(looseSlots, &Proxy::looseIndex, slot);

  // The box must hold the sweep and where the collider may get to before the next Step; it is
  // filed with the whole margin to spare and kept while half of it is left.
  float need = Allowance(*c, predictDelta);
  float keep = need - 0.5f * margin;
  const Box& f = p.filed;
  bool holds = p.inGrid && f.x0 <= std::min(p.swept.x0, p.to.x - p.half.x - keep) &&
               f.y0 <= std::min(p.swept.y0, p.to.y - p.half.y - keep) &&
               f.x1 >= std::max(p.swept.x1, p.to.x + p.half.x + keep) &&
               f.y1 >= std::max(p.swept.y1, p.to.y + p.half.y + keep);
  if (!holds) {
    Box box{std::min(p.swept.x0, p.to.x - p.half.x - need), std::min(p.swept.y0, p.to.y - p.half.y - need),
            std::max(p.swept.x1, p.to.x + p.half.x + need), std::max(p.swept.y1, p.to.y + p.half.y + need)};
    if (!gridBuilt)
      p.filed = box;  // the first Step's build files it
    else if (!Reframe(slot, box)) {
      Unfile(slot);
      File(slot, box);
    }
  }
  return true;
}

bool Physics2D::Reframe(uint32_t slot, Box box) {
  // Most moves keep a collider in the same cells: then only its entries' boxes change, in place.
  Proxy& p = proxies[slot];
  if (!p.inGrid || p.large) return false;
  int x0 = CellX(box.x0), x1 = CellX(box.x1), y0 = CellY(box.y0), y1 = CellY(box.y1);
  if (x0 != p.cellX0 || x1 != p.cellX1 || y0 != p.cellY0 || y1 != p.cellY1) return false;
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kRefCells) return false;
  if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) return false;
  bool clamped = !(box.x0 >= gridMinX && box.y0 >= gridMinY && box.x1 <= gridMaxX && box.y1 <= gridMaxY);
  if (clamped != p.clamped) {
    if (clamped)
      ++clampedCount;
    else
      --clampedCount;
    p.clamped = clamped;
  }
  p.filed = box;
  const uint32_t* refs = &cellRefs[static_cast<size_t>(slot) * kRefCells];
  uint32_t nth = 0;
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx, ++nth) {
      CellItem& item = cells[static_cast<size_t>(cy) * gridW + cx][refs[nth]];
      item.minX = box.x0;
      item.minY = box.y0;
      item.maxX = box.x1;
      item.maxY = box.y1;
    }
  return true;
}

void Physics2D::File(uint32_t slot, Box box) {
  Proxy& p = proxies[slot];
  p.filed = box;
  p.inGrid = true;
  p.clamped = !(box.x0 >= gridMinX && box.y0 >= gridMinY && box.x1 <= gridMaxX && box.y1 <= gridMaxY);
  if (p.clamped) ++clampedCount;
  bool finite = std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1);
  int x0 = CellX(box.x0), x1 = CellX(box.x1), y0 = CellY(box.y0), y1 = CellY(box.y1);
  if (!finite || (x1 - x0 + 1) * (y1 - y0 + 1) > kLargeCells) {
    p.large = true;
    ListAdd(largeSlots, &Proxy::largeIndex, slot);
    return;
  }
  p.large = false;
  p.cellX0 = x0;
  p.cellX1 = x1;
  p.cellY0 = y0;
  p.cellY1 = y1;
  CellItem item{box.x0, box.y0, box.x1, box.y1, slot, kNone};
  uint32_t* refs = (x1 - x0 + 1) * (y1 - y0 + 1) <= kRefCells ? &cellRefs[static_cast<size_t>(slot) * kRefCells] : nullptr;
  uint32_t nth = 0;
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx, ++nth) {
      std::vector<CellItem>& items = cells[static_cast<size_t>(cy) * gridW + cx];
      if (refs) {
        refs[nth] = static_cast<uint32_t>(items.size());
        item.nth = nth;
      }
      items.push_back(item);
    }
  if (p.body) ListAdd(bodySlots, &Proxy::bodyIndex, slot);
}

void Physics2D::Unfile(uint32_t slot) {
  Proxy& p = proxies[slot];
  if (!p.inGrid) return;
  p.inGrid = false;
  if (p.clamped) {
    --clampedCount;
    p.clamped = false;
  }
  if (p.large) {
    ListRemove(largeSlots, &Proxy::largeIndex, slot);
    p.large = false;
    return;
  }
  ListRemove(bodySlots, &Proxy::bodyIndex, slot);
  const uint32_t* refs = (p.cellX1 - p.cellX0 + 1) * (p.cellY1 - p.cellY0 + 1) <= kRefCells
                             ? &cellRefs[static_cast<size_t>(slot) * kRefCells]
                             : nullptr;
  uint32_t nth = 0;
  for (int cy = p.cellY0; cy <= p.cellY1; ++cy)
    for (int cx = p.cellX0; cx <= p.cellX1; ++cx, ++nth) {
      std::vector<CellItem>& items = cells[static_cast<size_t>(cy) * gridW + cx];
      size_t k = 0;
      if (refs)
        k = refs[nth];
      else
        while (items[k].slot != slot) ++k;
      // The last entry takes this one's place, and its collider learns where it went.
      const CellItem& last = items.back();
      if (last.slot != slot && last.nth != kNone)
        cellRefs[static_cast<size_t>(last.slot) * kRefCells + last.nth] = static_cast<uint32_t>(k);
      items[k] = last;
      items.pop_back();
    }
}

uint32_t Physics2D::NextMark() {
  if (stamp.size() < registered.size()) stamp.resize(registered.size(), 0);
  if (++markCounter == 0) {
    std::fill(stamp.begin(), stamp.end(), 0);
    markCounter = 1;
  }
  return markCounter;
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

namespace {

// The cell size that keeps the cell count near the collider count over this spread, so filing stays
// linear.
float IdealCell(float cell, float width, float height, size_t live) {
  float limit = static_cast<float>(std::max<size_t>(4096, live * 2));
  return std::max({cell, std::sqrt(width * height / limit), (width + height) / limit});
}

}  // namespace

bool Physics2D::WantsRebuild(const Box& crowd, size_t live) const {
  if (!gridBuilt || geometryChanged) return true;
  // Many boxes past the area crowd its edge cells; a few outliers are cheaper left there.
  if (clampedCount > 8 + live / 16) return true;
  // A crowd grown, shrunk or gathered far from what the cells were sized for.
  float ideal = live ? IdealCell(cell, crowd.x1 - crowd.x0, crowd.y1 - crowd.y0, live) : cell;
  return ideal > gridCell * 2 || ideal * 2 < gridCell;
}

void Physics2D::Rebuild() {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  size_t live = 0;
  for (const Proxy& p : proxies) {
    if (!p.collider) continue;
    const Box& b = p.filed;
    if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1))) continue;
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
    ++live;
  }
  if (live == 0) x0 = y0 = x1 = y1 = 0;
  // Room around the crowd, so it can drift a while before the area needs setting again.
  float width = x1 - x0, height = y1 - y0;
  float size = IdealCell(cell, width, height, live);
  float pad = 0.125f * (width + height) + 2 * size;
  x0 -= pad;
  y0 -= pad;
  x1 += pad;
  y1 += pad;
  width = x1 - x0;
  height = y1 - y0;
  gridMinX = x0;
  gridMinY = y0;
  gridMaxX = x1;
  gridMaxY = y1;
  if (std::isfinite(width) && std::isfinite(height) && std::isfinite(pad)) {
    size = IdealCell(cell, width, height, live);
    gridCell = size;
    gridInv = 1.0f / size;
    gridW = static_cast<int>(width * gridInv) + 1;
    gridH = static_cast<int>(height * gridInv) + 1;
  } else {
    // Spread beyond float range: one cell still gives right answers.
    gridCell = std::numeric_limits<float>::infinity();
    gridInv = 0;
    gridW = gridH = 1;
  }
  cells.resize(static_cast<size_t>(gridW) * static_cast<size_t>(gridH));
  for (std::vector<CellItem>& items : cells) items.clear();
  largeSlots.clear();
  bodySlots.clear();
  clampedCount = 0;
  for (Proxy& p : proxies) {
    p.inGrid = p.large = p.clamped = false;
    p.largeIndex = p.bodyIndex = kNone;
  }
  for (uint32_t slot = 0; slot < proxies.size(); ++slot)
    if (proxies[slot].collider) File(slot, proxies[slot].filed);
  // Room for the crowd to gather and spread out again without allocating in later frames.
  for (std::vector<CellItem>& items : cells) items.reserve(std::max<size_t>(8, items.size() * 2));
  gridBuilt = true;
  geometryChanged = false;
}

void Physics2D::Step() {
  if (delivering) {
    Log::Error("Physics2D::Step called from a trigger handler: ignored");
    return;
  }
  Box crowd{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  size_t live = 0;
  for (uint32_t slot = 0; slot < registered.size(); ++slot) {
    Prefetch(slot);
    if (!registered[slot] || !Refresh(slot, true, Time::deltaTime)) continue;
    const Box& b = proxies[slot].filed;
    crowd = {std::min(crowd.x0, b.x0), std::min(crowd.y0, b.y0), std::max(crowd.x1, b.x1), std::max(crowd.y1, b.y1)};
    ++live;
  }
  if (WantsRebuild(crowd, live)) Rebuild();
  gridDeltaTime = Time::deltaTime;
  FindContacts();
  Deliver();
}

void Physics2D::FindContacts() {
  contacts.clear();
  // Bodies look for partners in the cells their sweep crosses; a pair of bodies is taken by the
  // lower slot only.
  for (uint32_t i : bodySlots) {
    const Proxy& p = proxies[i];
    uint32_t mark = NextMark();
    const Box& s = p.swept;
    int cx0 = CellX(s.x0), cx1 = CellX(s.x1), cy0 = CellY(s.y0), cy1 = CellY(s.y1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        for (const CellItem& item : cells[static_cast<size_t>(cy) * gridW + cx]) {
          if (item.maxX < s.x0 || s.x1 < item.minX || item.maxY < s.y0 || s.y1 < item.minY) continue;
          uint32_t j = item.slot;
          if (j == i || stamp[j] == mark) continue;
          stamp[j] = mark;
          if (!proxies[j].collider || (proxies[j].body && j < i)) continue;
          TestPair(i, j);
        }
  }
  // Colliders kept out of the cells meet everyone directly; a pair of two of them is taken once.
  for (uint32_t big : largeSlots) {
    if (!proxies[big].collider) continue;
    for (uint32_t j = 0; j < proxies.size(); ++j) {
      const Proxy& q = proxies[j];
      if (!q.collider || j == big || (q.large && j < big)) continue;
      if (!proxies[big].body && !q.body) continue;
      TestPair(big, j);
    }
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
  if (a.swept.x1 < b.swept.x0 || b.swept.x1 < a.swept.x0 || a.swept.y1 < b.swept.y0 || b.swept.y1 < a.swept.y0)
    return;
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
  uint64_t idA = a.collider->regId, idB = b.collider->regId;
  if (idA < idB)
    contacts.push_back({idA, idB, i, j});
  else
    contacts.push_back({idB, idA, j, i});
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
  // The two key lists swap every frame and follow the crowd's peaks: growing them with room to
  // spare keeps each small new peak of contacts from allocating again in a steady battle.
  auto room = [](auto& list, size_t wanted) {
    if (list.capacity() < wanted) list.reserve(wanted * 2);
  };
  room(nextKeys, contacts.size());
  room(fresh, contacts.size());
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

void Physics2D::RefreshForQueries() {
  for (uint32_t slot = 0; slot < registered.size(); ++slot) {
    Prefetch(slot);
    if (registered[slot]) Refresh(slot, false, Time::deltaTime);
  }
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
  // The boxes' allowance was sized for the last Step's frame length: a faster battle speed since then
  // needs them checked against the current positions (at most once per speed change).
  if (gridBuilt && !delivering && Time::deltaTime > gridDeltaTime * 1.0001f) RefreshForQueries();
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
    if (touching) hits.emplace_back(c->regId, slot);
  };
  if (gridBuilt) {
    int cx0 = CellX(center.x - radius), cx1 = CellX(center.x + radius);
    int cy0 = CellY(center.y - radius), cy1 = CellY(center.y + radius);
    float rr = radius * radius;
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        for (const CellItem& item : cells[static_cast<size_t>(cy) * gridW + cx]) {
          // The filed box bounds where the collider can be now: a circle clear of it has nothing to test.
          float dx = std::max({item.minX - center.x, center.x - item.maxX, 0.0f});
          float dy = std::max({item.minY - center.y, center.y - item.maxY, 0.0f});
          if (dx * dx + dy * dy <= rr) consider(item.slot);
        }
    for (uint32_t slot : largeSlots) consider(slot);
  }
  for (uint32_t slot : looseSlots) consider(slot);
  std::sort(hits.begin(), hits.end());
  results.reserve(hits.size());
  for (const auto& hit : hits) results.push_back(registered[hit.second]);
  return results.size();
}

}  // namespace engine
