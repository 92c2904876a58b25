/*
 * Maps the game's resource names to files under one root folder and reads their text. A lookup
 * checks the name, builds candidate files in order and takes the first that is a regular file;
 * optional loads then log a miss, while required ones throw StartupError. The root and the set of
 * paths already logged live in one shared state, and the root is worked out at first use unless
 * SetRoot came earlier.
 */
#include "engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/StartupError.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct ResourcesState {
  // Kept apart from root so that even an empty folder given to SetRoot counts as chosen.
  bool rootSet = false;
  std::string root;
  std::set<std::string> reported;  // paths already logged as missing or refused
};

ResourcesState& State() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  static ResourcesState state;
  return state;
}

bool IsDirectory(const fs::path& p) {
  // The error_code overload makes a failed query count as "no" instead of throwing.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Logs message the first time key is reported.
void ReportOnce(const std::string& key, const std::string& message) {
  // The message is passed as an argument, so braces in a path are not read as format fields.
  if (State().reported.insert(key).second) Log::Warning("{}", message);
}

// Resource paths name files inside the asset folder: relative, without "..", not empty.
bool IsSafe(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Compares whole components: "a/../b" is refused at its second one, while "a..b" passes.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool HasExtension(const std::string& path) {
  return fs::path(path).has_extension();
}

// The files to try for path, in order: path itself when it has an extension, then path + each
// extension.
std::vector<fs::path> Candidates(const std::string& path, const std::vector<std::string>& extensions) {
  // Extensions are appended, not substituted: "a.json" with ".csv" tries a.json, then a.json.csv.
  fs::path base = fs::path(Resources::Root()) / path;
  std::vector<fs::path> files;
  if (extensions.empty() || HasExtension(path)) files.push_back(base);
  for (const std::string& ext : extensions) files.push_back(fs::path(base.string() + ext));
  return files;
}

std::string FindFile(const std::string& path, const std::vector<std::string>& extensions, bool report) {
  if (!IsSafe(path)) {
    if (report) ReportOnce(path, fmt::format("Resources: refused \"{}\": not a name inside the asset folder", path));
    return "";
  }
  std::vector<fs::path> files = Candidates(path, extensions);
  for (const fs::path& f : files) {
    if (IsFile(f)) return f.string();
  }
  if (report) {
    std::string tried;
    for (const fs::path& f : files) tried += (tried.empty() ? "" : ", ") + f.string();
    ReportOnce(path, fmt::format("Resources: missing \"{}\" (tried {})", path, tried));
  }
  return "";
}

std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read the result is empty, and DefaultRoot skips the folders near the
  // binary.
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

void Resources::SetRoot(const std::string& folder) {
  ResourcesState& s = State();
  s.root = folder;
  s.rootSet = true;
  s.reported.clear();  // a new folder may have what the old one missed
}

const std::string& Resources::Root() {
  ResourcesState& s = State();
  if (!s.rootSet) {
    s.root = DefaultRoot();
    s.rootSet = true;
  }
  return s.root;
}

std::string Resources::DefaultRoot() {
  const char* env = std::getenv("RINGWARDEN_ASSETS");
  // Taken without checking that it exists, so a wrong value surfaces in RequireRoot instead of
  // falling back; an empty value counts as unset.
  if (env && *env) return env;
  std::string exeDir = ExecutableDir();
  if (!exeDir.empty()) {
    fs::path beside = fs::path(exeDir) / "assets";
    if (IsDirectory(beside)) return beside.string();
    // With the binary in /opt/game/bin this gives /opt/game/assets.
    fs::path above = (fs::path(exeDir) / ".." / "assets").lexically_normal();
    if (IsDirectory(above)) return above.string();
  }
#ifdef RINGWARDEN_SOURCE_ASSETS
  if (IsDirectory(RINGWARDEN_SOURCE_ASSETS)) return RINGWARDEN_SOURCE_ASSETS;
#endif
  return "assets";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string file = FindFile(path, {".json", ".csv", ".txt"}, true);
  if (file.empty()) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that failed to open lands here. An empty one gives an empty string, distinct from
  // nullopt.
  if (!in.good() && !in.eof()) {
    ReportOnce(path, fmt::format("Resources: cannot read {}", file));
    return std::nullopt;
  }
  return std::move(text).str();
}

std::string Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
  return FindFile(path, extensions, true);
}

bool Resources::Exists(const std::string& path, const std::vector<std::string>& extensions) {
  return !FindFile(path, extensions, false).empty();
}

std::string Resources::FileName(const std::string& path, const std::string& extension) {
  return (fs::path(Root()) / (path + extension)).string();
}

void Resources::RequireRoot() {
  const std::string& root = Root();
  std::error_code ec;
  if (!IsDirectory(root))
    throw StartupError(fmt::format("{}: the asset folder is missing (RINGWARDEN_ASSETS sets where it is)", root));
  // is_empty returns false on error, so ec is tested after it: a folder that cannot be listed is
  // rejected too.
  if (fs::is_empty(root, ec) || ec)
    throw StartupError(fmt::format("{}: the asset folder is empty (RINGWARDEN_ASSETS sets where it is)", root));
}

std::string Resources::LoadRequiredText(const std::string& path, const std::string& extension) {
  RequireRoot();
  // With no extension list only this exact file is tried, and nothing is logged because the
  // exception carries the message. A refused name also comes back empty and is reported as
  // missing.
  std::string file = FindFile(path + extension, {}, false);
  if (file.empty()) Reject(path, extension, "missing");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || (!in.good() && !in.eof())) Reject(path, extension, "cannot be read");
  return std::move(text).str();
}

void Resources::Reject(const std::string& path, const std::string& extension, const std::string& problem) {
  throw StartupError(FileName(path, extension) + ": " + problem);
}

}  // namespace engine
