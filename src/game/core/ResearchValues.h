#pragma once
// The research lab's current values by line name, for code that sits below the lab (the game
// controller): the lab registers its look-up while it exists, so the controller reads research
// without knowing the lab.

#include <functional>
#include <optional>
#include <string>

class ResearchValues {
 public:
  // The current value of the line called name; nullopt when there is no such line.
  using LookUp = std::function<std::optional<double>(const std::string& name)>;

  // The lab registers itself; an empty look-up unregisters.
  static void SetSource(LookUp lookUp);
  // The line's current value, or fallback when there is no lab or no such line.
  static float Get(const std::string& name, float fallback);
};
