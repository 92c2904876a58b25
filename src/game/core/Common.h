#pragma once
// The level formulas every growing value is computed with (upgrade lines, research, cards), the
// chance roll every random combat effect goes through, the turret's nearest-target pick, the two
// countdown texts and the timing and reward constants. Stateless apart from the random draws.

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

class Common {
 public:
  static constexpr float COUNT_DOWN_TIMER = 900;  // seconds to regain one revive
  static constexpr float CLAIM_TIMER = 14400;     // seconds for the home reward to fill
  static constexpr int HOME_TIMER_GOLD_ATTACK_COUNTER = 3;
  static constexpr float CLAIM_GEMS = 10;
  static constexpr float CLAIM_CRYSTALS = 30;
  static constexpr float REWARD_TIMER = 14400;  // seconds between the store's free rewards

  // Triangular numbers n(n+1)/2 and n(n-1)/2 as ints; past the int range they hold at INT_MAX
  // rather than wrap.
  static int SumSequence(int n);
  static int SumSequencePrice(int n);

  // Value at level currentLv: start + L * base + T * multi in double precision, where the attack
  // form takes T = L(L+1)/2 and the health form T = L(L-1)/2. Level 0 is the start value.
  static double CalTurretAttackValue(double startValue, double levelUpBase, int currentLv, double levelUpMulti);
  static double CalTurretHpValue(double startValue, double levelUpBase, int currentLv, double levelUpMulti);
  // Price at level currentLv: start + base * L + multi * L(L-1)/2 as an int held at the int range
  // (a price never wraps negative), then as a float. Both forms use the same arithmetic.
  static float CalTurretAttackPrice(int startPrice, int levelUpBasePrice, int currentLv, int levelUpMultiPrice);
  static float CalTurretHpPrice(int startPrice, int levelUpBasePrice, int currentLv, int levelUpMultiPrice);

  // One fresh draw in [0, 1]; succeeds when the draw is at most rate.
  static bool IsRate(float rate);

  // "2m 5s" and "01:01:01" (hours keep all their digits past 99).
  static std::string ConvertTimer(float timerSeconds);
  static std::string ConvertTimerHour(float timerSeconds);

  // The object of the collider nearest to centerPoint in the plane (z ignored); on equal distances
  // the earlier collider wins. Null for an empty array.
  static engine::GameObject* FindNearestObject(const std::vector<engine::Collider2D*>& objArr,
                                               const engine::Transform& centerPoint);

  // The colour of a card rarity (COMMON, RARE, EPIC, LEGENDARY); white for any other value.
  static engine::Color GetCardTypeColor(int typeOfCard);
};
