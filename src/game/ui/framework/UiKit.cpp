/*
 * Builds styled interface objects from a few primitives: Node makes a child with a rect, Panel
 * adds an image to it and Label a text. The larger builders combine these and place the parts by
 * insets or anchors. Where artwork is optional, HasSprite decides between the sprite and a flat
 * drawing. Parts of one object are created back to front, because later siblings draw on top. The
 * class keeps no state of its own, and most builders leave placing the returned object to the
 * caller.
 */
#include "game/ui/framework/UiKit.h"

#include <algorithm>
#include <cmath>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/framework/LocalizedLabel.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {
// Flat buttons stand on a darker lip, so they read as pressable without a sprite.
constexpr float kLip = 8;

// Scales the colour channels only; alpha is kept, so the shade is as opaque as its source.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
}  // namespace

// Reuses a rect the object already has, so it can place what another builder made as well as a
// bare object.
RectTransform* UiKit::Fixed(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  RectTransform* rt = RectTransform::Of(object);
  if (!rt) rt = object->AddComponent<RectTransform>();
  rt->pivot = pivot;
  rt->SetFixed(anchor, position, size);
  return rt;
}

RectTransform* UiKit::Stretch(GameObject* object, float left, float top, float right, float bottom) {
  RectTransform* rt = RectTransform::Of(object);
  if (!rt) rt = object->AddComponent<RectTransform>();
  rt->SetStretch(left, top, right, bottom);
  return rt;
}

// Anchor and pivot are both the top-left corner, so the position needs no correction; a centred
// pivot would shift the object left and up by half its size.
RectTransform* UiKit::At(GameObject* object, float x, float y, float w, float h) {
  return Fixed(object, {0, 0}, {x, y}, {w, h}, {0, 0});
}

RectTransform* UiKit::Frac(GameObject* object, Vector2 min, Vector2 max) {
  RectTransform* rt = Stretch(object);
  rt->anchorMin = min;
  rt->anchorMax = max;
  return rt;
}

GameObject* UiKit::Node(GameObject* parent, const std::string& name) {
  GameObject* o = parent->CreateChild(name);
  o->AddComponent<RectTransform>();
  return o;
}

GameObject* UiKit::TemplateRoot(engine::Scene& scene, const std::string& name) {
  GameObject* o = scene.CreateObject(name);
  o->AddComponent<RectTransform>();
  o->SetActive(false);
  return o;
}

// Adds a new group on each call, so use it once per object. The three settings change together: a
// group that was only transparent could still catch taps meant for what lies behind it.
engine::CanvasGroup* UiKit::Group(GameObject* object, bool visible) {
  auto* group = object->AddComponent<engine::CanvasGroup>();
  group->alpha = visible ? 1.0f : 0.0f;
  group->interactable = visible;
  group->blocksRaycasts = visible;
  return group;
}

// The edge is a full-size panel behind the card, showing as a 3 px border: a 300 x 200 card has a
// 294 x 194 content panel. The result is that inner panel, so content is placed relative to it,
// and moving or hiding the whole card must go through its parent.
GameObject* UiKit::Card(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
  Image* edge = Panel(parent, name, kPanelEdge, 38);
  At(edge->gameObject(), x, y, w, h);
  Image* card = Panel(edge->gameObject(), "card", kPanel, 36);
  Stretch(card->gameObject(), 3, 3, 3, 3);
  return card->gameObject();
}

Image* UiKit::Panel(GameObject* parent, const std::string& name, Color color, float cornerRadius) {
  Image* image = Node(parent, name)->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

Image* UiKit::Picture(GameObject* parent, const std::string& name, const std::string& sprite, Color fallback,
                      float cornerRadius) {
  Image* image = Panel(parent, name, fallback, cornerRadius);
  // White leaves the sprite's own colours untinted. When the sprite is missing, the panel simply
  // keeps the fallback colour.
  if (HasSprite(sprite)) {
    image->sprite = sprite;
    image->color = Color::White();
  }
  return image;
}

GameObject* UiKit::Badge(GameObject* parent, const std::string& name, float size) {
  Image* ring = Panel(parent, name, kInk, 1000);
  ring->raycastTarget = false;
  // The rim and the mark are worked out from size, not from the rect: 48 gives a 4 px rim, a 40 px
  // dot and a 35 px mark. Placed at another size, the badge loses these proportions.
  const float rim = std::round(size / 12);
  Image* dot = Panel(ring->gameObject(), "dot", kGem, 1000);
  dot->raycastTarget = false;
  Stretch(dot->gameObject(), rim, rim, rim, rim);
  Text* mark = Label(ring->gameObject(), "mark", "!", static_cast<int>(std::lround(size * 0.72f)), kText, true);
  Stretch(mark->gameObject(), 0, 0, 0, 2);
  ring->gameObject()->SetActive(false);
  return ring->gameObject();
}

Text* UiKit::Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
                   bool bold) {
  Text* label = Node(parent, name)->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->raycastTarget = false;
  label->options.align = engine::TextAlign::Center;
  label->options.valign = engine::TextVAlign::Middle;
  label->options.bold = bold;
  label->options.bestFit = true;
  // Integer arithmetic: a 30 px label may shrink to 21. From size 14 down, the floor of 10 takes
  // over.
  label->options.minSize = std::max(10, size * 7 / 10);
  return label;
}

Text* UiKit::Localized(GameObject* parent, const std::string& name, const std::string& key, int size, Color color,
                       bool bold) {
  // Starts empty because the attached LocalizedLabel supplies the text for key.
  Text* text = Label(parent, name, "", size, color, bold);
  LocalizedLabel::Attach(text, key);
  return text;
}

Text* UiKit::Outlined(Text* text, float outline) {
  text->options.outline = outline;
  return text;
}

Image* UiKit::Icon(GameObject* parent, const std::string& name, const std::string& sprite, Color fallback,
                   const std::string& symbol) {
  // The large radius turns the panel into a disc, which stays visible only when there is no
  // sprite.
  Image* icon = Panel(parent, name, fallback, 1000);
  icon->raycastTarget = false;
  if (HasSprite(sprite)) {
    icon->sprite = sprite;
    icon->color = Color::White();
    icon->preserveAspect = true;
    return icon;
  }
  // Reached only without a sprite; an empty symbol as well leaves a plain disc.
  if (!symbol.empty()) {
    // Best fit from a large size: the symbol fills the middle of the disc whatever its size.
    Text* glyph = Label(icon->gameObject(), "symbol", symbol, 200, kBackground, true);
    // Label has just set the minimum to 140, 70% of 200. A 52 px icon leaves the glyph a box of
    // about 31 px, so the minimum has to come down for it to fit.
    glyph->options.minSize = 8;
    RectTransform* rt = Stretch(glyph->gameObject());
    rt->anchorMin = {0.2f, 0.2f};
    rt->anchorMax = {0.8f, 0.8f};
  }
  return icon;
}

GameObject* UiKit::Lock(GameObject* parent, const std::string& name, Color color) {
  const std::string sprite = "Sprites/UI/Icon_Lock";
  // With the sprite present, color has no effect, since Icon draws sprites in white.
  if (HasSprite(sprite)) return Icon(parent, name, sprite, color, "")->gameObject();
  // A padlock from three bars and a body, placed in fractions of the holder so it scales.
  GameObject* lock = Node(parent, name);
  // A new panel starts as a 100 x 100 rect. Its size must be zeroed after the anchors are set, or
  // the part would be 100 px larger than its fraction box in both directions.
  auto part = [&](const char* partName, Vector2 min, Vector2 max, float radius) {
    Image* p = Panel(lock, partName, color, radius);
    p->raycastTarget = false;
    RectTransform* rt = RectTransform::Of(p->gameObject());
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
  };
  // The side bars run down to 0.5 while the body starts at 0.42; the overlap keeps a gap from
  // opening between them at any scale.
  part("shackleLeft", {0.24f, 0.08f}, {0.36f, 0.5f}, 4);
  part("shackleRight", {0.64f, 0.08f}, {0.76f, 0.5f}, 4);
  part("shackleTop", {0.24f, 0.04f}, {0.76f, 0.16f}, 6);
  part("body", {0.12f, 0.42f}, {0.88f, 0.96f}, 10);
  // Created after the body so that it draws over it.
  Image* hole = Panel(lock, "keyhole", Darker(color, 0.45f), 100);
  hole->raycastTarget = false;
  RectTransform* rt = RectTransform::Of(hole->gameObject());
  rt->anchorMin = {0.44f, 0.58f};
  rt->anchorMax = {0.56f, 0.78f};
  rt->sizeDelta = {0, 0};
  return lock;
}

// The icon and label arguments choose the layout: both, icon alone or label alone. The pointer to
// a part that was not asked for stays null, so callers must check it.
UiKit::KitButton UiKit::Button(GameObject* parent, const std::string& name, ButtonStyle style, const std::string& label,
                               const std::string& iconSprite, const std::string& iconSymbol, int labelSize) {
  KitButton kit;
  kit.object = Node(parent, name);
  Color face = ButtonColor(style);
  std::string sprite = "Sprites/UI/Button_";
  sprite += style == ButtonStyle::Green ? "Green" : style == ButtonStyle::Blue ? "Blue" : style == ButtonStyle::Orange ? "Orange" : "Grey";
  bool drawn = HasSprite(sprite);

  // The object's own image is the lip (the whole rect takes taps); the face sits on it.
  Image* lip = kit.object->AddComponent<Image>();
  // With a drawn face the lip turns transparent but stays, because it is the button's tap area.
  lip->color = drawn ? Color::Clear() : Darker(face, 0.62f);
  lip->cornerRadius = kRadius;
  kit.button = kit.object->AddComponent<engine::Button>();
  kit.effect = kit.object->AddComponent<Quorvik::ClickButtonEffectMenu>();

  kit.background = Picture(kit.object, "face", sprite, face, kRadius);
  kit.background->raycastTarget = false;
  // The flat face stops 8 px above the bottom to let the lip show, so a 112 px button has a 104 px
  // face. A drawn face covers the whole rect.
  Stretch(kit.background->gameObject(), 0, 0, 0, drawn ? 0 : kLip);

  // A symbol alone is enough to get an icon; the sprite name may be empty.
  bool hasIcon = !iconSprite.empty() || !iconSymbol.empty();
  if (hasIcon) {
    kit.icon = Icon(kit.object, "icon", iconSprite, kText, iconSymbol);
    RectTransform* rt = RectTransform::Of(kit.icon->gameObject());
    if (label.empty()) {
      // Alone, the icon fills the middle of the face.
      rt->anchorMin = {0.18f, 0.14f};
      rt->anchorMax = {0.82f, 0.76f};
      rt->sizeDelta = {0, 0};
      rt->anchoredPosition = {0, 0};
    } else {
      // Raised by half the lip to centre on the face rather than on the rect: in a 112 px button
      // the centre is at 52, the middle of the 104 px face.
      Fixed(kit.icon->gameObject(), {0, 0.5f}, {24, -kLip / 2}, {64, 64}, {0, 0.5f});
    }
  }
  if (!label.empty()) {
    kit.label = Label(kit.object, "label", label, labelSize, kText, true);
    // The icon ends at 24 + 64 = 88 px, so text starting at 96 clears it by 8. The bottom inset
    // includes the lip, which centres the label on the face too.
    Stretch(kit.label->gameObject(), hasIcon ? 96 : 20, 6, 20, kLip + 6);
  }
  return kit;
}

UiKit::KitButton UiKit::LocalizedButton(GameObject* parent, const std::string& name, ButtonStyle style,
                                        const std::string& key, const std::string& iconSprite,
                                        const std::string& iconSymbol, int labelSize) {
  // A placeholder label makes Button build and place the label; the key's text replaces it at once.
  KitButton kit = Button(parent, name, style, " ", iconSprite, iconSymbol, labelSize);
  if (kit.label) LocalizedLabel::Attach(kit.label, key);
  return kit;
}

// Stacks an ink disc, a darker rim, the face, a gloss and the icon. Only the ink disc takes taps,
// and label stays null.
UiKit::KitButton UiKit::RoundButton(GameObject* parent, const std::string& name, ButtonStyle style,
                                    const std::string& iconSprite, const std::string& iconSymbol) {
  KitButton kit;
  kit.object = Node(parent, name);
  Color face = ButtonColor(style);
  Image* lip = kit.object->AddComponent<Image>();
  lip->color = kInk;
  lip->cornerRadius = 1000;
  kit.button = kit.object->AddComponent<engine::Button>();
  kit.effect = kit.object->AddComponent<Quorvik::ClickButtonEffectMenu>();
  Image* rim = Panel(kit.object, "rim", Darker(face, 0.62f), 1000);
  rim->raycastTarget = false;
  Stretch(rim->gameObject(), 4, 4, 4, 4);
  kit.background = Panel(kit.object, "face", face, 1000);
  kit.background->raycastTarget = false;
  // The rim ends 4 px from the bottom and the face 10 px, so 6 px of rim show below the face as
  // its lip.
  Stretch(kit.background->gameObject(), 4, 4, 4, kLip + 2);
  // The lighter top half of the face, as on the drawn buttons.
  Image* gloss = Panel(kit.object, "gloss", Color{1, 1, 1, 0.18f}, 1000);
  gloss->raycastTarget = false;
  RectTransform* glossRect = Stretch(gloss->gameObject());
  glossRect->anchorMin = {0.2f, 0.1f};
  glossRect->anchorMax = {0.8f, 0.28f};
  kit.icon = Icon(kit.object, "icon", iconSprite, kText, iconSymbol);
  // Anchored slightly high to follow the raised face: at 100 px the face spans 4 to 90, with its
  // middle at 47, and the icon spans 16 to 76, with its middle at 46.
  RectTransform* rt = Stretch(kit.icon->gameObject());
  rt->anchorMin = {0.2f, 0.16f};
  rt->anchorMax = {0.8f, 0.76f};
  return kit;
}

engine::Slider* UiKit::ProgressBar(GameObject* parent, const std::string& name, Color fill, const std::string& fillSprite) {
  Image* back = Picture(parent, name, "Sprites/UI/BarBack", kShade, 100);
  auto* slider = back->gameObject()->AddComponent<engine::Slider>();
  Image* bar = Picture(back->gameObject(), "fill", fillSprite, fill, 100);
  bar->raycastTarget = false;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // The 4 px inset leaves the back visible as a frame around the fill.
  Stretch(bar->gameObject(), 4, 4, 4, 4);
  slider->fillImage = bar;
  slider->SetValue(0);
  // The drawn fill is zeroed along with the slider's value, so the bar starts empty without
  // relying on SetValue to update it.
  bar->fillAmount = 0;
  return slider;
}

// Accepts null and returns it. Call it after Label, whose minimum it overrides: a 32 px amount
// would otherwise stop shrinking at 22. Wrapping is off so that a number stays on one line.
Text* UiKit::FitAmount(Text* text) {
  if (!text) return text;
  text->options.bestFit = true;
  text->options.wrap = false;
  text->options.minSize = kAmountMinSize;
  return text;
}

UiKit::CurrencyChip UiKit::Chip(GameObject* parent, const std::string& name, Currency currency) {
  CurrencyChip chip;
  Image* pill = Panel(parent, name, kShade, 100);
  chip.object = pill->gameObject();
  chip.icon = Icon(chip.object, "icon", CurrencyIcon(currency), CurrencyColor(currency), CurrencySymbol(currency));
  // The icon is 64 - 12 = 52 px with a 6 px margin, so it ends at 58, and the amount starts at 68.
  // These sums assume the chip is placed kChipHeight tall.
  Fixed(chip.icon->gameObject(), {0, 0.5f}, {6, 0}, {kChipHeight - 12, kChipHeight - 12}, {0, 0.5f});
  chip.amount = Label(chip.object, "amount", "0", 32, kText, true);
  chip.amount->options.align = engine::TextAlign::Left;
  FitAmount(chip.amount);
  Stretch(chip.amount->gameObject(), kChipHeight + 4, 4, 18, 4);
  return chip;
}

// There is no default case, so a compiler can warn when a new style lacks a colour; the final
// return covers values outside the enum.
Color UiKit::ButtonColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Green: return kGreen;
    case ButtonStyle::Blue: return kBlue;
    case ButtonStyle::Orange: return kOrange;
    case ButtonStyle::Grey: return kGrey;
  }
  return kGrey;
}

// Coin and Gold share a colour, so only their icon or symbol tells them apart.
Color UiKit::CurrencyColor(Currency currency) {
  switch (currency) {
    case Currency::Coin: return kGold;
    case Currency::Gold: return kGold;
    case Currency::Gem: return kGem;
    case Currency::Crystal: return kCrystal;
  }
  return kGold;
}

// The empty result for an unknown value counts as a missing sprite in HasSprite, so Icon falls
// back to its disc.
std::string UiKit::CurrencyIcon(Currency currency) {
  switch (currency) {
    case Currency::Coin: return "Sprites/UI/Icon_Coin";
    case Currency::Gold: return "Sprites/UI/Icon_Gold";
    case Currency::Gem: return "Sprites/UI/Icon_Gem";
    case Currency::Crystal: return "Sprites/UI/Icon_Crystal";
  }
  return {};
}

// Seen only when the currency's sprite is missing, as the glyph on the disc.
std::string UiKit::CurrencySymbol(Currency currency) {
  switch (currency) {
    case Currency::Coin: return "¢";
    case Currency::Gold: return "G";
    case Currency::Gem: return "♦";
    case Currency::Crystal: return "◆";
  }
  return {};
}

// An empty name means no sprite and is answered without asking the resources.
bool UiKit::HasSprite(const std::string& sprite) {
  return !sprite.empty() && engine::Resources::Exists(sprite, {".svg", ".png"});
}

// The number count picks the wording while shownCount is what appears, so a caller can pass 1500
// with "1.5K". If the table lacks the singular entry, a count of one uses the plain key.
std::string UiKit::CountText(const std::string& key, int count, const std::string& shownCount) {
  const std::string singular = key + "_ONE";
  const bool one = count == 1 && engine::Localization::Has(singular);
  return Format(engine::Localization::Get(one ? singular : key), shownCount);
}

// The search resumes behind the inserted value, so a value that itself contains "{0}" cannot cause
// an endless loop. With "12", "{0}/{0}" becomes "12/{0}", the search goes on from index 2, and the
// result is "12/12". A pattern without the placeholder comes back unchanged.
std::string UiKit::Format(const std::string& pattern, const std::string& value) {
  std::string out = pattern;
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
    out.replace(at, 3, value);
  return out;
}
