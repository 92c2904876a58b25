#pragma once
// Shared by the quest tests: a throw-away resource folder holding inline JSON fixtures, and the
// UTC clock set from the stored text form.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Resources.h"
#include "game/core/DateTimeText.h"

namespace quests_test {

// Points the resource folder at a fresh temporary folder for its lifetime.
class ResourceFolder {
 public:
  ResourceFolder() : previousRoot(engine::Resources::Root()) {
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("ringwarden-quests-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(root / "JSON");
    engine::Resources::SetRoot(root.string());
  }
  ~ResourceFolder() {
    engine::Resources::SetRoot(previousRoot);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  // Writes JSON/<name>.json.
  void Write(const std::string& name, std::string_view text) const {
    std::ofstream(root / "JSON" / (name + ".json"), std::ios::binary) << text;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(root / "JSON" / (name + ".json")); }

 private:
  std::string previousRoot;
  std::filesystem::path root;
};

inline engine::UtcTime At(std::string_view text) { return *DateTimeText::Parse(text); }

inline int CountOccurrences(const std::string& haystack, std::string_view needle) {
  int count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace quests_test
