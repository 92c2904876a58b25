#include "game/ui/battle/CoinFXTarget.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

void CoinFXTarget::Start() {
  // Screen point (0, screen height) with y up is the top-left corner: logical (0, 0) with y down.
  engine::Vector3 corner = engine::Camera::main ? engine::Camera::main->ScreenToWorldPoint({0, 0})
                                                : engine::Vector3{-360 * 9.6f / 640, 9.6f, 0};
  transform()->SetPosition({corner.x + 0.5f, corner.y - 0.5f, 0});
}
