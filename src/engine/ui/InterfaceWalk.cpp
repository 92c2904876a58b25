#include "engine/ui/InterfaceWalk.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

// The components the walk reads on an object, looked up once rather than by a type test of every
// component of every element every frame. They are kept in walk order, so an unchanged screen reads
// them front to back; an entry that no longer matches its place is looked up again. An object's
// components are only ever added (they go with the object), so the count tells a stale entry, and
// the id an entry for a destroyed object whose address was reused.
struct Parts {
  const GameObject* object = nullptr;
  uint64_t id = 0;
  size_t count = 0;
  RectTransform* rectTransform = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  std::vector<Graphic*> graphics;
};

struct PartsCache {
  std::vector<Parts> entries;
  size_t next = 0;     // the place of the next object in this walk
  int depth = 0;       // walks in progress (a visit may start another)
  bool stale = false;  // a canvas came or went mid-walk: start over at the next walk
};

PartsCache& Cache() {
  static PartsCache cache;
  return cache;
}

// A canvas coming or going is where whole scenes start and end; object ids count from one again in
// a new scene, so entries from the old one are dropped rather than trusted.
void Forget() {
  PartsCache& cache = Cache();
  if (cache.depth > 0) cache.stale = true;
  else cache.entries.clear();
}

struct WalkDepth {
  WalkDepth() { ++Cache().depth; }
  ~WalkDepth() { --Cache().depth; }
  WalkDepth(const WalkDepth&) = delete;
  WalkDepth& operator=(const WalkDepth&) = delete;
};

void LookUp(const GameObject* o, Parts& p) {
  const auto& components = o->allComponents();
  p.object = o;
  p.id = o->id();
  p.count = components.size();
  p.rectTransform = nullptr;
  p.group = nullptr;
  p.mask = nullptr;
  p.graphics.clear();
  for (const auto& c : components) {
    Component* raw = c.get();
    if (!p.rectTransform) p.rectTransform = dynamic_cast<RectTransform*>(raw);
    if (!p.group) p.group = dynamic_cast<CanvasGroup*>(raw);
    if (!p.mask) p.mask = dynamic_cast<RectMask*>(raw);
    if (auto* g = dynamic_cast<Graphic*>(raw)) p.graphics.push_back(g);
  }
}

// The parts of o, the next object of the walk. A walk started inside another (rare) looks them up
// into scratch, leaving the outer walk's places alone.
const Parts& PartsOf(const GameObject* o, Parts& scratch) {
  PartsCache& cache = Cache();
  if (cache.depth > 1) {
    LookUp(o, scratch);
    return scratch;
  }
  if (cache.next == cache.entries.size()) cache.entries.emplace_back();
  // An idle screen is walked with a cold cache, one scattered object after another; the places
  // ahead say which objects come next, so their memory is fetched while this one is handled.
  constexpr size_t kAhead = 4;
  if (cache.next + kAhead < cache.entries.size()) {
    const Parts& ahead = cache.entries[cache.next + kAhead];
    const char* object = reinterpret_cast<const char*>(ahead.object);
    for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(object + line);
    if (ahead.rectTransform) __builtin_prefetch(ahead.rectTransform);
    for (Graphic* g : ahead.graphics) __builtin_prefetch(g);
  }
  Parts& p = cache.entries[cache.next++];
  if (p.object != o || p.id != o->id() || p.count != o->allComponents().size()) LookUp(o, p);
  return p;
}

void WalkNode(GameObject* o, const InterfaceNode& parent, const std::function<void(const InterfaceNode&)>& visit,
              const std::function<void(const InterfaceNode&)>& leave, bool root) {
  if (!o->activeSelf() || o->isDestroyed()) return;
  Parts scratch;
  const Parts& parts = PartsOf(o, scratch);
  InterfaceNode node = parent;
  node.object = o;
  node.rectTransform = parts.rectTransform;
  node.graphics = parts.graphics;
  // Below the root the parent's rect is at hand; a canvas root lays out in whatever is above it.
  if (parts.rectTransform)
    node.rect = root ? parts.rectTransform->ScreenRect() : parts.rectTransform->ScreenRectIn(parent.rect);
  if (CanvasGroup* g = parts.group; g && g->enabled()) {
    node.alpha *= g->alpha;
    node.interactive = node.interactive && g->interactable && g->blocksRaycasts;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  visit(node);
  InterfaceNode inner = node;
  if (RectMask* m = parts.mask; m && m->enabled()) {
    Rect r{node.rect.x + m->left, node.rect.y + m->top, node.rect.w - m->left - m->right,
           node.rect.h - m->top - m->bottom};
    inner.clip = InterfaceWalk::Intersect(node.clip, r);
  }
  for (Transform* child : o->transform()->children()) WalkNode(child->gameObject(), inner, visit, leave, false);
  if (leave) leave(node);
}
}  // namespace

void Canvas::OnEnable() {
  Registry().push_back(this);
  Forget();
}

void Canvas::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  Forget();
}

std::vector<Canvas*> Canvas::Sorted() {
  std::vector<Canvas*> list = Registry();
  std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject()->id() < b->gameObject()->id();
  });
  return list;
}

Rect InterfaceWalk::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void InterfaceWalk::Walk(const std::function<void(const InterfaceNode&)>& visit,
                         const std::function<void(const InterfaceNode&)>& leave) {
  PartsCache& cache = Cache();
  // Entries of objects long gone are dropped now and then: when the cache has grown well past what
  // a walk visits, it starts over (never mid-walk, where visits hold on to entries).
  const bool outer = cache.depth == 0;
  if (outer) {
    if (cache.stale) cache.entries.clear();
    cache.stale = false;
    cache.next = 0;
  }
  WalkDepth depth;
  for (Canvas* canvas : Canvas::Sorted()) {
    GameObject* root = canvas->gameObject();
    if (!root->activeInHierarchy()) continue;
    InterfaceNode top{root, nullptr, RectTransform::kScreen, 1.0f, true, true, RectTransform::kScreen, {}};
    WalkNode(root, top, visit, leave, true);
  }
  // Places past the end belong to objects no longer shown.
  if (outer && !cache.stale) cache.entries.resize(cache.next);
}

size_t InterfaceWalk::CachedObjects() { return Cache().entries.size(); }

}  // namespace engine
