// The JSON resources through their loaders. The first byte picks the file; the rest replaces it.
// A loader either returns records or stops the game with a StartupError naming the file; any other
// exception or a crash is a fault.
#include <string>

#include "FuzzSupport.h"
#include "engine/StartupError.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigLoader.h"
#include "game/research/ResearchLabData.h"

namespace {

// Runs one record component through a throwaway scene. Preferences are emptied first so that
// nothing stored by an earlier input reaches this one. A StartupError ends here, so the caller
// still reaches the line that clears the component's static instance pointer, by then left behind
// by a scene that is gone.
template <typename Component>
void LoadThroughScene() {
  engine::Prefs::DeleteAll();
  engine::Scene scene;
  Component* component = scene.CreateObject("Loader")->AddComponent<Component>();
  component->requireResourceFile = true;
  try {
    scene.Begin();
  } catch (const engine::StartupError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static fuzz::ResourceCopy resources;
  // Both records come from the unmodified assets: they load once, on the first call, after
  // resources has set the root and before anything is overwritten.
  static const EnemyConfig enemies = ConfigLoader::LoadEnemyConfig();
  static const TurretConfig turret = ConfigLoader::LoadTurretConfig();
  if (size == 0) return 0;
  // The order must match the case numbers below. A first byte of 10 gives 10 % 8 = 2, so the
  // Turret file is replaced and LoadTurretConfig reads it.
  static const char* const paths[] = {ConfigLoader::kEnemiesPath,   ConfigLoader::kEnemyCommonPath,
                                      ConfigLoader::kTurretPath,    ConfigLoader::kTurretLockPath,
                                      ConfigLoader::kWorldsPath,    ConfigLoader::kEnemyInfoPath,
                                      ResearchLabData::kResourcePath, CardsData::resourcePath};
  constexpr unsigned kFiles = sizeof(paths) / sizeof(paths[0]);
  const unsigned which = data[0] % kFiles;
  const std::string path = paths[which];
  const std::string original = resources.Read(path);
  resources.Write(path, fuzz::AsText(data + 1, size - 1));
  try {
    switch (which) {
      case 0: ConfigLoader::LoadEnemyConfig(); break;
      case 1: ConfigLoader::LoadEnemyCommonConfig(); break;
      case 2: ConfigLoader::LoadTurretConfig(); break;
      case 3: ConfigLoader::LoadTurretLockConfig(turret); break;
      case 4: ConfigLoader::LoadWorlds(enemies); break;
      case 5: ConfigLoader::LoadEnemiesInfo(); break;
      case 6: LoadThroughScene<ResearchLabData>(); ResearchLabData::instance = nullptr; break;
      case 7: LoadThroughScene<CardsData>(); CardsData::instance = nullptr; break;
    }
  } catch (const engine::StartupError& error) {
    FUZZ_CHECK(std::string(error.what()).find(".json") != std::string::npos, "a content error does not name its file");
  }
  // The folder is shared by all inputs of the process, so the next one must find this file whole
  // again.
  resources.Write(path, original);
  return 0;
}
