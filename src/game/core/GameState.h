#pragma once
// The states of the game: home, a running battle, paused, lost, won.

enum class GAME_STATE { HOME_MENU = 0, PLAYING = 1, PAUSING = 2, GAME_OVER = 3, WIN = 4 };

const char* GameStateName(GAME_STATE state);
