#pragma once
// A pickup (coin, gold, crystal, gem) shown where a reward appears; it returns itself to the object
// pool half a second later.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class GiftItem : public engine::Component {
 public:
  enum class TYPE { COIN = 0, GOLD = 1, CRYSTAL = 2, GEM = 3 };

  TYPE type = TYPE::COIN;
  std::vector<std::string> spriteList;  // index 0 coin, 1 gold

  GiftItem* InitItem(TYPE itemType);
};
