#include "game/core/ResearchValues.h"

#include <utility>

namespace {
ResearchValues::LookUp& Source() {
  static ResearchValues::LookUp source;
  return source;
}
}  // namespace

void ResearchValues::SetSource(LookUp lookUp) { Source() = std::move(lookUp); }

float ResearchValues::Get(const std::string& name, float fallback) {
  if (!Source()) return fallback;
  std::optional<double> value = Source()(name);
  return value ? static_cast<float>(*value) : fallback;
}
