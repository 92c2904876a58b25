/*
 * Loads the card file and the saved progress into one shared instance, then serves the equip sets,
 * slots, drop levels and chest draws from memory. Loading runs in a fixed order: JSON, rules,
 * saved numbers, sets, cards, because each step uses limits or defaults from the earlier ones.
 * Changes are written to the store as they happen, with related writes grouped in a transaction,
 * and signals go out after the write. Changes to the equipped cards or to a card's level through
 * this class also make GameManager refresh its upgrade values before listeners hear of them.
 */
#include "game/cards/CardsData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsJsonFields.h"
#include "game/core/ConfigLoader.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/StoredValues.h"
#include "game/ui/framework/Toast.h"

namespace {
// Whole stored ints, read without wrapping; the checks below hold them to their own ranges.
constexpr int kLeast = INT_MIN;
constexpr int kMost = INT_MAX;

// Far more sets than any screen offers: a larger stored count is damage, not progress.
constexpr int kMaxSets = 100;
// One card's share of the weighted list; keeps an absurd weight in the file from exhausting memory
// or overflowing the draw range while still dominating the draw.
constexpr int kMaxCopiesPerCard = 1000000;

// Cards whose values are fractions, shown as percentages.
constexpr std::string_view kPercentCards[] = {
    "ATK",        "ATK_SPEED",      "HP",        "REGEN",          "CRIT_PER",  "DAMAGE_RETURN", "DEAD_HIT",
    "DEAD_EXPLODE", "SHIELD_EXPLODE", "DISCOUNT", "SLOW",          "BOMB_SLOW", "BOMB_RANGE",    "MISSILE_DAMAGE",
    "MISSILE_DOUBLE_SHOT", "SAT_TRAIL", "SAT_BOSS", "SPAWN_FAST",  "SPAWN_SLOW"};

// The tutorial chest always holds these, in this order.
constexpr std::array<const char*, 5> kTutorialChest = {"ATK", "HP", "ATK", "HP", "HP"};

// GetCurrentSetCards returns a reference, so its empty answer has to be an object that outlives
// the call.
const std::vector<std::string> kNoCards;

}  // namespace

// The first instance wins. A later one asks for its own destruction and returns before loading, so
// it never replaces the data others already use.
void CardsData::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  LoadCardsData();
}

// A rejected duplicate is destroyed too, and must not clear the pointer to the instance that
// stays.
void CardsData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Rebuilds the in-memory state from the file and the store. Out-of-range saved numbers are
// corrected in memory only; this method itself writes nothing back. Pointers from GetCardItemData
// or GetCardRecord taken before a reload must not be used after it, since the list and the JSON
// they point into are replaced.
void CardsData::LoadCardsData() {
  // The empty object stands in when an optional file is absent or malformed, so the steps below
  // can still look up keys and simply find none.
  cardsDataJSON = nlohmann::ordered_json::object();
  cardItemsList.clear();
  cardsInSetsDict.clear();

  if (requireResourceFile) {
    cardsDataJSON = ConfigLoader::LoadRequiredObject(resourcePath);
    if (auto list = cardsDataJSON.find("listCard"); list == cardsDataJSON.end() || !list->is_object())
      engine::Resources::Reject(resourcePath, ".json", "missing object \"listCard\"");
  } else if (std::optional<std::string> text = engine::Resources::LoadText(resourcePath)) {
    // The last argument turns parse exceptions off; a failure comes back as a discarded value,
    // tested next.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (document.is_discarded())
      engine::Log::Error("CardsData: {} is not valid JSON; no cards are loaded", resourcePath);
    else if (!document.is_object())
      engine::Log::Error("CardsData: {} is not a JSON object; no cards are loaded", resourcePath);
    else
      cardsDataJSON = std::move(document);
  } else {
    engine::Log::Error("CardsData: {} is missing; no cards are loaded", resourcePath);
  }
  // Has to precede everything below: startSlot and setCount are the fallbacks for saved values,
  // cardLockConfig bounds the drop level, and each card checks its level against maxLevel.
  ReadRules();

  // GetCardsSlots falls back to startSlot without a word, so the raw value is read here once just
  // to report it.
  if (StoredValues::GetIntIn(slotsKey, startSlot, kLeast, kMost) < 0)
    engine::Log::Warning("CardsData: \"{}\" is negative; using {}", slotsKey, startSlot);
  currentCardsSlots = GetCardsSlots();

  currentSetsUnlocked = StoredValues::GetIntIn(setsUnlockedKey, setCount, kLeast, kMost);
  // With setCount 3, a stored 0 or 150 becomes 3. If the file's own setCount is out of range, it
  // is clamped to 0..100, and the warning is skipped when the stored value equals it.
  if (currentSetsUnlocked < 1 || currentSetsUnlocked > kMaxSets) {
    if (currentSetsUnlocked != setCount)
      engine::Log::Warning("CardsData: \"{}\" is {}; using {}", setsUnlockedKey, currentSetsUnlocked, setCount);
    currentSetsUnlocked = std::clamp(setCount, 0, kMaxSets);
  }
  currentSetChoosed = StoredValues::GetIntIn(setChoosedKey, 1, kLeast, kMost);
  // The inner maximum keeps set 1 acceptable even when no sets exist; CurrentSet then finds no
  // entry and returns null.
  if (currentSetChoosed < 1 || currentSetChoosed > std::max(currentSetsUnlocked, 1)) {
    engine::Log::Warning("CardsData: \"{}\" is {}, not a set; using set 1", setChoosedKey, currentSetChoosed);
    currentSetChoosed = 1;
  }

  // The highest valid index: 4 levels give 3. An empty list gives 0 rather than -1, which keeps
  // the clamp below well formed.
  const int lastDropLevel = std::max(static_cast<int>(cardLockConfig.size()) - 1, 0);
  cardsToDropUnlockLevel = StoredValues::GetIntIn(dropLevelKey, 0, kLeast, kMost);
  if (cardsToDropUnlockLevel < 0 || cardsToDropUnlockLevel > lastDropLevel) {
    const int used = std::clamp(cardsToDropUnlockLevel, 0, lastDropLevel);
    engine::Log::Warning("CardsData: \"{}\" is {}, outside the file's drop levels; using {}", dropLevelKey,
                         cardsToDropUnlockLevel, used);
    cardsToDropUnlockLevel = used;
  }
  cardsToDropUnlockPoints = StoredValues::GetIntIn(dropPointsKey, 0, kLeast, kMost);
  if (cardsToDropUnlockPoints < 0) {
    engine::Log::Warning("CardsData: \"{}\" is negative; using 0", dropPointsKey);
    cardsToDropUnlockPoints = 0;
  }

  // Sets are numbered from 1 in both the store keys and the dictionary. Each gets an entry even
  // when nothing was stored, so an empty set can be told from one that does not exist.
  for (int k = 1; k <= currentSetsUnlocked; ++k) {
    std::vector<std::string> stored = StoredValues::GetStringArray(SetStoreKey(k));
    // A name listed twice (a damaged save) would survive one unequip; keep its first place only.
    std::vector<std::string> names;
    for (std::string& name : stored)
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    cardsInSetsDict[SetName(k)] = std::move(names);
  }

  if (auto list = cardsDataJSON.find("listCard"); list != cardsDataJSON.end()) {
    if (list->is_object()) {
      // Room for every card up front, so the list does not reallocate while it fills.
      cardItemsList.reserve(list->size());
      for (auto it = list->begin(); it != list->end(); ++it) {
        // The card keeps this pointer and calls back during its initialisation for its record and
        // the highest level, which is why the JSON and the rules are already in place.
        CardItemModel& card = cardItemsList.emplace_back(this);
        card.InitCardItemModel(it.key());
      }
    } else {
      engine::Log::Error("CardsData: \"listCard\" of {} is not an object; no cards are loaded", resourcePath);
    }
  }

  // Remembers the names already reported, so a card missing from "listCard" but named by several
  // drop levels is warned about once.
  std::set<std::string> unknown;
  for (const CardDropLevel& level : cardLockConfig)
    for (const std::string& name : level.attSet)
      if (!GetCardItemData(name) && unknown.insert(name).second)
        engine::Log::Warning("CardsData: \"cardLockConfig\" of {} names the card \"{}\", which \"listCard\" "
                             "does not define; it is never drawn",
                             resourcePath, name);
}

// Turns the JSON root into typed fields. Each container is cleared before it is filled, so a
// reload does not append to the old rules, and a key that is absent leaves its container empty.
void CardsData::ReadRules() {
  const nlohmann::ordered_json& root = cardsDataJSON;
  const std::string where = resourcePath;
  startSlot = CardsJsonFields::Int(root, "startSlot", where);
  maxCardsSlots = CardsJsonFields::Int(root, "maxSlot", where);
  setCount = CardsJsonFields::Int(root, "setCount", where);
  maxLevel = CardsJsonFields::Int(root, "maxLevel", where);
  quantityForMerge = CardsJsonFields::Int(root, "quantityForMerge", where);
  levelUpGemPrice = CardsJsonFields::Int(root, "levelUpGemPrice", where);
  open1Price = CardsJsonFields::Int(root, "open_1_Price", where);
  open5Price = CardsJsonFields::Int(root, "open_5_Price", where);

  unlockSlotPrice.clear();
  if (auto prices = root.find("unlockSlotPrice"); prices != root.end()) {
    if (prices->is_array()) {
      for (size_t i = 0; i < prices->size(); ++i) {
        const std::string entryWhere = where + " \"unlockSlotPrice\"[" + std::to_string(i) + "]";
        // An entry is added for each array element, whatever it holds, because the position is the
        // meaning: index i is the price when i slots are owned.
        unlockSlotPrice.push_back(CardsJsonFields::IntValue((*prices)[i], entryWhere));
      }
    } else {
      engine::Log::Warning("CardsData: \"unlockSlotPrice\" of {} is not an array; no slot can be bought", where);
    }
  }
  // Buying up to maxCardsSlots needs prices at indexes 0 to maxCardsSlots - 1. A shorter list
  // still loads, but GetUnlockSlotPrice answers -1 past its end.
  if (static_cast<int>(unlockSlotPrice.size()) < maxCardsSlots)
    engine::Log::Warning("CardsData: \"unlockSlotPrice\" of {} prices {} slot counts, fewer than \"maxSlot\" {}", where,
                         unlockSlotPrice.size(), maxCardsSlots);

  cardSpinRate.clear();
  if (auto rates = root.find("cardSpinRate"); rates != root.end()) {
    if (rates->is_object()) {
      for (auto it = rates->begin(); it != rates->end(); ++it)
        cardSpinRate[it.key()] = CardsJsonFields::Int(*rates, it.key(), where + " cardSpinRate");
    } else {
      engine::Log::Warning("CardsData: \"cardSpinRate\" of {} is not an object; no card can be drawn", where);
    }
  }

  cardLockConfig.clear();
  if (auto levels = root.find("cardLockConfig"); levels != root.end()) {
    if (levels->is_array()) {
      for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::ordered_json& entry = (*levels)[i];
        const std::string entryWhere = where + " cardLockConfig[" + std::to_string(i) + "]";
        CardDropLevel level;
        if (!entry.is_object()) engine::Log::Warning("CardsData: {} is not an object; it adds no cards", entryWhere);
        level.unlockPoint = CardsJsonFields::Int(entry, "unlockPoint", entryWhere);
        level.unlockGems = CardsJsonFields::Int(entry, "unlockGems", entryWhere);
        if (entry.is_object()) {
          if (auto names = entry.find("attSet"); names != entry.end() && names->is_array()) {
            for (const auto& name : *names) {
              if (name.is_string())
                level.attSet.push_back(name.get<std::string>());
              else
                engine::Log::Warning("CardsData: {} \"attSet\" holds {}, not a card name; skipping it", entryWhere,
                                     name.dump());
            }
          } else if (names != entry.end()) {
            engine::Log::Warning("CardsData: {} \"attSet\" is not an array; it adds no cards", entryWhere);
          }
        }
        // Pushed even when the entry was malformed. Dropping it would shift the later levels, and
        // the saved drop level, an index into this list, would point at a different one.
        cardLockConfig.push_back(std::move(level));
      }
    } else {
      engine::Log::Warning("CardsData: \"cardLockConfig\" of {} is not an array; no card can be drawn", where);
    }
  }
}

// Linear search by exact name. The pointer leads into cardItemsList and is good until the list is
// rebuilt; null means the file does not define the card.
CardItemModel* CardsData::GetCardItemData(const std::string& cardName) {
  for (CardItemModel& card : cardItemsList)
    if (card.cardItemName == cardName) return &card;
  return nullptr;
}

const CardItemModel* CardsData::GetCardItemData(const std::string& cardName) const {
  for (const CardItemModel& card : cardItemsList)
    if (card.cardItemName == cardName) return &card;
  return nullptr;
}

// Points into cardsDataJSON, not at a copy, so it lasts only as long as the loaded document. Cards
// call this while the list is still being built, so it reads the JSON and not cardItemsList.
const nlohmann::ordered_json* CardsData::GetCardRecord(const std::string& cardName) const {
  auto list = cardsDataJSON.find("listCard");
  if (list == cardsDataJSON.end() || !list->is_object()) return nullptr;
  auto record = list->find(cardName);
  return record == list->end() ? nullptr : &*record;
}

// Sets ------------------------------------------------------------------------------------------

std::string CardsData::SetName(int setNum) { return fmt::format("Set_{}", setNum); }

std::string CardsData::SetStoreKey(int setNum) { return fmt::format("cardsInSet_{}", setNum); }

// Uses find and not the index operator, which would create the missing set and hide that it does
// not exist.
std::vector<std::string>* CardsData::CurrentSet() {
  auto it = cardsInSetsDict.find(SetName(currentSetChoosed));
  return it == cardsInSetsDict.end() ? nullptr : &it->second;
}

const std::vector<std::string>& CardsData::GetCurrentSetCards() const {
  auto it = cardsInSetsDict.find(SetName(currentSetChoosed));
  return it == cardsInSetsDict.end() ? kNoCards : it->second;
}

// A saved name whose card the file no longer defines stays in the set but does not count as
// equipped here.
bool CardsData::IsCardInSet(const std::string& cardName) const {
  const std::vector<std::string>& names = GetCurrentSetCards();
  return GetCardItemData(cardName) && std::find(names.begin(), names.end(), cardName) != names.end();
}

// Only writes. The callers have already changed the set in memory and must undo that when this
// returns false, or memory and store would disagree.
bool CardsData::StoreCurrentSet(const std::vector<std::string>& names) {
  if (StoredValues::SetStringArray(SetStoreKey(currentSetChoosed), names)) return true;
  engine::Log::Error("CardsData: set {} could not be saved; it keeps its cards", currentSetChoosed);
  return false;
}

void CardsData::AddCardToSet(const std::string& cardName) {
  std::vector<std::string>* names = CurrentSet();
  if (!names) {
    engine::Log::Warning("CardsData: no set {} to equip \"{}\" in", currentSetChoosed, cardName);
    return;
  }
  // Tested before the slot limit, so equipping a card that is already in a full set does nothing
  // instead of showing the lack-of-slots message.
  if (std::find(names->begin(), names->end(), cardName) != names->end()) return;
  const CardItemModel* card = GetCardItemData(cardName);
  if (!card || !card->IsOwned()) {
    engine::Log::Warning("CardsData: \"{}\" is {}; it cannot be equipped", cardName, card ? "not owned" : "no card");
    return;
  }
  // Uses the stored slot count through GetCardsSlots, not currentCardsSlots.
  if (static_cast<int>(names->size()) >= GetCardsSlots()) {
    Toast::Show(engine::Localization::Get(lackSlotsAlert));
    return;
  }
  names->push_back(cardName);
  if (!StoreCurrentSet(*names)) {
    names->pop_back();
    return;
  }
  // Upgrade values are refreshed before the signal, so listeners run after the new set has been
  // applied.
  RefreshCardEffects();
  setChanged.Emit(currentSetChoosed);
}

void CardsData::RemoveCardFromSet(const std::string& cardName) {
  std::vector<std::string>* names = CurrentSet();
  if (!names) return;
  auto it = std::find(names->begin(), names->end(), cardName);
  if (it == names->end()) return;
  // A full copy, because undoing the erase by appending the name would move the card to the end of
  // the set.
  const std::vector<std::string> previous = *names;
  names->erase(it);
  if (!StoreCurrentSet(*names)) {
    *names = previous;
    return;
  }
  RefreshCardEffects();
  setChanged.Emit(currentSetChoosed);
}

// Valid numbers run from 1 to currentSetsUnlocked. Choosing the set already in use is not filtered
// out: it is stored, applied and signalled again.
void CardsData::ChangeCardSet(int setNum) {
  if (setNum < 1 || setNum > currentSetsUnlocked) {
    engine::Log::Warning("CardsData: set {} does not exist ({} sets); keeping set {}", setNum, currentSetsUnlocked,
                         currentSetChoosed);
    return;
  }
  currentSetChoosed = setNum;
  engine::Prefs::SetInt(setChoosedKey, currentSetChoosed);
  RefreshCardEffects();
  setChanged.Emit(currentSetChoosed);
}

void CardsData::RefreshCardEffects() {
  if (GameManager::instance) GameManager::instance->RefreshUpgradeValues();
}

bool CardsData::UpgradeCard(const std::string& cardName) {
  CardItemModel* card = GetCardItemData(cardName);
  // The new level and the progress it counts are stored together.
  engine::Prefs::Transaction transaction;
  // A refused upgrade returns before the card writes anything, so leaving without a commit drops
  // no change. Price is not checked here; the caller settles it.
  if (!card || !card->UpgradeCardLevel()) return false;
  transaction.Commit();
  RefreshCardEffects();
  cardsChanged.Emit();
  return true;
}

// Slots -----------------------------------------------------------------------------------------

int CardsData::GetCardsSlots() const {
  const int slots = StoredValues::GetIntIn(slotsKey, startSlot, kLeast, kMost);
  return slots < 0 ? startSlot : slots;
}

// The count can only grow, and only up to the file's limit. With 5 slots and a limit of 10, a
// value of 12 gives 10 and a value of 3 leaves 5. A saved count already above the limit is kept.
// The result is stored either way, but the signal is sent only on a change.
void CardsData::SetCardsSlots(int value) {
  const int before = currentCardsSlots;
  currentCardsSlots = std::max(currentCardsSlots, std::min(value, maxCardsSlots));
  engine::Prefs::SetInt(slotsKey, currentCardsSlots);
  if (currentCardsSlots != before) slotsChanged.Emit(currentCardsSlots);
}

// The index is the number of slots owned, so the answer is the price of the next one: with prices
// 0, 50, 100, owning 1 slot gives 50 and owning 3 gives -1, meaning none for sale.
int CardsData::GetUnlockSlotPrice(int slotsOwned) const {
  if (slotsOwned < 0 || slotsOwned >= static_cast<int>(unlockSlotPrice.size())) return -1;
  return unlockSlotPrice[static_cast<size_t>(slotsOwned)];
}

int CardsData::GetCardSlotUnlockCost() const {
  // The limit is tested first, so prices listed beyond it are never offered.
  if (currentCardsSlots >= maxCardsSlots) return -1;
  return GetUnlockSlotPrice(currentCardsSlots);
}

// Drop levels -----------------------------------------------------------------------------------

bool CardsData::HasNextDropLevel() const {
  // Levels count from 0: with 3 levels, level 1 has a successor (2 < 3) and level 2 has none.
  return cardsToDropUnlockLevel + 1 < static_cast<int>(cardLockConfig.size());
}

int CardsData::GetNextDropLevelUnlockPoint() const {
  // 0 here means there is no next level, not that it needs no points; ask HasNextDropLevel to tell
  // the two apart.
  return HasNextDropLevel() ? cardLockConfig[static_cast<size_t>(cardsToDropUnlockLevel + 1)].unlockPoint : 0;
}

int CardsData::GetNextDropLevelUnlockGems() const {
  return HasNextDropLevel() ? cardLockConfig[static_cast<size_t>(cardsToDropUnlockLevel + 1)].unlockGems : 0;
}

bool CardsData::CanUnlockCardsLevel() const {
  // Without the first test, the 0 returned past the last level would count as a threshold already
  // reached.
  return HasNextDropLevel() && cardsToDropUnlockPoints >= GetNextDropLevelUnlockPoint();
}

// Moves up one level and starts its points from zero. Gems are neither checked nor taken here, so
// the caller handles the price.
bool CardsData::UnlockCardsLevel() {
  if (!CanUnlockCardsLevel()) return false;
  cardsToDropUnlockLevel += 1;
  cardsToDropUnlockPoints = 0;
  // Level and points belong together: a new level stored with the old points could count towards
  // the following unlock.
  engine::Prefs::Transaction transaction;
  engine::Prefs::SetInt(dropLevelKey, cardsToDropUnlockLevel);
  engine::Prefs::SetInt(dropPointsKey, cardsToDropUnlockPoints);
  transaction.Commit();
  dropLevelChanged.Emit(cardsToDropUnlockLevel);
  return true;
}

// Points must not be negative: the overflow test subtracts them from INT_MAX before adding, and
// that subtraction would itself overflow. A sum too large for an int stops at INT_MAX.
void CardsData::AddDropPoints(int points) {
  // Points wait at the next level's threshold until it is unlocked; past the last level they
  // just keep counting.
  cardsToDropUnlockPoints = cardsToDropUnlockPoints > INT_MAX - points ? INT_MAX : cardsToDropUnlockPoints + points;
  // The surplus is lost, not carried over: 8 points plus 5 with a threshold of 10 leaves 10.
  if (HasNextDropLevel()) cardsToDropUnlockPoints = std::min(cardsToDropUnlockPoints, GetNextDropLevelUnlockPoint());
  engine::Prefs::SetInt(dropPointsKey, cardsToDropUnlockPoints);
}

// Chests ----------------------------------------------------------------------------------------

int CardsData::GetCardSpinRate(CardItemModel::TYPE type) const {
  auto it = cardSpinRate.find(CardItemModel::TypeName(type));
  // A rarity without a rate weighs 0, which keeps its cards out of the chests.
  return it == cardSpinRate.end() ? 0 : it->second;
}

// Collects the cards of all unlocked drop levels with their share of the draw. A name listed twice
// gets two entries, which doubles its chance. Entries hold an index into cardItemsList, so this
// const method can serve OpenChestWithCards, which then changes the cards.
std::vector<CardsData::WeightedCard> CardsData::BuildWeightedList() const {
  std::vector<WeightedCard> weighted;
  int64_t total = 0;
  // Level 2 opens levels 0, 1 and 2, hence the + 1. The minimum matters for an empty list, where
  // level 0 would otherwise read one entry too many.
  const int levels = std::min(cardsToDropUnlockLevel + 1, static_cast<int>(cardLockConfig.size()));
  for (int level = 0; level < levels; ++level) {
    for (const std::string& name : cardLockConfig[static_cast<size_t>(level)].attSet) {
      const CardItemModel* card = GetCardItemData(name);
      if (!card) continue;
      // Each pool entry counts ceil(weight) times; a weight of 0 or less makes it undrawable.
      const float weight = card->GetCardSpawnRatio() * static_cast<float>(GetCardSpinRate(card->cardType));
      // Written as a negation so that a NaN weight is skipped as well.
      if (!(weight > 0)) continue;
      // The limit is compared as a float first, since casting a larger value to int would be
      // undefined. A ratio of 0.5 and a rate of 25 give 12.5, so 13 copies.
      const int copies = weight >= static_cast<float>(kMaxCopiesPerCard) ? kMaxCopiesPerCard
                                                                         : static_cast<int>(std::ceil(weight));
      // The sum is 64-bit and cannot wrap here. Stopping at INT_MAX lets OpenChestWithCards add up
      // the same copies in a plain int.
      if (total + copies > INT_MAX) {
        engine::Log::Warning("CardsData: the drop weights of {} are too large; later cards are left out", resourcePath);
        return weighted;
      }
      total += copies;
      weighted.push_back({static_cast<size_t>(card - cardItemsList.data()), copies});
    }
  }
  return weighted;
}

bool CardsData::HasDrawableCards() const {
  return !BuildWeightedList().empty();
}

std::vector<std::string> CardsData::OpenChestWithCards(int numOfCards) {
  if (numOfCards < 1) {
    engine::Log::Warning("CardsData: a chest of {} cards draws nothing", numOfCards);
    return {};
  }
  // Built once for the whole chest: neither the points nor the drawn cards change the drop level
  // or the weights. An empty list returns before any points are added.
  const std::vector<WeightedCard> weighted = BuildWeightedList();
  if (weighted.empty()) {
    engine::Log::Error("CardsData: no unlocked card of {} can be drawn; the chest stays closed", resourcePath);
    return {};
  }
  // The chest's points and every card it gives are stored together.
  engine::Prefs::Transaction transaction;
  AddDropPoints(numOfCards);

  int total = 0;
  for (const WeightedCard& entry : weighted) total += entry.copies;
  std::vector<std::string> drawn;
  drawn.reserve(static_cast<size_t>(numOfCards));
  for (int i = 0; i < numOfCards; ++i) {
    // One uniform pick over the whole weighted list, as if every copy were its own entry.
    int pick = engine::Random::Range(0, total);
    for (const WeightedCard& entry : weighted) {
      // Walks the shares until the pick falls inside one. With shares 3 and 5 the total is 8; a
      // pick of 4 passes the first, becomes 1, and lands in the second.
      if (pick < entry.copies) {
        CardItemModel& card = cardItemsList[entry.card];
        drawn.push_back(card.cardItemName);
        // Draws are independent, so a chest can hold the same card twice: the first copy unlocks
        // an unowned card, the next counts towards its level.
        card.AddCard();
        break;
      }
      pick -= entry.copies;
    }
  }
  transaction.Commit();
  // One signal for the whole chest, after the commit, so listeners see every card already stored.
  cardsChanged.Emit();
  return drawn;
}

// Skips the weights and gives a fixed content, yet earns 5 drop points like a bought chest of
// five. If neither card is owned, ATK ends at level 1 with 1 copy and HP at level 1 with 2 copies.
std::vector<std::string> CardsData::OpenChestWithCards_Tutorial() {
  engine::Prefs::Transaction transaction;
  AddDropPoints(static_cast<int>(kTutorialChest.size()));
  std::vector<std::string> drawn;
  for (const char* name : kTutorialChest) {
    // Added before the lookup, so the result lists all five names even when the file lacks one of
    // the cards.
    drawn.emplace_back(name);
    if (CardItemModel* card = GetCardItemData(name))
      card->AddCard();
    else
      engine::Log::Error("CardsData: the tutorial chest's card \"{}\" is not in {}", name, resourcePath);
  }
  transaction.Commit();
  cardsChanged.Emit();
  return drawn;
}

// Texts -----------------------------------------------------------------------------------------

std::string CardsData::GetCardValueAsText(double value, const std::string& cardItemName) const {
  const bool percent =
      std::find(std::begin(kPercentCards), std::end(kPercentCards), cardItemName) != std::end(kPercentCards);
  // Scaled while still a double, then narrowed: 0.15 is formatted as 15 with the percent sign
  // added.
  if (percent) return Quorvik::GlobalVars::floatToString(static_cast<float>(value * 100), "F2") + "%";
  return Quorvik::GlobalVars::floatToString(static_cast<float>(value), "F2");
}
