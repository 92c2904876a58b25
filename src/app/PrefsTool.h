#pragma once
// The "prefs" subcommands: read and write the preference store of a data folder from the shell, so
// that tests and players can inspect or prepare a save without running the game.

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// Runs options.mode (PrefsDump, PrefsGet or PrefsSet) on <options.dataDir>/prefs.sqlite.
// dump: one JSON object {"KEY": {"type": "int"|"float"|"string", "value": V}, ...};
// get: the value alone on one line, exit 1 when the key is missing; set: writes the key.
// Returns the exit status; messages go to err.
int RunPrefsTool(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
