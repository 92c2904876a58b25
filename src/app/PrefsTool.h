#pragma once
// The "prefs" subcommands: read and write the preference store of a data folder from the shell, so
// that tests and players can inspect or prepare a save without running the game.

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// Runs options.mode (PrefsDump, PrefsGet or PrefsSet) on <options.dataDir>/prefs.sqlite.
// dump: one JSON object {"KEY": {"type": "int"|"float"|"string", "value": V}, ...};
// get: the value alone on one line, exit 1 when the key is missing; set: writes the key.
// dump and get only read: they never create, change or move aside the store, even a damaged one
// (a missing store is an empty one), and they work while a game runs on the folder. set refuses
// while a game runs on the folder (it holds the data folder's lock). A store they cannot read
// (damaged, not a preference store, held by another program), a value that is not of its type, or
// a store that set cannot write give one line on err and exit status 2.
// Returns the exit status; messages go to err.
int RunPrefsTool(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
