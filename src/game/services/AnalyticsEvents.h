/*
 * Holds the event names as text constants, so the places that log an event share one spelling.
 * Each text equals the name of its constant. Apart from GAME_ENDED these events have no parameter,
 * so variants of one action are told apart by separate names.
 */
#pragma once
// Every analytics event the game logs, with the one parameter that exists. The texts are what the
// analytics dashboards group by: never rename one.

namespace AnalyticsEvents {

inline constexpr const char* BATTLE_STARTED = "BATTLE_STARTED";
// The world part of its value counts from 0, so "0_12" means the first world, wave 12.
inline constexpr const char* GAME_ENDED = "GAME_ENDED";
// GAME_ENDED's parameter: "<0-based world>_<wave reached>", e.g. "0_12".
inline constexpr const char* WORLD_LEVEL_REACHED = "WORLD_LEVEL_REACHED";
// The plain and the ad-multiplied end reward are two events, so a total needs both.
inline constexpr const char* END_REWARD_NORMAL = "END_REWARD_NORMAL";
inline constexpr const char* END_REWARD_AD_MULTIPLIED = "END_REWARD_AD_MULTIPLIED";
// The three revive events differ by the button: ad, gems or close.
inline constexpr const char* REVIVE_BY_AD_CLICKED = "REVIVE_BY_AD_CLICKED";
inline constexpr const char* REVIVE_BY_GEMS_CLICKED = "REVIVE_BY_GEMS_CLICKED";
inline constexpr const char* REVIVE_CLOSE_CLICKED = "REVIVE_CLOSE_CLICKED";
inline constexpr const char* LEVEL_PATH_REWARD_COLLECTED = "LEVEL_PATH_REWARD_COLLECTED";
inline constexpr const char* LEVEL_PATH_REWARD_WITH_AD_COLLECTED = "LEVEL_PATH_REWARD_WITH_AD_COLLECTED";
// The level path has three names, for normal, ad and tutorial collection; achievements below
// follow the same split.
inline constexpr const char* LEVEL_PATH_REWARD_TUTORIAL_COLLECTED = "LEVEL_PATH_REWARD_TUTORIAL_COLLECTED";
inline constexpr const char* HOME_TIMER_REWARD_NORMAL_CLICKED = "HOME_TIMER_REWARD_NORMAL_CLICKED";
inline constexpr const char* HOME_TIMER_REWARD_DOUBLE_CLICKED = "HOME_TIMER_REWARD_DOUBLE_CLICKED";
inline constexpr const char* GET_BONUS_GOLD_AD_CLICKED = "GET_BONUS_GOLD_AD_CLICKED";
inline constexpr const char* STORE_FREE_GEMS_CLICKED = "STORE_FREE_GEMS_CLICKED";
inline constexpr const char* RESEARCH_STARTED = "RESEARCH_STARTED";
inline constexpr const char* RESEARCH_REDUCE_TIME_AD_CLICKED = "RESEARCH_REDUCE_TIME_AD_CLICKED";
inline constexpr const char* UPGRADE_CARD_LEVEL_WITH_GEMS_CLICKED = "UPGRADE_CARD_LEVEL_WITH_GEMS_CLICKED";
inline constexpr const char* UPGRADE_CARD_LEVEL_AD_CLICKED = "UPGRADE_CARD_LEVEL_AD_CLICKED";
inline constexpr const char* ACHIEVEMENT_REWARD_NORMAL_COLLECTED = "ACHIEVEMENT_REWARD_NORMAL_COLLECTED";
inline constexpr const char* ACHIEVEMENT_REWARD_AD_MULTIPLIED = "ACHIEVEMENT_REWARD_AD_MULTIPLIED";
inline constexpr const char* ACHIEVEMENT_REWARD_TUTORIAL_COLLECTED = "ACHIEVEMENT_REWARD_TUTORIAL_COLLECTED";
inline constexpr const char* DAILY_QUEST_REWARD_COLLECTED = "DAILY_QUEST_REWARD_COLLECTED";
// These two are never dropped: they wait for the analytics gate (FirebaseController::LogEventWhenReady).
inline constexpr const char* TUTORIAL_STARTED = "TUTORIAL_STARTED";
// Must go through the same waiting call as TUTORIAL_STARTED.
inline constexpr const char* TUTORIAL_FINISHED = "TUTORIAL_FINISHED";

}  // namespace AnalyticsEvents
