#pragma once
// One drop level of the card chests: the cards it adds to the chest pool and what unlocking it
// takes. Read once from the card data file's "cardLockConfig".

#include <string>
#include <vector>

struct CardDropLevel {
  std::vector<std::string> attSet;  // card names, in file order (a name listed twice counts twice)
  int unlockPoint = 0;              // drop points needed before this level can be unlocked
  int unlockGems = 0;               // gem price of the unlock, paid by the card screens
};
