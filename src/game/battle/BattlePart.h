#pragma once
// A part of the battle that the battle object starts afresh with every battle and puts away when
// the battle stops (the card weapons, which sit above the battle and register themselves).

class BattlePart {
 public:
  virtual ~BattlePart() = default;
  virtual void RestartForBattle() = 0;
  virtual void StopForBattle() = 0;
};
