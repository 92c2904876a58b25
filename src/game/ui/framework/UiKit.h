#pragma once
// The game's interface kit: one flat style for every screen. Builders create consistently styled
// objects (panels, cards, buttons with icon and label that shrink when pressed, labels fixed or
// localised, icons, progress bars, currency chips) and one palette keeps the colours together: navy backgrounds, teal/cyan
// accents for the player, gold for gold, pink for gems, light blue for crystals.
//
// Sprites come from the resource folder when they exist; a missing sprite falls back to a flat,
// rounded shape in the fallback colour (icons draw a symbol on a coloured disc), so a screen looks
// finished either way. Sizes are for a 720 px wide portrait screen: body text at least 28 px,
// buttons at least 96 px tall.

#include <string>

#include "engine/math/Vector.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
}  // namespace engine
namespace Quorvik {
class ClickButtonEffectMenu;
}

class UiKit {
 public:
  // The palette, the sprites' own (assets/Sprites/PALETTE.md): the background is their outline
  // ink, so drawn pictures sit on it without a seam.
  static constexpr engine::Color kInk = engine::Color::Hex(0x1A1B38);
  static constexpr engine::Color kBackground = kInk;
  static constexpr engine::Color kPanel = engine::Color::Hex(0x1F2548);
  static constexpr engine::Color kPanelLight = engine::Color::Hex(0x28325E);
  static constexpr engine::Color kPanelEdge = engine::Color::Hex(0x3C4A80);
  static constexpr engine::Color kShade = engine::Color::Hex(0x0F1329, 0.85f);
  static constexpr engine::Color kTeal = engine::Color::Hex(0x1FB8AE);
  static constexpr engine::Color kCyan = engine::Color::Hex(0x4FE3EE);
  static constexpr engine::Color kText = engine::Color::Hex(0xF2F6FF);
  static constexpr engine::Color kTextDim = engine::Color::Hex(0x97A5D1);
  static constexpr engine::Color kGold = engine::Color::Hex(0xF5A623);
  static constexpr engine::Color kGem = engine::Color::Hex(0xE24BC9);
  static constexpr engine::Color kCrystal = engine::Color::Hex(0x5CC8FF);
  static constexpr engine::Color kGreen = engine::Color::Hex(0x4CC95E);
  static constexpr engine::Color kBlue = engine::Color::Hex(0x3C8DF0);
  static constexpr engine::Color kOrange = engine::Color::Hex(0xF5922A);
  static constexpr engine::Color kGrey = engine::Color::Hex(0x8A93AD);

  static constexpr int kTitleSize = 52;
  static constexpr int kHeadingSize = 40;
  static constexpr int kBodySize = 30;
  static constexpr int kSmallSize = 28;  // the smallest text a player has to read
  static constexpr float kButtonHeight = 112;
  // The tab screens' shared layout (px, y down): the band under the home currency bar, then the
  // title row.
  static constexpr float kTabBandHeight = 104;
  static constexpr float kTabTitleY = 110, kTabTitleHeight = 62;
  static constexpr float kRadius = 24;
  static constexpr float kChipHeight = 64;

  enum class ButtonStyle { Green, Blue, Orange, Grey };
  enum class Currency { Coin, Gold, Gem, Crystal };

  struct KitButton {
    engine::GameObject* object = nullptr;
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;  // null when built without one
    engine::Text* label = nullptr;  // null when built without one
    Quorvik::ClickButtonEffectMenu* effect = nullptr;
  };

  struct CurrencyChip {
    engine::GameObject* object = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* amount = nullptr;
  };

  // Placement. Every builder creates the object with a centred 100 x 100 rect; place it after.
  // Fixed: the anchor point (0..1 of the parent), the pivot's offset from it and the size.
  static engine::RectTransform* Fixed(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 position,
                                      engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
  // Stretched over the parent with insets.
  static engine::RectTransform* Stretch(engine::GameObject* object, float left = 0, float top = 0, float right = 0,
                                        float bottom = 0);
  // The screens' own layout: the top-left corner at (x, y) px of the parent (y down), w x h px.
  static engine::RectTransform* At(engine::GameObject* object, float x, float y, float w, float h);
  // Anchored in fractions of the parent (min and max corners), so it scales with it.
  static engine::RectTransform* Frac(engine::GameObject* object, engine::Vector2 min, engine::Vector2 max);

  // An empty interface object (a holder for other elements).
  static engine::GameObject* Node(engine::GameObject* parent, const std::string& name);
  // A template's root interface object, inactive, so spawning places it before its enable hooks run.
  static engine::GameObject* TemplateRoot(engine::Scene& scene, const std::string& name);
  // A canvas group that shows its subtree and takes its taps, or hides and locks it.
  static engine::CanvasGroup* Group(engine::GameObject* object, bool visible);
  // A card: a lighter edge placed at (x, y, w, h) around a panel; returns the panel for the content.
  static engine::GameObject* Card(engine::GameObject* parent, const std::string& name, float x, float y, float w,
                                  float h);
  // A flat rounded panel.
  static engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Color color,
                              float cornerRadius = kRadius);
  // The "!" badge that marks something to take: a round gem-coloured mark with a dark rim, drawn
  // for a size x size box; inactive and never taking taps. The caller places it and switches it on.
  static engine::GameObject* Badge(engine::GameObject* parent, const std::string& name, float size);
  // A sprite when the resource exists, else a flat panel in fallback (rounded by cornerRadius).
  static engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                engine::Color fallback, float cornerRadius = kRadius);
  // A label; it never takes taps. Best fit shrinks long translations down to 70% of size.
  static engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                             engine::Color color = kText, bool bold = false);
  // A label showing the localised text of key, read again after a language change.
  static engine::Text* Localized(engine::GameObject* parent, const std::string& name, const std::string& key, int size,
                                 engine::Color color, bool bold = true);
  // Draws an outline around the text's glyphs (labels over busy pictures); returns the text.
  static engine::Text* Outlined(engine::Text* text, float outline = 3);
  // An icon: the sprite drawn as it is, or, when it is missing, a disc in fallback with symbol on it.
  static engine::Image* Icon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                             engine::Color fallback, const std::string& symbol);
  // A padlock (the lock sprite, or one drawn from rounded shapes).
  static engine::GameObject* Lock(engine::GameObject* parent, const std::string& name, engine::Color color = kTextDim);
  // A button with an optional icon (left of the label, or alone and centred) and label. It shrinks
  // while pressed; the whole rect stays tappable.
  static KitButton Button(engine::GameObject* parent, const std::string& name, ButtonStyle style,
                          const std::string& label, const std::string& iconSprite = "",
                          const std::string& iconSymbol = "", int labelSize = kHeadingSize);
  // A kit button whose label shows the localised text of key.
  static KitButton LocalizedButton(engine::GameObject* parent, const std::string& name, ButtonStyle style,
                                   const std::string& key, const std::string& iconSprite = "",
                                   const std::string& iconSymbol = "", int labelSize = kHeadingSize);
  // A round button holding one icon, in the style's colour (flat: button sprites are made wide).
  static KitButton RoundButton(engine::GameObject* parent, const std::string& name, ButtonStyle style,
                               const std::string& iconSprite, const std::string& iconSymbol);
  // A horizontal bar; the slider's value moves the fill.
  static engine::Slider* ProgressBar(engine::GameObject* parent, const std::string& name, engine::Color fill,
                                     const std::string& fillSprite = "");
  // An amount label shrinks as far as it takes to stay inside its box: a big balance must never
  // run out of its chip or its button.
  static engine::Text* FitAmount(engine::Text* text);
  static constexpr int kAmountMinSize = 8;
  // An amount with the currency's icon on a dark pill, kChipHeight tall (place it at that height).
  static CurrencyChip Chip(engine::GameObject* parent, const std::string& name, Currency currency);

  static engine::Color ButtonColor(ButtonStyle style);
  static engine::Color CurrencyColor(Currency currency);
  static std::string CurrencyIcon(Currency currency);
  static std::string CurrencySymbol(Currency currency);
  // Whether the sprite resource exists (as .svg or .png).
  static bool HasSprite(const std::string& sprite);
  // Replaces every "{0}" of pattern with value (the localised texts' placeholder).
  static std::string Format(const std::string& pattern, const std::string& value);
  // The localised text of key with count shown in it; a count of one reads key + "_ONE" where the
  // table has it ("Defeat 1 boss", not "Defeat 1 bosses").
  static std::string CountText(const std::string& key, int count, const std::string& shownCount);
};
