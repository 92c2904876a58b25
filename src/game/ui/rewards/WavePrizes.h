#pragma once
// The wave prizes of the worlds, read from GameManager: the gift file ("JSON/waveGiftsData":
// waveGiftData -> worldList -> "World_<n>" -> "<wave>" -> gold, and gemForDouble -> "World_<n>")
// and the collected waves per world ("world_<n>", stored as int arrays under
// "world_<n>_CollectedPrizesNum"). Worlds are numbered from 0 here and from 1 in the file and the
// store. A world's path shows the page of seven waves (1-7, 8-14, ...) holding its first prize not
// yet collected.

#include <optional>
#include <string>
#include <vector>

class GameManager;

class WavePrizes {
 public:
  static constexpr int kPageLength = 7;

  // The gold of wave v's prize in world w; empty when the wave has none.
  static std::optional<float> Gold(const GameManager& gm, int w, int v);
  // The gems of a doubled collection in world w (0 when the file gives none).
  static int GemPrice(const GameManager& gm, int w);
  static bool IsCollected(const GameManager& gm, int w, int v);
  // The first prize wave of world w, in file order, not yet collected; empty when all are.
  static std::optional<int> FirstUncollected(const GameManager& gm, int w);
  // The first wave of the page holding wave n.
  static int PageStart(int n) { return (n - 1) / kPageLength * kPageLength + 1; }
  // A prize that is there, not collected and whose wave the world's best wave has reached.
  static bool CanCollect(const GameManager& gm, int w, int v);
  // Marks wave v of world w collected and stores all six lists (the caller pays, in the same
  // transaction). False when it was collected already.
  static bool MarkCollected(GameManager& gm, int w, int v);

  static std::string ListKey(int w) { return "world_" + std::to_string(w + 1); }
};
