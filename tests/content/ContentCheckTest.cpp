// The shipped content is whole: every file parses, every name the code and the tables read has a
// text, and every sprite is drawable by the SVG rasteriser (FontCoverageTest.cpp checks the fonts).
// Failures name the file and the key.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {
const fs::path kAssets = RINGWARDEN_SOURCE_ASSETS;
// The src folder is found as a sibling of the assets folder, so the macro must not end in a slash:
// parent_path of "a/assets/" is "a/assets", not "a".
const fs::path kSources = fs::path(RINGWARDEN_SOURCE_ASSETS).parent_path() / "src";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// With exceptions off, broken JSON comes back as a discarded value instead of throwing. A file
// that cannot be opened reads as empty text and is discarded too.
nlohmann::json ReadJson(const std::string& relative) {
  return nlohmann::json::parse(ReadFile(kAssets / relative), nullptr, false);
}

// English texts of the localisation table, by key.
std::map<std::string, std::string> EnglishTexts(std::vector<std::string>* problems = nullptr) {
  std::map<std::string, std::string> texts;
  std::istringstream in(ReadFile(kAssets / "Localization.csv"));
  std::string line;
  std::getline(in, line);
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::stringstream ls(line);
    std::string f;
    while (std::getline(ls, f, ',')) fields.push_back(f);
    // std::getline yields nothing after a final comma: "K,,x," splits into three fields and this
    // adds the empty fourth. Without it a row with an empty last cell would be reported as one
    // field short.
    if (line.back() == ',') fields.push_back("");
    if (fields.size() != 13 && problems)
      problems->push_back("Localization.csv line " + std::to_string(lineNo) + ": " + std::to_string(fields.size()) + " fields");
    // Index 3 is the English column of the header that LocalizationTableIsWellFormed pins. Shorter
    // rows add no text, and a repeated key keeps its last one.
    if (fields.size() > 3) {
      if (texts.count(fields[0]) && problems) problems->push_back("Localization.csv: duplicate key " + fields[0]);
      texts[fields[0]] = fields[3];
    }
  }
  return texts;
}

// An empty cell fails just like an absent row. EXPECT lets the caller go on, so one run lists
// every missing text.
void ExpectText(const std::map<std::string, std::string>& texts, const std::string& key, const std::string& usedBy) {
  auto it = texts.find(key);
  EXPECT_TRUE(it != texts.end() && !it->second.empty()) << "Localization.csv has no English text for \"" << key
                                                          << "\" (used by " << usedBy << ")";
}
}  // namespace

TEST(ContentCheck, EveryJsonFileParses) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    auto j = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << fs::relative(entry.path(), kAssets) << " is not valid JSON";
  }
  // Keeps the test from passing on a folder where it found little or nothing to parse.
  EXPECT_GE(files, 10);
}

TEST(ContentCheck, LocalizationTableIsWellFormed) {
  std::string text = ReadFile(kAssets / "Localization.csv");
  // A backward search from position 0 can match only at the start, so this is a prefix test. The
  // newline in the literal makes a file with CRLF line ends fail.
  ASSERT_EQ(text.rfind("ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,ChineseTraditional\n", 0), 0u)
      << "Localization.csv must start with the converter's header";
  std::vector<std::string> problems;
  EnglishTexts(&problems);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(ContentCheck, EveryNameTheTablesDefineHasAText) {
  auto texts = EnglishTexts();
  auto turret = ReadJson("Configs/Turret.json");
  for (auto& [list, lines] : turret.items())
    for (auto& line : lines) ExpectText(texts, line.value("nameID", ""), "Configs/Turret.json " + list);
  auto research = ReadJson("JSON/researchLabData.json");
  for (auto& [group, items] : research["labUpgradesList"].items())
    for (auto& [name, item] : items.items()) ExpectText(texts, "LAB_" + name, "JSON/researchLabData " + group);
  // Each table is held in a local: iterating a member of a temporary would outlive it.
  auto cards = ReadJson("JSON/cardsJSONData.json");
  for (auto& [name, card] : cards["listCard"].items()) {
    ExpectText(texts, "CARD_NAME_" + name, "JSON/cardsJSONData");
    ExpectText(texts, "CARD_DES_" + name, "JSON/cardsJSONData");
  }
  auto achievements = ReadJson("JSON/achievementsData.json");
  for (auto& [id, a] : achievements["achievementList"].items())
    ExpectText(texts, "ACHIEVEMENT_" + id, "JSON/achievementsData");
  auto quests = ReadJson("JSON/dailyQuestsData.json");
  for (auto& [id, q] : quests["dailyQuestsList"].items())
    ExpectText(texts, "DAILY_QUEST_" + id, "JSON/dailyQuestsData");
}

TEST(ContentCheck, EveryKeyTheCodeLooksUpHasAText) {
  auto texts = EnglishTexts();
  // Matches calls whose sole argument is a string literal; keys put together at run time are
  // passed over. The backslash before the second quote is there for C++, not for the pattern: a
  // bare )" would end the raw string early.
  std::regex lookup(R"(Localization::Get\(\s*"([^"]+)\"\s*\))");
  int found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::string code = ReadFile(entry.path());
    // The matches point into code, so that string must outlive the loop. Calls inside source
    // comments are matched as well.
    for (std::sregex_iterator it(code.begin(), code.end(), lookup), end; it != end; ++it) {
      ++found;
      ExpectText(texts, (*it)[1].str(), fs::relative(entry.path(), kSources).string());
    }
  }
  EXPECT_GT(found, 0);
}

// The battle animates every enemy with its base picture, a second walking step and an attack pose.
TEST(ContentCheck, EveryEnemyKindHasItsThreeFrames) {
  auto enemies = ReadJson("Configs/Enemies.json");
  ASSERT_TRUE(enemies.contains("enemyList") && !enemies["enemyList"].empty())
      << "Configs/Enemies.json has no enemyList";
  int index = 0;
  for (const auto& kind : enemies["enemyList"]) {
    // Without a sprite the name comes from the position in the list: the third kind has index 2
    // and needs Enemy_2, Enemy_2_Walk2 and Enemy_2_Attack. Inserting a kind ahead of it shifts the
    // names it needs.
    const std::string sprite = kind.value("sprite", "").empty() ? "Sprites/Enemies/Enemy_" + std::to_string(index)
                                                                : kind.value("sprite", "");
    for (const char* suffix : {"", "_Walk2", "_Attack"}) {
      const std::string frame = sprite + suffix;
      EXPECT_TRUE(fs::exists(kAssets / (frame + ".svg")) || fs::exists(kAssets / (frame + ".png")))
          << "Configs/Enemies.json kind " << index << ": no picture " << frame;
    }
    ++index;
  }
}

// The SVG rasteriser ignores text, CSS and filters: a sprite that uses them would draw wrong.
TEST(ContentCheck, SpritesUseOnlyWhatTheRasteriserDraws) {
  // Tested first because the directory iterator throws on a missing folder.
  if (!fs::exists(kAssets / "Sprites")) GTEST_SKIP() << "no sprites yet";
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Sprites")) {
    if (entry.path().extension() != ".svg") continue;
    std::string svg = ReadFile(entry.path());
    // A plain substring search, so a banned word inside an XML comment fails too.
    for (const char* banned : {"<text", "<style", "filter=", "<filter", "<image", "class="})
      EXPECT_EQ(svg.find(banned), std::string::npos) << fs::relative(entry.path(), kAssets) << " uses " << banned;
  }
}
