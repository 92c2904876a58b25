#pragma once
// The card collection: every card of "JSON/cardsJSONData" with its saved level and copies, the
// chest draws, the drop levels that widen the chest pool, the card sets and the card slots. Battle
// code reads a card as: if IsCardInSet(name), GetCardItemData(name)->currentValue.
// Scene singleton: the first instance becomes `instance` and loads at creation; later instances
// destroy their own object. Every change is saved at once.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/cards/CardDropLevel.h"
#include "game/cards/CardItemModel.h"

class CardsData : public engine::Component {
 public:
  static inline CardsData* instance = nullptr;

  static constexpr const char* resourcePath = "JSON/cardsJSONData";
  static constexpr const char* slotsKey = "cardsSlotsUnlocked";
  static constexpr const char* setsUnlockedKey = "currentSetsUnlocked";
  static constexpr const char* setChoosedKey = "currentSetChoosed";
  static constexpr const char* dropLevelKey = "cardsToDropUnlockLevel";
  static constexpr const char* dropPointsKey = "cardsToDropUnlockPoints";
  static constexpr const char* lackSlotsAlert = "ALERT_LACK_CARD_SLOTS";

  int currentCardsSlots = 1;
  int maxCardsSlots = 5;
  int currentSetsUnlocked = 2;
  int cardsToDropUnlockLevel = 0;
  int cardsToDropUnlockPoints = 0;
  nlohmann::ordered_json cardsDataJSON;
  std::vector<CardItemModel> cardItemsList;  // in the file's order
  std::map<std::string, std::vector<std::string>> cardsInSetsDict;  // "Set_{k}" -> names, equip order
  int currentSetChoosed = 1;
  // Scene-set: the game's own scene cannot run without the file, so there a missing or malformed
  // file, or one without its "listCard" object, stops the game (StartupError) instead of being
  // logged.
  bool requireResourceFile = false;

  // Raised after the change is stored and the card refresh has run, for the screens that show it.
  // Cards gained copies or levels (a chest, a level-up).
  engine::Signal<> cardsChanged;
  // The selected set changed, or the cards equipped in it (the set's number).
  engine::Signal<int> setChanged;
  // A card slot was added (the slots owned now).
  engine::Signal<int> slotsChanged;
  // A drop level was unlocked (the drop level now).
  engine::Signal<int> dropLevelChanged;

  void Awake() override;
  void OnDestroy() override;

  // (Re)reads the file and the saved state. A missing or malformed file is logged and leaves no
  // cards, no drop levels and no sets to fill (unless requireResourceFile).
  void LoadCardsData();

  // None for a name the file does not define.
  CardItemModel* GetCardItemData(const std::string& cardName);
  const CardItemModel* GetCardItemData(const std::string& cardName) const;
  // The selected set lists the card (false for a name the file does not define).
  bool IsCardInSet(const std::string& cardName) const;
  // Equip / unequip in the selected set. Equipping into a full set shows ALERT_LACK_CARD_SLOTS;
  // an equipped card, an unequipped one, an unknown or a not-owned card change nothing.
  void AddCardToSet(const std::string& cardName);
  void RemoveCardFromSet(const std::string& cardName);
  // Selects set setNum (1 to currentSetsUnlocked; others are refused and logged).
  void ChangeCardSet(int setNum);
  // After a set change or a card level-up: recompute the upgrade lines and refresh the turret, the
  // upgrade board and the Factory.
  void RefreshCardEffects();
  // Merges the card's copies into one level (see CardItemModel::UpgradeCardLevel), then runs the
  // card refresh; false (nothing changes) for an unknown card or one that cannot level up. The
  // price is the caller's.
  bool UpgradeCard(const std::string& cardName);

  int GetCardsSlots() const;
  // Slots become min(value, "maxSlot"); they never shrink.
  void SetCardsSlots(int value);
  // -1 when no slot can be bought (all owned, or the file prices no further slot).
  int GetCardSlotUnlockCost() const;

  // Draws numOfCards cards (see the chest rules in the source); empty, changing nothing, when
  // numOfCards < 1 or no unlocked card can be drawn.
  std::vector<std::string> OpenChestWithCards(int numOfCards);
  std::vector<std::string> OpenChestWithCards_Tutorial();
  // True when there is a drawable card: a chest can be sold.
  bool HasDrawableCards() const;

  // Unlocks the next drop level once its points are reached; false (nothing changes) otherwise.
  // The gem price is the caller's.
  bool UnlockCardsLevel();
  bool HasNextDropLevel() const;
  bool CanUnlockCardsLevel() const;
  // "unlockPoint" / "unlockGems" of the next drop level; 0 when there is none.
  int GetNextDropLevelUnlockPoint() const;
  int GetNextDropLevelUnlockGems() const;
  const std::vector<CardDropLevel>& GetCardDropLevels() const { return cardLockConfig; }

  std::string GetCardValueAsText(double value, const std::string& cardItemName) const;

  // The selected set's names (empty when the set does not exist).
  const std::vector<std::string>& GetCurrentSetCards() const;
  static std::string SetName(int setNum);      // "Set_{0}"
  static std::string SetStoreKey(int setNum);  // "cardsInSet_{0}"

  // The file's rules and prices, read once at loading (0 when missing).
  int GetStartSlot() const { return startSlot; }
  int GetMaxLevel() const { return maxLevel; }
  int GetQuantityForMerge() const { return quantityForMerge; }
  int GetLevelUpGemPrice() const { return levelUpGemPrice; }
  int GetOpen1Price() const { return open1Price; }
  int GetOpen5Price() const { return open5Price; }
  // "unlockSlotPrice"[slotsOwned]; -1 when the file prices no such slot.
  int GetUnlockSlotPrice(int slotsOwned) const;
  int GetCardSpinRate(CardItemModel::TYPE type) const;
  // The card's record in "listCard"; null when the file does not define it.
  const nlohmann::ordered_json* GetCardRecord(const std::string& cardName) const;

 private:
  struct WeightedCard {
    size_t card;  // index in cardItemsList
    int copies;
  };

  void ReadRules();
  void AddDropPoints(int points);
  std::vector<WeightedCard> BuildWeightedList() const;
  std::vector<std::string>* CurrentSet();
  // Saves the selected set; false (and logged) when the store refused the names.
  bool StoreCurrentSet(const std::vector<std::string>& names);

  int startSlot = 0;
  std::vector<int> unlockSlotPrice;
  int setCount = 0;
  int maxLevel = 0;
  int quantityForMerge = 0;
  int levelUpGemPrice = 0;
  int open1Price = 0;
  int open5Price = 0;
  std::map<std::string, int> cardSpinRate;
  std::vector<CardDropLevel> cardLockConfig;
};
