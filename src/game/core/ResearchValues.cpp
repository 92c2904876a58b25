/*
 * Forwards lookups by name to one replaceable function shared by the whole process; with no
 * function set the result is empty, and Get turns emptiness into its fallback.
 */
#include "game/core/ResearchValues.h"

#include <utility>

namespace {
ResearchValues::LookUp& Source() {
  static ResearchValues::LookUp source;
  return source;
}
}  // namespace

void ResearchValues::SetSource(LookUp lookUp) { Source() = std::move(lookUp); }

std::optional<double> ResearchValues::Find(const std::string& name) {
  if (!Source()) return std::nullopt;
  return Source()(name);
}

float ResearchValues::Get(const std::string& name, float fallback) {
  const std::optional<double> value = Find(name);
  return value ? static_cast<float>(*value) : fallback;
}
