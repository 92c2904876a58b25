// Colour tags: any markup splits into plain text and coloured spans that cover it in order, none
// empty, and plain text without '<' is its own plain text.
#include "FuzzSupport.h"
#include "engine/render/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view markup = fuzz::AsText(data, size);
  engine::RichText text = engine::RichText::Parse(markup);
  size_t at = 0;
  for (const engine::RichText::Span& span : text.spans) {
    FUZZ_CHECK(span.begin == at, "the spans leave a gap or overlap");
    FUZZ_CHECK(span.end > span.begin, "an empty span");
    at = span.end;
  }
  FUZZ_CHECK(at == text.plain.size(), "the spans do not cover the text");
  FUZZ_CHECK(text.plain.size() <= markup.size(), "the plain text is longer than the markup");
  if (markup.find('<') == std::string_view::npos) FUZZ_CHECK(text.plain == markup, "text without tags changed");
  engine::RichText::ParseColor(markup);
  return 0;
}
