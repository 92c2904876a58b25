// The program entry: parses the command line and hands over to the prefs tool or the game.

#include <iostream>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/PrefsTool.h"
#include "app/Script.h"
#include "app/StartupTimes.h"

int main(int argc, char** argv) {
  app::StartupTimes::MainEntered();
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.Ok()) {
    std::cerr << "ringwarden: " << parsed.error << std::endl;
    return 2;
  }
  app::Options& options = parsed.options;

  switch (options.mode) {
    case app::Options::Help:
      std::cout << app::HelpText();
      return 0;
    case app::Options::Version:
      std::cout << "ringwarden " << RINGWARDEN_VERSION << std::endl;
      return 0;
    default:
      break;
  }

  if (std::string error = app::ResolveDataDir(options); !error.empty()) {
    std::cerr << "ringwarden: " << app::OneLine(error) << std::endl;
    return 2;
  }
  if (options.mode != app::Options::Play) return app::RunPrefsTool(options, std::cout, std::cerr);

  // A bad script must not start the game: nothing runs, nothing is saved.
  if (!options.scriptPath.empty() && options.scriptPath != "-") {
    if (app::Script script = app::LoadScriptFile(options.scriptPath); !script.Ok()) {
      std::cerr << "ringwarden: " << app::OneLine(script.error) << std::endl;
      return 2;
    }
  }
  return app::RunGame(options);
}
