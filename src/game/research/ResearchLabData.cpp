/*
 * Keeps the research lab: its items in three columns, the running researches and the number of
 * slots, loaded from a JSON resource and the stored preferences. TryStartResearch takes crystals
 * and starts a timer; a timer is just an item name with a start time, and its end follows from the
 * item's researchItemTime. ResearchTimerCheck calls CheckResearchTimers about once a second, which
 * raises the level of finished items and removes their timers. ReduceResearchTime shortens a
 * research by moving its start back. The timers live in researchTimersData and are saved as a
 * whole list.
 */
#include "game/research/ResearchLabData.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string_view>
#include <limits>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/ConfigLoader.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/ResearchValues.h"
#include "game/core/StoredValues.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/FirebaseController.h"
#include "game/ui/framework/Toast.h"

namespace {

// Joins name and start in a stored timer, as name#.#start. SaveResearchTimers writes it and
// LoadResearchTimers splits on it, so an item name must not contain it, and changing it makes
// already stored timers unreadable.
constexpr std::string_view kTimerSeparator = "#.#";

// Minutes between two moments, as a double (negative when to is before from).
double MinutesBetween(engine::UtcTime from, engine::UtcTime to) {
  return std::chrono::duration<double, std::ratio<60>>(to - from).count();
}

// The separator must not be empty, or start would not advance. Text ending in a separator leaves
// start equal to the size, which the <= allows; the empty last piece is then dropped, so "ATK#.#"
// gives the one piece "ATK".
std::vector<std::string> SplitDroppingEmpty(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find(separator, start);
    std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return pieces;
}

std::vector<int> ReadIntArray(const nlohmann::ordered_json& data, const char* key, const std::string& where) {
  std::vector<int> values;
  auto it = data.find(key);
  if (it == data.end() || !it->is_array()) {
    engine::Log::Warning("{}: \"{}\" is missing or not an array", where, key);
    return values;
  }
  for (const auto& element : *it) {
    // A bad element is kept as 0 instead of being skipped, so later entries stay at their index;
    // getSlotUnlockCost picks prices by index.
    if (!element.is_number())
      engine::Log::Warning("{}: \"{}\" holds {}, not a number; using 0", where, key, element.dump());
    values.push_back(ResearchItemRecord::ToInt(element, 0));
  }
  return values;
}

// The code below the lab reads research values through ResearchValues. Registered once, the look-up
// asks whichever lab is the instance, so a lab answers from the moment it is current and a missing
// one answers nothing.
std::optional<double> CurrentLabValue(const std::string& name) {
  const ResearchLabData* lab = ResearchLabData::instance;
  const ResearchLabItemModel* item = lab ? lab->getResearchItemByName(name) : nullptr;
  if (!item) return std::nullopt;
  return item->currentValue;
}
// The comma expression exists to run SetSource while the program initialises its globals; the
// stored true has no meaning of its own.
[[maybe_unused]] const bool kLookUpRegistered = (ResearchValues::SetSource(CurrentLabValue), true);

}  // namespace

void ResearchLabData::Awake() {
  if (instance && instance != this) {
    engine::Log::Info("research: a second ResearchLabData on '{}' removes itself", gameObject()->name);
    scene().Destroy(gameObject());
    return;
  }
  // Must be set before LoadLabItems, which starts the timer check only for the current instance.
  instance = this;
  LoadLabItems();
}

void ResearchLabData::OnEnable() {
  // Routines end when the object is deactivated; the check must run again once it is back.
  if (instance == this && !IsRoutineRunning(timerCheck)) timerCheck = StartRoutine(ResearchTimerCheck());
}

void ResearchLabData::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
}

// Rebuilds the whole lab from nothing. The column vectors own the items, so clearing them
// invalidates every pointer handed out earlier by getResearchItemByName.
void ResearchLabData::LoadLabItems() {
  GenerealResearchItems.clear();
  AttackResearchItems.clear();
  DefenseResearchItems.clear();
  researchTimersData.clear();
  upgradeTime.clear();
  unlockSlotGemPrice.clear();
  researchDataJSON = nullptr;

  const std::string where = kResourcePath;
  // With requireResourceFile set, a bad file is handed to ConfigLoader and Resources::Reject;
  // without it the problem is logged, researchDataJSON stays null and the lab has no items.
  if (requireResourceFile) {
    researchDataJSON = ConfigLoader::LoadRequiredObject(kResourcePath);
    if (auto list = researchDataJSON.find("labUpgradesList"); list == researchDataJSON.end() || !list->is_object())
      engine::Resources::Reject(kResourcePath, ".json", "missing object \"labUpgradesList\"");
  } else if (std::optional<std::string> text = engine::Resources::LoadText(kResourcePath)) {
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded())
      engine::Log::Error("research: {} is not valid JSON; the lab has no items", where);
    else if (!parsed.is_object())
      engine::Log::Error("research: {} is not a JSON object; the lab has no items", where);
    else
      researchDataJSON = std::move(parsed);
  } else {
    engine::Log::Error("research: {} is missing; the lab has no items", where);
  }
  const bool dataUsable = researchDataJSON.is_object();

  int maxUpgradeSlot = maxResearchSlots;
  if (dataUsable) {
    startUpgradeSlot = ResearchItemRecord::ReadInt(researchDataJSON, "startUpgradeSlot", where, 1);
    maxUpgradeSlot = ResearchItemRecord::ReadInt(researchDataJSON, "maxUpgradeSlot", where, 5);
    unlockSlotGemPrice = ReadIntArray(researchDataJSON, "unlockSlotGemPrice", where);
    upgradeTime = ReadIntArray(researchDataJSON, "upgradeTime", where);
  }

  LoadResearchTimers();
  // Needs startUpgradeSlot from the file first, because GetResearchSlots falls back to it.
  currentResearchSlots = GetResearchSlots();
  maxResearchSlots = maxUpgradeSlot;

  const nlohmann::ordered_json* lists = nullptr;
  if (dataUsable) {
    auto it = researchDataJSON.find("labUpgradesList");
    if (it != researchDataJSON.end() && it->is_object())
      lists = &*it;
    else
      engine::Log::Error("research: {}: \"labUpgradesList\" is missing or not an object; the lab has no items", where);
  }
  if (lists) {
    LoadColumn(*lists, ResearchLabItemModel::TYPE::GENERAL, GenerealResearchItems);
    LoadColumn(*lists, ResearchLabItemModel::TYPE::ATTACK, AttackResearchItems);
    LoadColumn(*lists, ResearchLabItemModel::TYPE::DEFENSE, DefenseResearchItems);

    // A stored research of an item the file no longer has could never finish and would hold its
    // slot for good. Only done with a usable item list, so a broken install loses no research.
    size_t before = researchTimersData.size();
    std::erase_if(researchTimersData, [&](const auto& timer) {
      if (getResearchItemByName(timer.first)) return false;
      engine::Log::Warning("research: stored research of unknown item \"{}\" dropped", engine::Log::Quote(timer.first));
      return true;
    });
    if (researchTimersData.size() != before) SaveResearchTimers();
  }

  // An inactive object is left to OnEnable; the running test keeps the two places from starting
  // two checks.
  if (instance == this && gameObject()->activeInHierarchy() && !IsRoutineRunning(timerCheck))
    timerCheck = StartRoutine(ResearchTimerCheck());
}

void ResearchLabData::LoadResearchTimers() {
  // Damaged entries are skipped one by one, so a bad entry does not cost the others. An entry
  // needs at least two pieces, and only the first two are used.
  for (const std::string& element : StoredValues::GetStringArray(kTimersKey)) {
    std::vector<std::string> pieces = SplitDroppingEmpty(element, kTimerSeparator);
    if (pieces.size() < 2) {
      engine::Log::Warning("research: stored timer \"{}\" has no name and start; skipped", element);
      continue;
    }
    std::optional<engine::UtcTime> start = DateTimeText::Parse(pieces[1]);
    if (!start) {
      engine::Log::Warning("research: stored timer \"{}\" has no valid start; skipped", engine::Log::Quote(element));
      continue;
    }
    // Names must stay unique in researchTimersData: look-ups stop at the first match, and a repeat
    // would finish the same item once more after the first was erased.
    if (IsResearching(pieces[0])) {
      engine::Log::Warning("research: stored timer \"{}\" repeats its item; the first is kept", engine::Log::Quote(element));
      continue;
    }
    researchTimersData.emplace_back(pieces[0], *start);
  }
}

void ResearchLabData::LoadColumn(const nlohmann::ordered_json& lists, ResearchLabItemModel::TYPE type,
                                 std::vector<std::unique_ptr<ResearchLabItemModel>>& items) {
  const char* column = ResearchLabItemModel::TypeName(type);
  auto it = lists.find(column);
  if (it == lists.end() || !it->is_object()) {
    engine::Log::Warning("research: {}: \"labUpgradesList/{}\" is missing or not an object", kResourcePath, column);
    return;
  }
  for (const auto& [name, record] : it->items()) {
    // The search also covers the columns loaded earlier, so it catches a name shared between two
    // of them.
    if (getResearchItemByName(name))
      engine::Log::Warning("research: {}: item \"{}\" is defined twice; lookups find the first", kResourcePath, name);
    auto item = std::make_unique<ResearchLabItemModel>();
    item->researchItemName = name;
    item->researchItemType = type;
    item->lab = this;
    item->record = ResearchItemRecord::FromJson(
        record, std::string(kResourcePath) + ": labUpgradesList/" + column + "/" + name);
    item->researchItemLevel = item->GetResearchItemLevel();
    item->RefreshValue();
    items.push_back(std::move(item));
  }
}

// The order here is the order of searching and of finishing researches. Callers dereference the
// result without a test, so they must keep i within 0 to 2.
const std::vector<std::unique_ptr<ResearchLabItemModel>>* ResearchLabData::Columns(int i) const {
  switch (i) {
    case 0: return &GenerealResearchItems;
    case 1: return &AttackResearchItems;
    case 2: return &DefenseResearchItems;
    default: return nullptr;
  }
}

ResearchLabItemModel* ResearchLabData::getResearchItemByName(const std::string& _researchItemName) const {
  for (int c = 0; c < 3; ++c)
    for (const auto& item : *Columns(c))
      if (item->researchItemName == _researchItemName) return item.get();
  return nullptr;
}

float ResearchLabData::getTimeForResearch(const std::string& _researchItemName) const {
  const ResearchLabItemModel* item = getResearchItemByName(_researchItemName);
  return item ? item->researchItemTime : 0.0f;
}

// A value of 0.25 is written from 25 with a % sign for ATK, from 25 without one for COIN_BONUS,
// and from 0.25 for names in neither group. The name set is built once, on the first call.
std::string ResearchLabData::getResearchValueAsText(double value, const std::string& _researchItemName) {
  static const std::set<std::string, std::less<>> percentNames = {"ATK",      "ATK_SPEED",  "HP",           "REGEN",
                                                                  "CRIT_PER", "GOLD_BONUS", "GOLD_DISCOUNT"};
  if (percentNames.contains(_researchItemName))
    return Quorvik::GlobalVars::floatToString(static_cast<float>(value * 100), "F2") + "%";
  // Coins per hundred coins collected.
  if (_researchItemName == "COIN_BONUS")
    return Quorvik::GlobalVars::floatToString(static_cast<float>(value * 100), "F2");
  return Quorvik::GlobalVars::floatToString(static_cast<float>(value), "F2");
}

float ResearchLabData::getWaveCrystalDoubleRate() const {
  if (!researchDataJSON.is_object()) return 0;
  return ResearchItemRecord::ReadNumberAsText(researchDataJSON, "waveCrystalDoubleRate", kResourcePath);
}

// The index is the number of slots owned now, so entry 1 is the price of going from one slot to
// two. With three prices, an owner of five slots gets index 2.
int ResearchLabData::getSlotUnlockCost() const {
  if (unlockSlotGemPrice.empty()) {
    engine::Log::Warning("research: {} has no \"unlockSlotGemPrice\"; slot price 0", kResourcePath);
    return 0;
  }
  // A list shorter than the slots owned keeps its last price.
  const int last = static_cast<int>(unlockSlotGemPrice.size()) - 1;
  return unlockSlotGemPrice[static_cast<size_t>(std::clamp(currentResearchSlots, 0, last))];
}

void ResearchLabData::SetResearchSlots(int value) {
  currentResearchSlots = std::min(value, maxResearchSlots);
  engine::Prefs::SetInt(kSlotsKey, currentResearchSlots);
  researchSlotsChanged.Emit(currentResearchSlots);
}

int ResearchLabData::GetResearchSlots() const {
  // The range given is the whole int range, so judging a damaged value is left to the test below;
  // a stored 0 is accepted.
  const int slots = StoredValues::GetIntIn(kSlotsKey, startUpgradeSlot, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
  if (slots < 0) {
    engine::Log::Warning("research: stored \"{}\" {} is damaged; reading {}", kSlotsKey, slots, startUpgradeSlot);
    return startUpgradeSlot;
  }
  return slots;
}

// The checks run before anything is spent. A complete or already running item is refused silently,
// then crystals are tested, then slots, so a player short of both sees the crystal message.
bool ResearchLabData::TryStartResearch(ResearchLabItemModel& item) {
  if (item.IsComplete() || IsResearching(item.researchItemName)) return false;
  GameManager* game = GameManager::instance;
  const float crystals = game ? static_cast<float>(game->currentCrystal) : 0.0f;
  if (item.researchItemCrystalsCost > crystals) {
    Toast::Show(engine::Localization::Get("NOT_ENOUGH_CRYSTALS"));
    return false;
  }
  if (GetRunningResearchCount() >= currentResearchSlots) {
    Toast::Show(engine::Localization::Get("RESEARCH_SLOT_FULL"));
    return false;
  }
  FirebaseController::LogEvent(AnalyticsEvents::RESEARCH_STARTED);
  // The crystals and the timer they start are stored together.
  engine::Prefs::Transaction transaction;
  if (game) game->SubCrystals(static_cast<int>(item.researchItemCrystalsCost));
  item.StartResearchingTimer();
  transaction.Commit();
  return true;
}

// Under 10 minutes the extra minute pushes the elapsed time past the total, which
// CheckResearchTimers needs to finish the item: 4 left gives 5. From 10 to 20 minutes the cut is a
// flat 10, and above that it is half: 60 gives 30.
float ResearchLabData::CalReductionMinutes(float remainingMinutes) {
  if (remainingMinutes < 10) return remainingMinutes + 1;
  return std::max(remainingMinutes * 0.5f, 10.0f);
}

// Moves the start back instead of keeping a separate discount. For a 60-minute research begun 20
// minutes ago, 40 remain and the cut is 20, so the start becomes 40 minutes ago and 20 remain.
bool ResearchLabData::ReduceResearchTime(const std::string& _researchItemName) {
  std::optional<engine::UtcTime> start = GetResearchStart(_researchItemName);
  ResearchLabItemModel* item = getResearchItemByName(_researchItemName);
  if (!start || !item) return false;
  const float remaining = GetRemainingResearchMinutes(_researchItemName);
  if (remaining <= 0) return false;
  const float reduction = CalReductionMinutes(remaining);
  // A start after now (the clock was set back) counts from now, so the reduction always brings the
  // end as much closer as it promises.
  const engine::UtcTime from = std::min(*start, engine::Clock::UtcNow());
  const auto shift = std::chrono::round<std::chrono::milliseconds>(
      std::chrono::duration<double, std::ratio<60>>(static_cast<double>(reduction)));
  item->UpdateResearchingTimer(from - shift);
  return true;
}

bool ResearchLabData::TryBuyResearchSlot() {
  // Without a price list (a broken file) slots are not given away.
  if (currentResearchSlots >= maxResearchSlots || unlockSlotGemPrice.empty()) return false;
  GameManager* game = GameManager::instance;
  // Priced before SetResearchSlots, since the cost depends on the slots owned now.
  const int cost = getSlotUnlockCost();
  if (!game || game->currentGem < cost) return false;
  // Gems and slot are stored together, so a kill in between cannot take the gems without giving
  // the slot.
  engine::Prefs::Transaction transaction;
  game->SubGem(cost);
  SetResearchSlots(currentResearchSlots + 1);
  transaction.Commit();
  return true;
}

bool ResearchLabData::IsResearching(const std::string& _researchItemName) const {
  return GetResearchStart(_researchItemName).has_value();
}

std::optional<engine::UtcTime> ResearchLabData::GetResearchStart(const std::string& _researchItemName) const {
  for (const auto& [name, start] : researchTimersData)
    if (name == _researchItemName) return start;
  return std::nullopt;
}

float ResearchLabData::GetRemainingResearchMinutes(const std::string& _researchItemName) const {
  std::optional<engine::UtcTime> start = GetResearchStart(_researchItemName);
  if (!start) return 0;
  const double total = getTimeForResearch(_researchItemName);
  // Clamping at 0 gives a start in the future the full time, matching how ReduceResearchTime
  // counts it from now. The upper bound is held at 0 or more because std::clamp needs its low
  // limit not above the high one.
  const double elapsed = std::clamp(MinutesBetween(*start, engine::Clock::UtcNow()), 0.0, std::max(total, 0.0));
  return static_cast<float>(total - elapsed);
}

void ResearchLabData::SetResearchTimer(const std::string& _researchItemName, engine::UtcTime start) {
  // The stored text keeps whole seconds; keeping the same here makes a research end at the same
  // moment whether or not the game restarts in between.
  const engine::UtcTime seconds = std::chrono::floor<std::chrono::seconds>(start);
  auto it = std::find_if(researchTimersData.begin(), researchTimersData.end(),
                         [&](const auto& timer) { return timer.first == _researchItemName; });
  // Remembered before emplace_back, which may invalidate the iterator, and needed after saving to
  // choose the signal.
  const bool added = it == researchTimersData.end();
  if (added)
    researchTimersData.emplace_back(_researchItemName, seconds);
  else
    it->second = seconds;
  SaveResearchTimers();
  if (added) researchStarted.Emit(_researchItemName);
  else researchTimerMoved.Emit(_researchItemName);
}

void ResearchLabData::SaveResearchTimers() const {
  std::vector<std::string> elements;
  elements.reserve(researchTimersData.size());
  for (const auto& [name, start] : researchTimersData)
    elements.push_back(name + std::string(kTimerSeparator) + Quorvik::GlobalVars::DateTimeParseToString_24h(start));
  StoredValues::SetStringArray(kTimersKey, elements);
}

int ResearchLabData::CheckResearchTimers() {
  if (researchTimersData.empty()) return 0;
  const engine::UtcTime now = engine::Clock::UtcNow();
  int finished = 0;
  // A finished research's level and the timer list without it are stored together, so a kill in
  // between can neither lose the level nor finish the research twice.
  engine::Prefs::Transaction transaction;
  // A start after now (the clock was set back) would hold its slot until the clock caught up: it
  // runs from now instead, as a research started now.
  bool moved = false;
  for (auto& [name, start] : researchTimersData) {
    if (start <= now) continue;
    engine::Log::Warning("research: \"{}\" starts after now (the clock was set back); it runs from now",
                         engine::Log::Quote(name));
    start = std::chrono::floor<std::chrono::seconds>(now);
    moved = true;
  }
  // Walks the items, not the timers, so erasing a timer does not disturb the loops. Several
  // researches can finish in one pass, for example after the game was closed for hours.
  for (int c = 0; c < 3; ++c) {
    for (const auto& item : *Columns(c)) {
      auto it = std::find_if(researchTimersData.begin(), researchTimersData.end(),
                             [&](const auto& timer) { return timer.first == item->researchItemName; });
      if (it == researchTimersData.end()) continue;
      const double elapsedSeconds = std::chrono::duration<double>(now - it->second).count();
      // The comparison is strict: a 2-minute research needs more than 120 seconds. One timer calls
      // UpgradeResearchLevel once, however long ago it ended.
      if (elapsedSeconds > static_cast<double>(item->researchItemTime) * 60.0) {
        // Erased before the level is raised, so code run by UpgradeResearchLevel no longer finds
        // the item as researching. The iterator must not be used after this.
        researchTimersData.erase(it);
        item->UpgradeResearchLevel();
        ++finished;
      }
    }
  }
  // The check runs about once a second, so nothing is written when no timer changed.
  if (finished > 0 || moved) {
    SaveResearchTimers();
    transaction.Commit();
  }
  // Done only after the commit. GameManager refreshes first, so handlers of researchFinished run
  // after its values were updated.
  if (finished > 0) {
    if (GameManager::instance) GameManager::instance->RefreshUpgradeValues();
    researchFinished.Emit(finished);
  }
  return finished;
}

engine::Routine ResearchLabData::ResearchTimerCheck() {
  // Waits first, so a check started during loading does not look at the timers until the load is
  // over.
  co_await engine::WaitForSeconds(1);
  while (true) {
    CheckResearchTimers();
    co_await engine::WaitForSeconds(1);
  }
}
