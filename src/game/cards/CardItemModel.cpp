#include "game/cards/CardItemModel.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Common.h"
#include "game/cards/CardsData.h"
#include "game/cards/CardsJsonFields.h"
#include "game/quests/DailyQuestsController.h"
#include "game/core/EnumNames.h"
#include "game/core/Numbers.h"

namespace {

constexpr std::string_view kSeparator = "#.#";
constexpr const char* kDefaultStoredCard = "0#.#0";

// A decimal int as the store wrote it; surrounding spaces and a sign are tolerated. Anything else,
// or a negative count, is damage and reads as 0.
int ParseCount(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const size_t begin = text.find_first_not_of(kSpaces);
  if (begin == std::string_view::npos) return 0;
  text = text.substr(begin, text.find_last_not_of(kSpaces) - begin + 1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return 0;
  return value;
}

}  // namespace

constexpr auto kTypeNames = MakeEnumNames<CardItemModel::TYPE>({"COMMON", "RARE", "EPIC", "LEGENDARY"});
static_assert(kTypeNames.size() == static_cast<size_t>(CardItemModel::TYPE::LEGENDARY) + 1);

std::string CardItemModel::TypeName(TYPE type) { return kTypeNames.NameOrNumber(type); }

std::optional<CardItemModel::TYPE> CardItemModel::ParseType(std::string_view name) { return kTypeNames.Parse(name); }

CardItemModel::StoredCard CardItemModel::ParseStoredCard(std::string_view text) {
  // The pieces between separators, empty ones dropped: "3#.#" is level 3, no copies.
  std::vector<std::string_view> pieces;
  while (true) {
    const size_t at = text.find(kSeparator);
    const std::string_view piece = text.substr(0, at);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + kSeparator.size());
  }
  StoredCard card;
  if (pieces.size() > 0) card.level = ParseCount(pieces[0]);
  if (pieces.size() > 1) card.copies = ParseCount(pieces[1]);
  return card;
}

std::string CardItemModel::FormatStoredCard(int level, int copies) {
  return fmt::format("{}{}{}", level, kSeparator, copies);
}

void CardItemModel::InitCardItemModel(const std::string& name) {
  cardItemName = name;
  cardCurrentLevel = GetCardItemLevel();
  cardsCollectedCurrentNum = GetCardCollectedCurrentNum();

  const std::string where = "card \"" + name + "\"";
  static const nlohmann::ordered_json kNoRecord = nlohmann::ordered_json::object();
  const nlohmann::ordered_json* record = cardsData ? cardsData->GetCardRecord(name) : nullptr;
  if (!record) record = &kNoRecord;

  const std::string typeText = CardsJsonFields::Text(*record, "type", where);
  if (std::optional<TYPE> type = ParseType(typeText)) {
    cardType = *type;
  } else {
    engine::Log::Warning("CardsData: {} has the rarity \"{}\", which is none of COMMON, RARE, EPIC, "
                         "LEGENDARY; using COMMON",
                         where, typeText);
    cardType = TYPE::COMMON;
  }
  startValue = CardsJsonFields::TextNumber(*record, "startValue", where);
  levelUpBase = CardsJsonFields::TextNumber(*record, "levelUpBase", where);
  levelUpMulti = CardsJsonFields::TextNumber(*record, "levelUpMulti", where);
  spawnRatio = CardsJsonFields::TextNumber(*record, "spawnRatio", where);

  // A saved level above the highest one (a damaged save, or a file that lowered it) counts as the
  // highest level.
  const int maxLevel = cardsData ? cardsData->GetMaxLevel() : 0;
  if (maxLevel >= 1 && cardCurrentLevel > maxLevel) {
    engine::Log::Warning("CardsData: {} is saved at level {}, above the highest level {}; using {}", where,
                         cardCurrentLevel, maxLevel, maxLevel);
    cardCurrentLevel = maxLevel;
  }
  RefreshValue();
}

int CardItemModel::GetCardItemLevel() const {
  return ParseStoredCard(engine::Prefs::GetString(StoreKey(cardItemName), kDefaultStoredCard)).level;
}

int CardItemModel::GetCardCollectedCurrentNum() const {
  return ParseStoredCard(engine::Prefs::GetString(StoreKey(cardItemName), kDefaultStoredCard)).copies;
}

void CardItemModel::RefreshValue() {
  // Cards grow by the health form of the level formula; level 1 is the start value. A card not
  // yet owned shows the value it will have once drawn, not the formula's value below level 1.
  const int formulaLevel = cardCurrentLevel < 1 ? 0 : cardCurrentLevel - 1;
  currentValue = Common::CalTurretHpValue(startValue, levelUpBase, formulaLevel, levelUpMulti);
  nextValue = IsMaxLevel() ? -1 : Common::CalTurretHpValue(startValue, levelUpBase, cardCurrentLevel, levelUpMulti);
}

void CardItemModel::AddCard() {
  if (!IsOwned()) {
    UnlockCard();
    return;
  }
  cardsCollectedCurrentNum = Numbers::AddCount(cardsCollectedCurrentNum, 1);
  Save();
}

void CardItemModel::UnlockCard() {
  if (IsOwned()) return;
  cardCurrentLevel = 1;
  cardsCollectedCurrentNum = 0;
  Save();
  RefreshValue();
}

bool CardItemModel::UpgradeCardLevel() {
  if (!IsOwned() || IsMaxLevel() || !HasCopiesForMerge()) return false;
  cardCurrentLevel += 1;
  cardsCollectedCurrentNum -= cardsData->GetQuantityForMerge();  // the rest carries over
  if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("UPGRADE_CARD", 1);
  Save();
  RefreshValue();
  return true;
}

bool CardItemModel::IsMaxLevel() const {
  return cardCurrentLevel >= (cardsData ? cardsData->GetMaxLevel() : 0);
}

bool CardItemModel::HasCopiesForMerge() const {
  // A file without a merge size allows no merges rather than free ones.
  const int quantity = cardsData ? cardsData->GetQuantityForMerge() : 0;
  return quantity > 0 && cardsCollectedCurrentNum >= quantity;
}

void CardItemModel::Save() const {
  engine::Prefs::SetString(StoreKey(cardItemName), FormatStoredCard(cardCurrentLevel, cardsCollectedCurrentNum));
}
