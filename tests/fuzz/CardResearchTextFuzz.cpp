// The stored card and research texts: a card's "{level}#.#{copies}" reads as two counts that are
// never negative and write back to the same counts; any stored research timers load into a lab
// that holds each item at most once, with a start it can write back.
#include <set>

#include "FuzzSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardItemModel.h"
#include "game/core/DateTimeText.h"
#include "game/research/ResearchLabData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static fuzz::ResourceCopy resources;
  const std::string_view text = fuzz::AsText(data, size);

  CardItemModel::StoredCard card = CardItemModel::ParseStoredCard(text);
  FUZZ_CHECK(card.level >= 0 && card.copies >= 0, "a stored card reads as a negative count");
  CardItemModel::StoredCard again = CardItemModel::ParseStoredCard(CardItemModel::FormatStoredCard(card.level, card.copies));
  FUZZ_CHECK(again.level == card.level && again.copies == card.copies, "a stored card does not read back");

  engine::Prefs::DeleteAll();
  engine::Prefs::SetString(ResearchLabData::kTimersKey, std::string(text));
  {
    engine::Scene scene;
    ResearchLabData* lab = scene.CreateObject("ResearchLabData")->AddComponent<ResearchLabData>();
    scene.Begin();
    std::set<std::string> names;
    for (const auto& [name, start] : lab->researchTimersData) {
      FUZZ_CHECK(names.insert(name).second, "a research runs twice");
      FUZZ_CHECK(DateTimeText::Parse(DateTimeText::Format(start)).has_value(), "a research start does not write back");
      FUZZ_CHECK(lab->getResearchItemByName(name) != nullptr, "a research of an unknown item was kept");
    }
  }
  ResearchLabData::instance = nullptr;
  return 0;
}
