#pragma once
// The picture of a daily quest or an achievement: one icon per goal id, shared by both lists (an
// achievement and a daily quest that count the same thing show the same picture).

#include <string>

namespace QuestIcons {
inline std::string ForId(const std::string& id) { return "Sprites/QuestIcons/" + id; }
}  // namespace QuestIcons
