#pragma once
// One card of the collection: its rarity, its level (0 = not owned), the duplicate copies collected
// towards the next level and its effect value now and at the next level. The level and the copies
// are saved under "CARD_" + name as "{level}#.#{copies}" whenever they change.

#include <optional>
#include <string>
#include <string_view>

class CardsData;

class CardItemModel {
 public:
  enum class TYPE { COMMON = 0, RARE = 1, EPIC = 2, LEGENDARY = 3 };

  // The member's name, also the text of the data file, the drop weights and the sprite paths.
  static std::string TypeName(TYPE type);
  static std::optional<TYPE> ParseType(std::string_view name);

  // Level and copies of a stored card text; a damaged or missing piece reads as 0.
  struct StoredCard {
    int level = 0;
    int copies = 0;
  };
  static StoredCard ParseStoredCard(std::string_view text);
  static std::string FormatStoredCard(int level, int copies);
  static std::string StoreKey(const std::string& cardItemName) { return "CARD_" + cardItemName; }

  // cardsData supplies the card's record and the level rules (highest level, copies per merge).
  explicit CardItemModel(const CardsData* owner = nullptr) : cardsData(owner) {}

  std::string cardItemName;
  int cardCurrentLevel = 0;
  int cardsCollectedCurrentNum = 0;
  double currentValue = 0;
  double nextValue = 0;  // -1 at the highest level
  TYPE cardType = TYPE::COMMON;

  // The record's value inputs, read once at initialisation.
  float startValue = 0;
  float levelUpBase = 0;
  float levelUpMulti = 0;
  float spawnRatio = 0;

  void InitCardItemModel(const std::string& name);
  int GetCardItemLevel() const;
  int GetCardCollectedCurrentNum() const;
  void RefreshValue();
  // One drawn copy: the first makes the card owned, later ones count towards the next level.
  void AddCard();
  void UnlockCard();
  // Spends "quantityForMerge" copies on one level; false (and nothing changes) when the card is
  // not owned, already at the highest level or short of copies. The price is the caller's.
  bool UpgradeCardLevel();
  float GetCardSpawnRatio() const { return spawnRatio; }

  bool IsOwned() const { return cardCurrentLevel >= 1; }
  bool IsMaxLevel() const;
  // Enough copies for a merge (the screens show the level-up offer then).
  bool HasCopiesForMerge() const;

 private:
  void Save() const;

  const CardsData* cardsData;
};
