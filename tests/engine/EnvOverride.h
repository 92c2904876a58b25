#pragma once
// Sets or unsets an environment variable for the lifetime of the object, then puts it back.

#include <cstdlib>
#include <optional>
#include <string>

class EnvOverride {
 public:
  EnvOverride(const char* variable, const char* value) : name(variable) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    if (previous) setenv(name, previous->c_str(), 1);
    else unsetenv(name);
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};
