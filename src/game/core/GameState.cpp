#include "game/core/GameState.h"

const char* GameStateName(GAME_STATE state) {
  switch (state) {
    case GAME_STATE::HOME_MENU: return "HOME_MENU";
    case GAME_STATE::PLAYING: return "PLAYING";
    case GAME_STATE::PAUSING: return "PAUSING";
    case GAME_STATE::GAME_OVER: return "GAME_OVER";
    case GAME_STATE::WIN: return "WIN";
  }
  return "HOME_MENU";
}
