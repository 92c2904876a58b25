/*
 * Reads, lists or writes entries of a data folder's preference store and turns the outcome into an
 * exit status. RunPrefsTool picks a branch from options.mode: the two reading branches open the
 * store read-only and format entries with the helpers, while the writing branch goes through Set,
 * which checks the value, takes the folder lock and only then opens the store. A StartupError
 * thrown on the way becomes one line on err and status 2.
 */
#include "app/PrefsTool.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/DataFolderLock.h"
#include "engine/StartupError.h"

namespace app {

namespace {

// The shortest text that reads back as the same float: 0.1f shows as 0.1, not 0.100000001490116.
std::string FloatText(float value) {
  // to_chars without a precision writes the shortest round-trip form, which fits well within 32
  // characters for a float. It adds no terminating zero, so the string is built from the returned
  // end pointer.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// These names are part of the dump's output format, so changing one changes what readers of the
// JSON see.
const char* TypeName(engine::Prefs::Type type) {
  switch (type) {
    case engine::Prefs::Type::Int: return "int";
    case engine::Prefs::Type::Float: return "float";
    case engine::Prefs::Type::String: return "string";
  }
  return "string";
}

nlohmann::json ValueJson(const engine::Prefs::Entry& entry) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        // Through the shortest text, so the JSON number is the one a person would write.
        if constexpr (std::is_same_v<T, float>) {
          const std::string text = FloatText(v);
          // Parsing the text as a double matters: 0.1f widened directly would be
          // 0.100000001490116, while its text "0.1" parses to the double that JSON prints as 0.1.
          // The widened value stays as the fallback if parsing fails.
          double shortest = v;
          std::from_chars(text.data(), text.data() + text.size(), shortest);
          return shortest;
        } else {
          return v;
        }
      },
      entry.value);
}

// Plain text for the shell: a string comes back as stored, without the quotes or escapes that the
// JSON dump adds.
std::string ValueText(const engine::Prefs::Entry& entry) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          return FloatText(v);
        else if constexpr (std::is_same_v<T, int>)
          return std::to_string(v);
        else
          return v;
      },
      entry.value);
}

// Checks the value before the store is opened, so that a bad value changes nothing at all.
int Set(const Options& options, const std::string& path, std::ostream& err) {
  // Each optional is filled only for its own type, and a failed parse returns at once, so the
  // dereferences in the switch below always find a value.
  std::optional<int> intValue;
  std::optional<float> floatValue;
  if (options.prefsType == engine::Prefs::Type::Int && !(intValue = ParseIntText(options.prefsValue))) {
    err << "ringwarden: prefs set: '" << options.prefsValue << "' is not an int\n";
    return 2;
  }
  if (options.prefsType == engine::Prefs::Type::Float && !(floatValue = ParseFloatText(options.prefsValue))) {
    err << "ringwarden: prefs set: '" << options.prefsValue << "' is not a float\n";
    return 2;
  }
  // A running game keeps its values in memory and would write over this one (or lose it): refuse.
  const engine::DataFolderLock lock(options.dataDir,
                                    "is in use by the running game: quit it before changing its store");
  engine::Prefs::Open(path);
  bool written = false;
  switch (options.prefsType) {
    case engine::Prefs::Type::Int: written = engine::Prefs::SetInt(options.prefsKey, *intValue); break;
    case engine::Prefs::Type::Float: written = engine::Prefs::SetFloat(options.prefsKey, *floatValue); break;
    case engine::Prefs::Type::String: written = engine::Prefs::SetString(options.prefsKey, options.prefsValue); break;
  }
  if (written) return 0;
  // An empty reason still has to give a useful line, so the message then falls back to naming the
  // store path.
  const std::string why = engine::Prefs::WriteFailure();
  err << "ringwarden: prefs set: cannot write '" << options.prefsKey << "': "
      << (why.empty() ? path + " refused it" : why) << '\n';
  return 2;
}

}  // namespace

int RunPrefsTool(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string path = (std::filesystem::path(options.dataDir) / "prefs.sqlite").string();
  int status = 0;
  try {
    switch (options.mode) {
      case Options::PrefsDump: {
        engine::Prefs::OpenReadOnly(path);
        // Starting from an explicit object makes an empty store print as {} instead of null.
        nlohmann::json dump = nlohmann::json::object();
        for (const engine::Prefs::Entry& entry : engine::Prefs::All())
          dump[entry.key] = {{"type", TypeName(entry.type)}, {"value", ValueJson(entry)}};
        // A damaged value may hold text that is not UTF-8; show it replaced rather than fail the dump.
        out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        break;
      }
      case Options::PrefsGet: {
        engine::Prefs::OpenReadOnly(path);
        std::optional<engine::Prefs::Entry> entry = engine::Prefs::Find(options.prefsKey);
        if (entry) {
          out << ValueText(*entry) << '\n';
        } else {
          err << "ringwarden: no key '" << options.prefsKey << "' in " << path << '\n';
          // Status 1 is kept for a missing key, so a shell script can tell it from the failures
          // that give 2.
          status = 1;
        }
        break;
      }
      case Options::PrefsSet:
        status = Set(options, path, err);
        break;
      default:
        err << "ringwarden: not a prefs command\n";
        status = 2;
        break;
    }
  } catch (const engine::StartupError& e) {
    err << "ringwarden: " << e.what() << '\n';
    status = 2;
  }
  out.flush();
  // Reached after a normal branch and after a caught StartupError alike, so the store is closed on
  // both ways out.
  engine::Prefs::Close();
  return status;
}

}  // namespace app
