#include "app/PrefsTool.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

namespace app {

namespace {

// The shortest text that reads back as the same float: 0.1f shows as 0.1, not 0.100000001490116.
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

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
          double shortest = v;
          std::from_chars(text.data(), text.data() + text.size(), shortest);
          return shortest;
        } else {
          return v;
        }
      },
      entry.value);
}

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

int Set(const Options& options, std::ostream& err) {
  switch (options.prefsType) {
    case engine::Prefs::Type::Int:
      if (std::optional<int> value = ParseIntText(options.prefsValue)) {
        engine::Prefs::SetInt(options.prefsKey, *value);
        return 0;
      }
      err << "ringwarden: prefs set: '" << options.prefsValue << "' is not an int\n";
      return 2;
    case engine::Prefs::Type::Float:
      if (std::optional<float> value = ParseFloatText(options.prefsValue)) {
        engine::Prefs::SetFloat(options.prefsKey, *value);
        return 0;
      }
      err << "ringwarden: prefs set: '" << options.prefsValue << "' is not a float\n";
      return 2;
    case engine::Prefs::Type::String:
      engine::Prefs::SetString(options.prefsKey, options.prefsValue);
      return 0;
  }
  return 2;
}

}  // namespace

int RunPrefsTool(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string path = (std::filesystem::path(options.dataDir) / "prefs.sqlite").string();
  if (!engine::Prefs::Open(path)) {
    err << "ringwarden: cannot open the preference store '" << path << "'\n";
    engine::Prefs::Close();
    return 2;
  }

  int status = 0;
  switch (options.mode) {
    case Options::PrefsDump: {
      nlohmann::json dump = nlohmann::json::object();
      for (const engine::Prefs::Entry& entry : engine::Prefs::All())
        dump[entry.key] = {{"type", TypeName(entry.type)}, {"value", ValueJson(entry)}};
      // A damaged store may hold text that is not UTF-8; show it replaced rather than fail the dump.
      out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      break;
    }
    case Options::PrefsGet: {
      std::optional<engine::Prefs::Entry> entry = engine::Prefs::Find(options.prefsKey);
      if (entry) {
        out << ValueText(*entry) << '\n';
      } else {
        err << "ringwarden: no key '" << options.prefsKey << "' in " << path << '\n';
        status = 1;
      }
      break;
    }
    case Options::PrefsSet:
      status = Set(options, err);
      break;
    default:
      err << "ringwarden: not a prefs command\n";
      status = 2;
      break;
  }
  out.flush();
  engine::Prefs::Close();
  return status;
}

}  // namespace app
