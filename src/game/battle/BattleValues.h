#pragma once
// The battle's reads of the values that other subsystems own: the current value of an upgrade line
// by its list and position, a card's value while it is in the equipped set and the Factory's attack
// tier (research values come from ResearchValues). A source that is not in the scene (or a line the
// configuration lacks) reads as 0, which switches the effect off.

#include <string>

class BattleValues {
 public:
  static float AttackLine(int index);
  static float HealthLine(int index);
  static float CoinLine(int index);
  static float SatelliteLine(int index);

  static bool CardInSet(const std::string& cardName);
  // The card's value while it is in the set, 0 otherwise.
  static float CardValue(const std::string& cardName);

  // GameManager's attack tier counter (Factory tiers bought); 0 without a game controller.
  static int AttackTier();
};
