#pragma once
// The resource folder (assets/). Paths are written the way the game names them, without extension:
// "JSON/cardsJSONData" is assets/JSON/cardsJSONData.json. A missing resource gives one debug-log line
// per path and the caller's default; content the game cannot do without is read with the Required
// functions, which stop the game with a StartupError naming the file instead.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::string& folder);
  static const std::string& Root();
  // $RINGWARDEN_ASSETS when set, else the assets folder beside the binary or one level above it,
  // else the source tree's, else "assets". Root() starts there until SetRoot is called.
  static std::string DefaultRoot();

  // The text of path + ".json", ".csv" or ".txt" (path itself first when it has an extension).
  // Paths are names inside the folder: an absolute path or one with a ".." component is refused
  // and logged once, like a missing file.
  static std::optional<std::string> LoadText(const std::string& path);
  // The file for path, trying each extension in order (path itself first when it has one or when
  // extensions is empty); empty when none exists. Resolve logs once per path, Exists never.
  static std::string Resolve(const std::string& path, const std::vector<std::string>& extensions);
  static bool Exists(const std::string& path, const std::vector<std::string>& extensions);

  // The file path + extension inside the folder, as messages name it.
  static std::string FileName(const std::string& path, const std::string& extension);
  // Throws StartupError when the folder is missing or holds nothing, as when RINGWARDEN_ASSETS
  // points to the wrong place: every resource would be missing, and the game would be no game.
  static void RequireRoot();
  // The text of path + extension; throws StartupError "<file>: <problem>" when it is missing or
  // cannot be read (after RequireRoot, so an empty folder is named as such).
  static std::string LoadRequiredText(const std::string& path, const std::string& extension);
  // The StartupError "<file>: <problem>" for a resource the game cannot use.
  [[noreturn]] static void Reject(const std::string& path, const std::string& extension, const std::string& problem);
};

}  // namespace engine
