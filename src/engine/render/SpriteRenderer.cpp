#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Registry() {
  static std::vector<SpriteRenderer*> all;
  return all;
}
}  // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::Active() { return Registry(); }

void SpriteRenderer::OnEnable() {
  slot = Registry().size();
  Registry().push_back(this);
}

// Swap-remove keeps disabling cheap with thousands of enemies; the draw sorts anyway.
void SpriteRenderer::OnDisable() {
  auto& all = Registry();
  if (slot < all.size() && all[slot] == this) {
    all[slot] = all.back();
    all[slot]->slot = slot;
    all.pop_back();
  }
}

}  // namespace engine
