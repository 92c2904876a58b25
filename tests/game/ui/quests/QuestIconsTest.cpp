// Every goal of the two quest files has its picture, drawn in the sprites' own style: a missing one
// would show a blank disc in its row.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/ui/quests/QuestIcons.h"

namespace fs = std::filesystem;

TEST(QuestIcons, EveryDailyQuestAndAchievementHasItsSprite) {
  const fs::path assets = RINGWARDEN_SOURCE_ASSETS;
  for (const auto& [file, list] : {std::pair{"JSON/dailyQuestsData.json", "dailyQuestsList"},
                                   std::pair{"JSON/achievementsData.json", "achievementList"}}) {
    std::ifstream in(assets / file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(data.is_object() && data.contains(list)) << file;
    for (const auto& [id, record] : data[list].items()) {
      const std::string sprite = QuestIcons::ForId(id);
      EXPECT_TRUE(fs::exists(assets / (sprite + ".svg")) || fs::exists(assets / (sprite + ".png")))
          << file << " \"" << id << "\": no picture " << sprite << " (tools/gen_sprites.py draws it)";
    }
  }
}
