#include "app/PrefsTool.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A data folder of its own per test, never the home folder.
class PrefsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rw-prefstool-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Result {
    int status;
    std::string out;
    std::string err;
  };

  // Runs "ringwarden --data DIR prefs ARGS...".
  Result Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"ringwarden", "--data", dir.string(), "prefs"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app::ParseResult parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    std::ostringstream out, err;
    int status = app::RunPrefsTool(parsed.options, out, err);
    return {status, out.str(), err.str()};
  }

  fs::path dir;
};

TEST_F(PrefsToolTest, SetThenDumpAndGetShowTypedValues) {
  EXPECT_EQ(Prefs({"set", "cInt", "int", "7"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cNeg", "int", "-12"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cFloat", "float", "1.5"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cTenth", "float", "0.1"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cText", "string", "x y"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cEmpty", "string", ""}).status, 0);
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));

  Result dump = Prefs({"dump"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json expected = json::parse(R"({
    "cEmpty": {"type": "string", "value": ""},
    "cFloat": {"type": "float", "value": 1.5},
    "cInt": {"type": "int", "value": 7},
    "cNeg": {"type": "int", "value": -12},
    "cTenth": {"type": "float", "value": 0.1},
    "cText": {"type": "string", "value": "x y"}
  })");
  EXPECT_EQ(json::parse(dump.out), expected);

  struct Case {
    const char* key;
    const char* printed;
  };
  for (const Case& c : std::vector<Case>{{"cInt", "7\n"}, {"cNeg", "-12\n"}, {"cFloat", "1.5\n"},
                                         {"cTenth", "0.1\n"}, {"cText", "x y\n"}, {"cEmpty", "\n"}}) {
    Result get = Prefs({"get", c.key});
    EXPECT_EQ(get.status, 0) << c.key;
    EXPECT_EQ(get.out, c.printed) << c.key;
  }
}

TEST_F(PrefsToolTest, SetReplacesValueAndType) {
  Prefs({"set", "k", "int", "1"});
  Prefs({"set", "k", "string", "now text"});
  EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::parse(R"({"k": {"type": "string", "value": "now text"}})"));
}

TEST_F(PrefsToolTest, EmptyStoreDumpsAnEmptyObject) {
  Result dump = Prefs({"dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(json::parse(dump.out), json::object());
}

TEST_F(PrefsToolTest, GetOfAMissingKeyExitsOneWithAMessage) {
  Prefs({"set", "present", "int", "1"});
  Result get = Prefs({"get", "absent"});
  EXPECT_EQ(get.status, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_NE(get.err.find("absent"), std::string::npos) << get.err;
}

TEST_F(PrefsToolTest, SetRejectsAValueThatIsNotItsType) {
  app::Options options;
  options.dataDir = dir.string();
  options.mode = app::Options::PrefsSet;
  options.prefsKey = "k";
  options.prefsType = engine::Prefs::Type::Int;
  options.prefsValue = "many";
  std::ostringstream out, err;
  EXPECT_EQ(app::RunPrefsTool(options, out, err), 2);
  EXPECT_NE(err.str().find("'many' is not an int"), std::string::npos) << err.str();
  EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::object());
}

}  // namespace
