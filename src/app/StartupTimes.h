#pragma once
// Where a start's time goes, from the process's start to the first frame in the window: each phase
// is one "startup: ..." line in the debug log (on the terminal with --verbose), so a slow start can
// be read off a player's log and the start-time benchmark can quote the breakdown.

#include <string_view>

namespace app {

class StartupTimes {
 public:
  // main() was entered: the time before it (loading and linking the program) is taken from the
  // process's start time as the system keeps it, to a scheduler tick.
  static void MainEntered();
  // Logs "startup: <phase> <ms> ms" for the time since the previous phase ended.
  static void Phase(std::string_view phase);
  // The same with a note after the figure ("startup: first draw 31.0 ms (pictures ...)").
  static void Phase(std::string_view phase, std::string_view note);
  // Logs the whole start, once: "startup: first frame shown <ms> ms after the process started".
  static void FirstFrameShown();
  // Milliseconds since main() was entered.
  static double SinceMain();
};

}  // namespace app
