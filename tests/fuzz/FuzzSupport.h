#pragma once
// What every fuzz target shares: a quiet log (a decoder's warnings are expected on every input and
// would drown the fuzzer's own output), a private copy of the game's resources to overwrite, and a
// check that fails loudly so libFuzzer keeps the input that broke an invariant.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace fuzz {

inline void QuietLog() {
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearRecent();
}

// Reports a broken invariant with the input's own words and stops, so the input is saved as a crash.
[[noreturn]] inline void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}
#define FUZZ_CHECK(condition, what) \
  do {                              \
    if (!(condition)) ::fuzz::Fail(what); \
  } while (0)

// A temporary copy of the source assets' Configs/ and JSON/ folders, set as the resource root, so
// a target can overwrite one file and load it through the game's own loader. Removed at exit.
class ResourceCopy {
 public:
  ResourceCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot create a temporary folder");
    root = pattern;
    for (const char* folder : {"Configs", "JSON"})
      std::filesystem::copy(std::filesystem::path(RINGWARDEN_SOURCE_ASSETS) / folder, root / folder,
                            std::filesystem::copy_options::recursive);
    engine::Resources::SetRoot(root.string());
  }
  ~ResourceCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // path is a resource path without extension, "Configs/Turret".
  void Write(const std::string& path, std::string_view text) const {
    std::ofstream out(root / (path + ".json"), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::string Read(const std::string& path) const {
    std::ifstream in(root / (path + ".json"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
