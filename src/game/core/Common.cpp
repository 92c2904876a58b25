/*
 * Computes level-based values and prices, rolls chances, formats countdowns, picks the nearest
 * object and maps a rarity to a colour. Values and prices share the two triangular sums, and both
 * price functions go through one helper. Sums and float-to-int conversions are held at the int
 * range, so extreme input gives a limit instead of wrapping.
 */
#include "game/core/Common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/NumberFormat.h"

namespace {

// The level formulas are whole numbers in the int range. A level far past anything a career
// reaches (a damaged store, say) would overflow 32 bits and wrap to a negative price or value, so
// the sums are taken in 64 bits and held at the int range instead.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// With start 10, base 5, multi 2 at level 3 the price is 10 + 15 + 2 * 3 = 31. The multi term adds
// nothing at level 1, where its triangular number is 0.
float TurretPrice(int startPrice, int levelUpBasePrice, int currentLv, int levelUpMultiPrice) {
  if (currentLv == 0) return static_cast<float>(startPrice);
  // Each term fits in 64 bits (an int times a triangular number held at INT_MAX).
  const int64_t linear = static_cast<int64_t>(levelUpBasePrice) * currentLv;
  const int64_t quadratic = static_cast<int64_t>(levelUpMultiPrice) * Common::SumSequencePrice(currentLv);
  return static_cast<float>(ClampToInt(startPrice + linear + quadratic));
}

// Floor to an int, saturating at the int range; NaN gives 0.
int FloorToInt(float value) {
  if (std::isnan(value)) return 0;
  // The limits are compared in double because INT_MAX has no exact float form; a cast of an
  // out-of-range value would be undefined.
  const double floored = std::floor(static_cast<double>(value));
  if (floored <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (floored >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(floored);
}

// The product is taken in 64 bits because a count held at INT_MAX times 60 would overflow an int.
float WholeSeconds(int count, int secondsEach) {
  return static_cast<float>(static_cast<int64_t>(count) * secondsEach);
}

float PlanarDistance(const engine::Transform& a, const engine::Transform& b) {
  return engine::Vector2::Distance(a.position().xy(), b.position().xy());
}

}  // namespace

// Level 65535 gives 2147450880, the last sum that fits; from 65536 on the result stays at INT_MAX.
int Common::SumSequence(int n) {
  return ClampToInt(static_cast<int64_t>(n) * (static_cast<int64_t>(n) + 1) / 2);
}

int Common::SumSequencePrice(int n) {
  return ClampToInt(static_cast<int64_t>(n) * (static_cast<int64_t>(n) - 1) / 2);
}

// With start 10, base 2, multi 0.5 at level 3 the value is 10 + 6 + 6 * 0.5 = 19. The health form
// below gives 17.5 for the same input, as its sum is 3 instead of 6.
double Common::CalTurretAttackValue(double startValue, double levelUpBase, int currentLv, double levelUpMulti) {
  if (currentLv == 0) return startValue;
  return startValue + currentLv * levelUpBase + SumSequence(currentLv) * levelUpMulti;
}

double Common::CalTurretHpValue(double startValue, double levelUpBase, int currentLv, double levelUpMulti) {
  if (currentLv == 0) return startValue;
  return startValue + currentLv * levelUpBase + SumSequencePrice(currentLv) * levelUpMulti;
}

float Common::CalTurretAttackPrice(int startPrice, int levelUpBasePrice, int currentLv, int levelUpMultiPrice) {
  return TurretPrice(startPrice, levelUpBasePrice, currentLv, levelUpMultiPrice);
}

float Common::CalTurretHpPrice(int startPrice, int levelUpBasePrice, int currentLv, int levelUpMultiPrice) {
  return TurretPrice(startPrice, levelUpBasePrice, currentLv, levelUpMultiPrice);
}

// The comparison includes equality, so a rate of 1 succeeds on every draw in [0, 1], and a rate of
// 0 only on a draw of exactly 0.
bool Common::IsRate(float rate) {
  return engine::Random::Value() <= rate;
}

std::string Common::ConvertTimer(float timerSeconds) {
  const int minutes = FloorToInt(timerSeconds / 60);
  const int seconds = FloorToInt(timerSeconds - WholeSeconds(minutes, 60));
  return fmt::format("{}m {}s", minutes, seconds);
}

// Each unit is floored and its seconds are taken off before the next one is computed: 7384 leaves
// 184 after 2 hours, then 4 after 3 minutes, giving "02:03:04".
std::string Common::ConvertTimerHour(float timerSeconds) {
  const int hours = FloorToInt(timerSeconds / 3600);
  const float rest = timerSeconds - WholeSeconds(hours, 3600);
  const int minutes = FloorToInt(rest / 60);
  const int seconds = FloorToInt(rest - WholeSeconds(minutes, 60));
  return NumberFormat::FormatInt(hours, "00") + ":" + NumberFormat::FormatInt(minutes, "00") + ":" +
         NumberFormat::FormatInt(seconds, "00");
}

engine::GameObject* Common::FindNearestObject(const std::vector<engine::Collider2D*>& objArr,
                                              const engine::Transform& centerPoint) {
  if (objArr.empty() || !objArr.front()) return nullptr;
  // The first object is the starting candidate, so the loop begins at index 1 and a single
  // collider needs no distance at all.
  engine::GameObject* nearest = objArr.front()->gameObject();
  if (objArr.size() < 2) return nearest;
  float nearestDistance = PlanarDistance(*nearest->transform(), centerPoint);
  for (size_t i = 1; i < objArr.size(); ++i) {
    if (!objArr[i]) continue;
    const float distance = PlanarDistance(*objArr[i]->transform(), centerPoint);
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = objArr[i]->gameObject();
    }
  }
  return nearest;
}

engine::Color Common::GetCardTypeColor(int typeOfCard) {
  switch (typeOfCard) {
    // Channels run from 0 to 1. The divisor must stay a float, as 8 / 255 in integers would be 0.
    case 0: return {8 / 255.0f, 169 / 255.0f, 1};     // COMMON
    case 1: return {200 / 255.0f, 8 / 255.0f, 1};     // RARE
    case 2: return {1, 0.96f, 0.03f};                 // EPIC
    case 3: return {6 / 255.0f, 1, 0};                // LEGENDARY
    default: return engine::Color::White();
  }
}
