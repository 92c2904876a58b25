/*
 * Turns the arrow's angle into a selected zone and draws that zone as a slice of a ring.
 * ResultView passes the angle to UpdateArrowContact, and an entry is recorded in two statics
 * shared by all zones. ResultView later reads them back: the object to start the highlight, the
 * type to look up the payout through Multiplier.
 */
#include "game/ui/battleend/FinishGameMultiplierWheelObjectController.h"
#include "game/core/EnumNames.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

// Screen y grows downward, hence the minus on the cosine: 0 degrees lies straight above the
// centre, 90 degrees to its right.
engine::Vector2 At(engine::Vector2 centre, float angleDegrees, float radius) {
  const float a = angleDegrees * kDegrees;
  return {centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius};
}
}  // namespace

void FinishGameMultiplierWheelObjectController::UpdateArrowContact(float angleDegrees) {
  const bool now = Touches(angleDegrees);
  // Only the step from outside to inside selects. Both ends of a zone count as inside, so an arrow
  // on a shared edge touches two zones, and the one entered last keeps the selection.
  if (now && !touching) ArrowEntered();
  touching = now;
}

void FinishGameMultiplierWheelObjectController::ArrowEntered() {
  // Leaving a zone clears neither static, so the choice survives a gap between zones. The pointer
  // is not owned; ResultView checks that the object is alive before using it.
  lastSelectedMultiplierType = multiplierType;
  lastZoneCollidedObj = gameObject();
}

engine::Vector2 FinishGameMultiplierWheelObjectController::WheelCentre() const {
  const engine::RectTransform* rt = engine::RectTransform::Of(gameObject());
  if (!rt) return {};
  const engine::Rect r = rt->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h};
}

engine::Vector2 FinishGameMultiplierWheelObjectController::PointAt(float angleDegrees, float radius) const {
  return At(WheelCentre(), angleDegrees, radius);
}

// The band is laid down as short thick strokes along its middle circle, close enough to read as
// one curved piece; while the highlight plays it flashes towards white.
void FinishGameMultiplierWheelObjectController::Draw(engine::Renderer& renderer, const engine::Rect& rect,
                                                     float alpha) {
  engine::Color c = color;
  if (multiplierAnimator && multiplierAnimator->currentState() == "Hit") {
    const float flash = 0.55f * std::abs(std::sin(multiplierAnimator->stateTime() * std::numbers::pi_v<float> * 4));
    c = engine::Color::Lerp(c, engine::Color::White(), flash);
  }
  c.a *= alpha;
  if (c.a <= 0.001f) return;
  // Must stay the same point as WheelCentre, or PointAt would no longer match the drawn band.
  const engine::Vector2 centre{rect.x + rect.w / 2, rect.y + rect.h};
  const float mid = (innerRadius + outerRadius) / 2, thickness = outerRadius - innerRadius;
  const float sweep = endAngle - startAngle;
  // The default 30 degree zone gets 20 strokes stepping 1.5 degrees; the last starts at 28.5 and
  // is cut off at 30.
  const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 1.5f)));
  const float step = sweep / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    // Each stroke runs well into the next, so no seam shows between them.
    const float a0 = startAngle + step * static_cast<float>(i);
    const float a1 = std::min(endAngle, a0 + step * 2);
    renderer.DrawLine(At(centre, a0, mid), At(centre, a1, mid), c, thickness);
  }
  // A dark rim line at each edge sets the zones apart.
  engine::Color edge{0.06f, 0.07f, 0.16f, alpha};
  renderer.DrawLine(At(centre, startAngle, innerRadius), At(centre, startAngle, outerRadius), edge, 4);
  renderer.DrawLine(At(centre, endAngle, innerRadius), At(centre, endAngle, outerRadius), edge, 4);
}

const char* FinishGameMultiplierWheelObjectController::TypeName(FinishGameWheelMultiplierType type) {
  using Type = FinishGameWheelMultiplierType;
  static constexpr auto kNames = MakeEnumNames<Type>({"x1_2", "x1_4", "x1_6", "x2_5", "x4"});
  // Checks the number of names, not their order, which must follow the enum.
  static_assert(kNames.size() == static_cast<size_t>(Type::x4) + 1);
  return kNames.Name(type, "x1_2");
}

float FinishGameMultiplierWheelObjectController::Multiplier(FinishGameWheelMultiplierType type) {
  switch (type) {
    case FinishGameWheelMultiplierType::x1_2: return 1.2f;
    case FinishGameWheelMultiplierType::x1_4: return 1.4f;
    case FinishGameWheelMultiplierType::x1_6: return 1.6f;
    case FinishGameWheelMultiplierType::x2_5: return 2.5f;
    case FinishGameWheelMultiplierType::x4: return 4.0f;
  }
  // Reached only by a value outside the enum, which leaves the reward unmultiplied.
  return 1.0f;
}

std::string FinishGameMultiplierWheelObjectController::Label(FinishGameWheelMultiplierType type) {
  std::string name = TypeName(type);
  std::replace(name.begin(), name.end(), '_', '.');
  return name;
}
