/*
 * Two inverse mappings between world and screen points, centred on the camera's position; depth is
 * dropped, so z comes back as 0.
 */
#include "engine/render/Camera.h"

#include "engine/scene/GameObject.h"

namespace engine {

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = gameObject()->transform()->position();
  float ppu = PixelsPerUnit();
  return {360.0f + (world.x - c.x) * ppu, 640.0f - (world.y - c.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  Vector3 c = gameObject()->transform()->position();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - 360.0f) / ppu, c.y - (screen.y - 640.0f) / ppu, 0};
}

}  // namespace engine
