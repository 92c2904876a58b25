#pragma once
// The research lab's current values by line name, for every reader of research outside the lab
// (the game controller, the battle, the upgrade lines, the screens). The lab registers the look-up,
// so the readers need not know the lab; without a lab, or for a name it does not hold, a reader gets
// its fallback.

#include <functional>
#include <optional>
#include <string>

class ResearchValues {
 public:
  // The current value of the line called name; nullopt when there is no such line.
  using LookUp = std::function<std::optional<double>(const std::string& name)>;

  // The lab registers its look-up; an empty look-up unregisters.
  static void SetSource(LookUp lookUp);
  // The line's current value as stored (double); nullopt without a lab or such a line.
  static std::optional<double> Find(const std::string& name);
  // The line's current value as the game uses it (float), or fallback without a lab or such a line.
  static float Get(const std::string& name, float fallback);
};
