/*
 * Answers questions about wave prizes from the gift JSON and the collected lists that GameManager
 * holds, and records a collection. Each level of the JSON is checked before it is entered, so a
 * missing or misshapen part reads as no prize or a price of 0. CanCollect joins the three
 * conditions for a prize, whereas MarkCollected refuses only a repeat and leaves the other checks
 * to its caller.
 */
#include "game/ui/rewards/WavePrizes.h"

#include <algorithm>
#include <charconv>

#include "game/core/GameManager.h"

namespace {
std::string FileKey(int w) { return "World_" + std::to_string(w + 1); }

// The pointer leads into gm.waveGiftsData, so it must not be kept beyond a change of that data.
const nlohmann::ordered_json* WorldPrizes(const GameManager& gm, int w) {
  const auto& data = gm.waveGiftsData;
  if (!data.is_object() || !data.contains("waveGiftData")) return nullptr;
  const auto& gifts = data["waveGiftData"];
  if (!gifts.is_object() || !gifts.contains("worldList") || !gifts["worldList"].is_object()) return nullptr;
  const auto& list = gifts["worldList"];
  auto it = list.find(FileKey(w));
  return it != list.end() && it->is_object() ? &*it : nullptr;
}

std::optional<int> WaveOfKey(const std::string& key) {
  int wave = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), wave);
  // The whole key must be a positive number: "12" gives 12, while "12a", "0", "-3" and an empty
  // key give nothing.
  if (error != std::errc() || end != key.data() + key.size() || wave <= 0) return std::nullopt;
  return wave;
}

const std::vector<int>* Collected(const GameManager& gm, int w) {
  auto it = gm.worlds_Dict_CollectedPrizesNum.find(WavePrizes::ListKey(w));
  return it == gm.worlds_Dict_CollectedPrizesNum.end() ? nullptr : &it->second;
}
}  // namespace

std::optional<float> WavePrizes::Gold(const GameManager& gm, int w, int v) {
  const auto* prizes = WorldPrizes(gm, w);
  if (!prizes) return std::nullopt;
  auto it = prizes->find(std::to_string(v));
  if (it == prizes->end() || !it->is_object() || !it->contains("gold") || !(*it)["gold"].is_number()) return std::nullopt;
  return (*it)["gold"].get<float>();
}

int WavePrizes::GemPrice(const GameManager& gm, int w) {
  const auto& data = gm.waveGiftsData;
  if (!data.is_object() || !data.contains("waveGiftData")) return 0;
  const auto& gifts = data["waveGiftData"];
  if (!gifts.is_object() || !gifts.contains("gemForDouble") || !gifts["gemForDouble"].is_object()) return 0;
  const auto& prices = gifts["gemForDouble"];
  auto it = prices.find(FileKey(w));
  // A fractional or textual price counts as 0 and a negative one is raised to 0, so a charge can
  // never add gems.
  return it != prices.end() && it->is_number_integer() ? std::max(0, it->get<int>()) : 0;
}

bool WavePrizes::IsCollected(const GameManager& gm, int w, int v) {
  const std::vector<int>* list = Collected(gm, w);
  return list && std::find(list->begin(), list->end(), v) != list->end();
}

std::optional<int> WavePrizes::FirstUncollected(const GameManager& gm, int w) {
  const auto* prizes = WorldPrizes(gm, w);
  if (!prizes) return std::nullopt;
  for (auto it = prizes->begin(); it != prizes->end(); ++it) {
    // Keys that are not wave numbers are skipped.
    std::optional<int> wave = WaveOfKey(it.key());
    if (wave && !IsCollected(gm, w, *wave)) return wave;
  }
  return std::nullopt;
}

bool WavePrizes::CanCollect(const GameManager& gm, int w, int v) {
  // The bounds are tested before the list is indexed. A best wave of 5 admits wave 5 but not 6.
  const bool reached = w >= 0 && w < static_cast<int>(gm.bestWaveList.size()) && gm.bestWaveList[static_cast<size_t>(w)] >= v;
  return reached && Gold(gm, w, v).has_value() && !IsCollected(gm, w, v);
}

bool WavePrizes::MarkCollected(GameManager& gm, int w, int v) {
  if (IsCollected(gm, w, v)) return false;
  // The index operator creates the world's list on its first collection.
  gm.worlds_Dict_CollectedPrizesNum[ListKey(w)].push_back(v);
  gm.saveWaveCollectedPrizes();
  return true;
}
