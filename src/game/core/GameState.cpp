/*
 * Maps a game state to its name; the assert ties the table's length to WIN, the last state.
 */
#include "game/core/GameState.h"

#include "game/core/EnumNames.h"

namespace {
constexpr auto kStateNames = MakeEnumNames<GAME_STATE>({"HOME_MENU", "PLAYING", "PAUSING", "GAME_OVER", "WIN"});
static_assert(kStateNames.size() == static_cast<size_t>(GAME_STATE::WIN) + 1);
}  // namespace

const char* GameStateName(GAME_STATE state) { return kStateNames.Name(state, "HOME_MENU"); }
