#pragma once
// The game application: builds the scene and runs it in a window, or headless with the driver.

#include "app/CommandLine.h"

namespace app {

// Runs the game for a Play command line and returns the exit status. main has already resolved and
// created options.dataDir, and checked a script file (not "-") for bad lines; headless runs hand
// options.scriptPath to RunScriptSource (Driver.h).
int RunGame(const Options& options);

}  // namespace app
