#pragma once
// One row of the upgrade board (in battle) and of the Factory (at home): an upgrade line's icon,
// name, value now and one level up, and the price of that level, with the button that buys it. In
// battle a row buys in-battle levels with coins; in the Factory permanent levels with gold. Holding
// the button keeps buying, first after half a second and then ten times a second, while the money
// lasts.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "game/core/Wallet.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class MainBoard;

class UpgradeItem : public engine::Component {
 public:
  enum class TYPE { IN_GAME = 0, FACTORY = 1 };

  static constexpr float kHoldDelay = 0.5f;     // scaled seconds before the first repeat
  static constexpr float kHoldInterval = 0.1f;  // scaled seconds between repeats

  // Scene-set.
  TYPE type = TYPE::IN_GAME;
  engine::Image* upgradeImage = nullptr;
  engine::Text* itemName = nullptr;
  engine::Text* currentValueTxt = nullptr;
  engine::Text* nextValueTxt = nullptr;
  engine::Text* priceUpdateTxt = nullptr;
  engine::Button* upgradeBtn = nullptr;
  // The buy button's face: coloured while the purchase is possible, grey while it is not. A drawn
  // face swaps between the two sprites; a flat one changes colour.
  engine::Image* upgradeBtnFace = nullptr;
  std::string upgradeBtnSprite, upgradeBtnDisabledSprite;
  engine::Color valueColor = engine::Color::White();  // the current value's resting colour
  // Burst played at the turret when a battle level is bought; empty for none.
  std::string upgradeFxTemplate;

  // Set by code.
  int itemID = 0;
  UpgradeItemModel* currentData = nullptr;
  MainBoard* board = nullptr;  // the battle board that owns the row (null in the Factory)
  engine::RoutineHandle holdUpgradeItemButtonCoroutine;
  bool isAvailableToBuy = false;  // Factory rows: the gold purchase is possible right now

  // Every row that has been active at least once, in that order (the Factory's badge reads it).
  static inline std::vector<UpgradeItem*> upgradeItems;

  ~UpgradeItem() override;
  void OnEnable() override;
  void Update() override { CheckEnable(); }

  void InitView(UpgradeItemModel& mData);
  // The button is interactable while the price is affordable and the line is below its cap.
  void CheckEnable();
  void ProcessUpgradeItem();
  void HoldUpgradeItemButton();
  void ReleaseUpgradeItemButton();
  void UpgradeByCoin();
  void UpgradeByGold();

  // The price shown and charged: coins less the discount line and the discount card, or gold less
  // the Factory-discount research; rounded half to even at each step.
  static float EffectivePrice(const UpgradeItemModel& line, TYPE type);
  float EffectivePrice() const;
  // The value texts of a line: percentages for the chance and share lines, cooldowns for the two
  // recharge lines, two decimals at most (dropped when zero) otherwise.
  static bool IsPercentLine(const std::string& nameID);
  static std::string ValueText(const UpgradeItemModel& line, double value);

 private:
  engine::Routine HoldRoutine();
  void ApplyButtonLook(bool available);
  void PlayPurchaseFeedback();
  // Both purchases' common half: nothing at the cap (the button goes dim) or when the wallet cannot
  // pay; otherwise the price leaves the wallet, with the purchase's sound and effect.
  bool Pay(Currency currency);

  int lookState = -1;  // -1 unknown, 0 unavailable, 1 available
};
