#include "engine/ui/InterfaceWalk.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

void WalkNode(GameObject* o, const InterfaceNode& parent, const std::function<void(const InterfaceNode&)>& visit,
              const std::function<void(const InterfaceNode&)>& leave) {
  if (!o->activeSelf() || o->isDestroyed()) return;
  InterfaceNode node = parent;
  node.object = o;
  node.rectTransform = o->GetComponent<RectTransform>();
  if (node.rectTransform) node.rect = node.rectTransform->ScreenRect();
  if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
    node.alpha *= g->alpha;
    node.interactive = node.interactive && g->interactable && g->blocksRaycasts;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  visit(node);
  InterfaceNode inner = node;
  if (auto* m = o->GetComponent<RectMask>(); m && m->enabled()) {
    Rect r{node.rect.x + m->left, node.rect.y + m->top, node.rect.w - m->left - m->right,
           node.rect.h - m->top - m->bottom};
    inner.clip = InterfaceWalk::Intersect(node.clip, r);
  }
  for (Transform* child : o->transform()->children()) WalkNode(child->gameObject(), inner, visit, leave);
  if (leave) leave(node);
}
}  // namespace

void Canvas::OnEnable() { Registry().push_back(this); }

void Canvas::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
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
  for (Canvas* canvas : Canvas::Sorted()) {
    GameObject* root = canvas->gameObject();
    if (!root->activeInHierarchy()) continue;
    InterfaceNode top{root, nullptr, RectTransform::kScreen, 1.0f, true, true, RectTransform::kScreen};
    WalkNode(root, top, visit, leave);
  }
}

}  // namespace engine
