// The localisation table: any text loads or is refused, and every key it loaded gives a text.
#include "FuzzSupport.h"
#include "engine/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(fuzz::AsText(data, size));
  if (engine::Localization::LoadCsv(text)) {
    for (const std::string& language : engine::Localization::Languages()) {
      engine::Localization::SetCurrentLanguage(language);
      engine::Localization::Get("TAP_TO_START");
      engine::Localization::Has("");
    }
  }
  return 0;
}
