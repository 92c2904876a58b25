#include "game/scene/BattleScreenScene.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/RemoveObject.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/ui/BoostButton.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/ClickButtonEffectMenu.h"
#include "game/ui/CoinFXTarget.h"
#include "game/ui/EnemyInfoPopUpController.h"
#include "game/ui/FloatingText.h"
#include "game/ui/FlyCoin.h"
#include "game/ui/GameView.h"
#include "game/ui/GetCoinVfx.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/TWUpView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/battle/BannerAnimation.h"
#include "game/ui/battle/LocalizedLabel.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

// The battle screen's layout, in px of the 720 x 1280 screen (y down). The battlefield shows
// through everywhere above the board.
constexpr float kMargin = 12;
constexpr float kChipY = 12, kChipH = 64, kChipW = 168, kChipGap = 8;
constexpr float kRowY = 86, kRowH = 84;
constexpr float kSideY = 182;
constexpr float kBannerY = 424;
constexpr float kShieldY = 650, kShieldH = 34;
constexpr float kHpY = 692, kHpH = 46;
constexpr float kBoardY = 748, kBoardH = 532;
constexpr float kStatsH = 56;
constexpr float kPagesY = 70, kPagesH = 344;
constexpr float kTabsY = 420, kTabsH = 112;
constexpr float kRowW = 696, kUpgradeRowH = 104, kUpgradeRowGap = 8;
constexpr int kFlyCoins = 8;

// The home screen's currency bar: the same places as the home screen's own.
constexpr float kHomeChipY = 24, kHomeChipW = 212;
constexpr float kHomeChipX[] = {24, 254, 484};

RectTransform* At(GameObject* o, float x, float y, float w, float h) { return UiKit::Fixed(o, {0, 0}, {x, y}, {w, h}, {0, 0}); }

RectTransform* Frac(GameObject* o, Vector2 min, Vector2 max) {
  RectTransform* rt = UiKit::Stretch(o);
  rt->anchorMin = min;
  rt->anchorMax = max;
  return rt;
}

GameObject* NewInactive(engine::Scene& scene, const std::string& name) {
  GameObject* o = scene.CreateObject(name);
  o->AddComponent<RectTransform>();
  o->SetActive(false);
  return o;
}

engine::CanvasGroup* Group(GameObject* o, bool visible) {
  auto* group = o->AddComponent<engine::CanvasGroup>();
  group->alpha = visible ? 1.0f : 0.0f;
  group->interactable = visible;
  group->blocksRaycasts = visible;
  return group;
}

Text* Outlined(Text* text, float outline = 3) {
  text->options.outline = outline;
  return text;
}

Text* Localized(GameObject* parent, const std::string& name, const std::string& key, int size, Color color,
                bool bold = true) {
  Text* text = UiKit::Label(parent, name, "", size, color, bold);
  LocalizedLabel::Attach(text, key);
  return text;
}

// Keeps what another part connected first, then runs the battle screen's work.
template <typename... Args>
void Chain(std::function<void(Args...)>& hook, std::type_identity_t<std::function<void(Args...)>> mine) {
  std::function<void(Args...)> before = hook;
  hook = [before, mine](Args... args) {
    if (before) before(args...);
    mine(args...);
  };
}

void SetActive(GameObject* o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

// Gently bobs a decoration forever (real time).
void Bob(engine::Scene& scene, GameObject* o, float px, float seconds) {
  RectTransform* rt = RectTransform::Of(o);
  if (!rt) return;
  const float rest = rt->anchoredPosition.y;
  scene.tweens()
      .FromTo(rest, rest - px, seconds, [rt](float y) { rt->anchoredPosition.y = y; })
      ->SetEase(engine::Ease::InOutQuad)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      ->SetUpdate(true)
      ->SetTarget(o);
}

// --- Templates ------------------------------------------------------------------------------

GameObject* BuildFloatingText(engine::Scene& scene, const std::string& name, int size) {
  GameObject* o = NewInactive(scene, name);
  UiKit::Fixed(o, {0, 0}, {0, 0}, {300, 60});
  Text* text = o->AddComponent<Text>();
  text->fontSize = size;
  text->raycastTarget = false;
  text->options.align = engine::TextAlign::Center;
  text->options.valign = engine::TextVAlign::Middle;
  text->options.bold = true;
  text->options.outline = 3;
  auto* floating = o->AddComponent<FloatingText>();
  floating->contentText = text;
  // Gold, coin, critical, damage, instant kill, crystal.
  floating->colorArr = {Color::Hex(0xFFB31A), Color::Hex(0xFFE066), Color::Hex(0xFF5A4E),
                        Color::Hex(0xF2F6FF), Color::Hex(0xC77DFF), UiKit::kCrystal};
  return o;
}

void AddRowButtonBindings(UpgradeItem* item, engine::Button* button) {
  button->AddListener([item] { item->ProcessUpgradeItem(); });
  button->AddPressListener([item] { item->HoldUpgradeItemButton(); });
  button->AddReleaseListener([item] { item->ReleaseUpgradeItemButton(); });
}

GameObject* BuildTurretUpgradeFx(engine::Scene& scene) {
  GameObject* fx = scene.CreateObject("UpgradeTurretFx");
  fx->SetActive(false);
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  particles->startColor = UiKit::kCyan;
  particles->endColor = {UiKit::kCyan.r, UiKit::kCyan.g, UiKit::kCyan.b, 0};
  particles->startSize = 0.16f;
  particles->endSize = 0.04f;
  particles->burstCount = 16;
  particles->lifetime = 0.45f;
  particles->speedMin = 1.5f;
  particles->speedMax = 3;
  particles->duration = 0.05f;
  particles->playOnEnable = true;
  particles->sortingOrder = 300;
  fx->AddComponent<RemoveObject>()->removeAfter = 0.6f;
  return fx;
}

// --- Battle screen parts --------------------------------------------------------------------

UiKit::CurrencyChip BattleChip(GameObject* parent, const std::string& name, const std::string& textName,
                               UiKit::Currency currency, int slot) {
  UiKit::CurrencyChip chip = UiKit::Chip(parent, name, currency);
  At(chip.object, kMargin + static_cast<float>(slot) * (kChipW + kChipGap), kChipY, kChipW, kChipH);
  // A smaller coin leaves the amount room for six figures.
  UiKit::Fixed(chip.icon->gameObject(), {0, 0.5f}, {6, 0}, {kChipH - 14, kChipH - 14}, {0, 0.5f});
  UiKit::Stretch(chip.amount->gameObject(), kChipH - 4, 4, 14, 4);
  chip.amount->fontSize = 30;
  chip.amount->options.minSize = 18;
  chip.amount->gameObject()->name = textName;
  return chip;
}

void BuildTopBar(GameObject* root, GameView* view) {
  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.78f;
  At(band->gameObject(), 0, 0, 720, kSideY - 8);
  Image* edge = UiKit::Panel(root, "topBandEdge", UiKit::kPanelEdge, 0);
  edge->raycastTarget = false;
  At(edge->gameObject(), 0, kSideY - 10, 720, 2);

  view->foodTxt = BattleChip(root, "foodChip", "foodTxt", UiKit::Currency::Coin, 0).amount;
  view->goldTxt = BattleChip(root, "goldChip", "goldTxt", UiKit::Currency::Gold, 1).amount;
  view->gemTxt = BattleChip(root, "gemChip", "gemTxt", UiKit::Currency::Gem, 2).amount;
  view->crystalTxt = BattleChip(root, "crystalChip", "crystalTxt", UiKit::Currency::Crystal, 3).amount;

  UiKit::KitButton setting =
      UiKit::Button(root, "settingBtn", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Settings", "⚙");
  At(setting.object, kMargin, kRowY, kRowH, kRowH);
  setting.button->AddListener([view] { view->ShowSetting(); });
  view->settingBtn = setting.object;

  // The wave: its number and how much of it is done.
  Image* wave = UiKit::Panel(root, "wavePanel", UiKit::kShade, 22);
  At(wave->gameObject(), kMargin * 2 + kRowH, kRowY, 720 - 4 * kMargin - kRowH - 172, kRowH);
  view->waveTxt = Outlined(UiKit::Label(wave->gameObject(), "waveTxt", "", 34, UiKit::kText, true), 2);
  view->waveTxt->options.align = engine::TextAlign::Right;
  Frac(view->waveTxt->gameObject(), {0, 0.04f}, {0.5f, 0.64f});
  view->waveValueTxt = Outlined(UiKit::Label(wave->gameObject(), "waveValueTxt", "1", 34, UiKit::kCyan, true), 2);
  view->waveValueTxt->options.align = engine::TextAlign::Left;
  Frac(view->waveValueTxt->gameObject(), {0.5f, 0.04f}, {1, 0.64f})->anchoredPosition = {6, 0};
  view->waveProgress = UiKit::ProgressBar(wave->gameObject(), "waveProgress", UiKit::kTeal, "Sprites/UI/BarFill_Green");
  At(view->waveProgress->gameObject(), 22, 56, 720 - 4 * kMargin - kRowH - 172 - 44, 16);

  // The battle speed: a caption over the value.
  UiKit::KitButton speed = UiKit::Button(root, "gameSpeedBtn", UiKit::ButtonStyle::Orange, "");
  At(speed.object, 720 - kMargin - 172, kRowY, 172, kRowH);
  speed.button->AddListener([view] { view->ChangeGameSpeed(); });
  view->gameSpeedBtn = speed.object;
  view->gameSpeedText = UiKit::Label(speed.object, "gameSpeedText", "", 22, UiKit::kText, true);
  At(view->gameSpeedText->gameObject(), 8, 6, 156, 26);
  Image* icon = UiKit::Icon(speed.object, "speedIcon", "Sprites/UI/Icon_Speed", UiKit::kText, "»");
  At(icon->gameObject(), 22, 34, 36, 36);
  view->gameSpeedValueText = Outlined(UiKit::Label(speed.object, "gameSpeedValueText", "X1", 36, UiKit::kText, true), 2);
  At(view->gameSpeedValueText->gameObject(), 62, 30, 96, 42);
}

void BuildSideControls(engine::Scene& scene, GameObject* root, GameView* view) {
  // Revives left, and the countdown to the next one under it.
  Image* revives = UiKit::Panel(root, "revivePanel", UiKit::kShade, 28);
  At(revives->gameObject(), kMargin, kSideY, 258, 56);
  Image* heart = UiKit::Icon(revives->gameObject(), "reviveIcon", "Sprites/UI/Icon_Revive", UiKit::kGem, "♥");
  At(heart->gameObject(), 8, 8, 40, 40);
  view->remainRetriveTxt = UiKit::Label(revives->gameObject(), "remainRetriveTxt", "", 28, UiKit::kText, true);
  view->remainRetriveTxt->options.align = engine::TextAlign::Left;
  At(view->remainRetriveTxt->gameObject(), 56, 6, 194, 44);
  Image* timerPill = UiKit::Panel(root, "retriveTimer", UiKit::kShade, 20);
  At(timerPill->gameObject(), kMargin + 20, kSideY + 60, 160, 40);
  view->retriveTimerTxt = UiKit::Label(timerPill->gameObject(), "retriveTimerTxt", "", 26, UiKit::kCyan, true);
  UiKit::Stretch(view->retriveTimerTxt->gameObject(), 8, 2, 8, 2);
  timerPill->gameObject()->SetActive(false);

  // Research and cards during a battle, once the player has them, and the extra-gold offer.
  UiKit::KitButton cards = UiKit::Button(root, "cardsButtonIngame", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Cards", "♠");
  At(cards.object, 720 - kMargin - 80, kSideY, 80, 80);
  cards.button->AddListener([view] { view->ShowCards(); });
  view->cardsButtonIngame = cards.object;
  cards.object->SetActive(false);
  UiKit::KitButton research =
      UiKit::Button(root, "researchButtonIngame", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Research", "⚗");
  At(research.object, 720 - kMargin - 168, kSideY, 80, 80);
  research.button->AddListener([view] { view->ShowResearch(); });
  view->researchButtonIngame = research.object;
  research.object->SetActive(false);
  UiKit::KitButton extra =
      UiKit::Button(root, "extraGoldBtn", UiKit::ButtonStyle::Orange, "", UiKit::CurrencyIcon(UiKit::Currency::Gold), "+");
  At(extra.object, 720 - kMargin - 256, kSideY, 80, 80);
  extra.button->AddListener([view] { view->ShowExtraGold(); });
  view->extraGoldBtn = extra.object;
  auto* boost = extra.object->AddComponent<BoostButton>();
  boost->text = Outlined(UiKit::Label(extra.object, "boostTimerTxt", "", 24, UiKit::kGold, true), 2);
  UiKit::Fixed(boost->text->gameObject(), {0.5f, 1}, {0, 18}, {130, 30});

  // The enemy this wave brings for the first time: tap for what it is.
  GameObject* enemy = UiKit::Node(root, "enemyInfoButtonObj");
  At(enemy, kMargin, kSideY + 112, 116, 116);
  Image* catcher = enemy->AddComponent<Image>();
  catcher->color = Color::Clear();
  auto* enemyButton = enemy->AddComponent<engine::Button>();
  enemyButton->AddListener([view] { view->ShowNewEnemyInfoPopUp(); });
  enemy->AddComponent<Quorvik::ClickButtonEffectMenu>();
  GameObject* pulse = UiKit::Node(enemy, "pulse");
  UiKit::Stretch(pulse);
  Image* ring = UiKit::Panel(pulse, "ring", UiKit::kOrange, 1000);
  ring->raycastTarget = false;
  UiKit::Stretch(ring->gameObject(), 4, 4, 4, 4);
  Image* disc = UiKit::Panel(pulse, "disc", UiKit::kPanel, 1000);
  disc->raycastTarget = false;
  UiKit::Stretch(disc->gameObject(), 10, 10, 10, 10);
  view->enemyInfoButtonImage = UiKit::Panel(pulse, "enemyInfoButtonImage", Color::White(), 0);
  view->enemyInfoButtonImage->raycastTarget = false;
  view->enemyInfoButtonImage->preserveAspect = true;
  UiKit::Stretch(view->enemyInfoButtonImage->gameObject(), 20, 20, 20, 20);
  Image* badge = UiKit::Panel(pulse, "newBadge", UiKit::kGem, 14);
  badge->raycastTarget = false;
  UiKit::Fixed(badge->gameObject(), {0.5f, 1}, {0, -6}, {84, 30});
  Localized(badge->gameObject(), "newTxt", "NEW_ENEMY_BADGE", 22, UiKit::kText);
  UiKit::Stretch(badge->gameObject()->Find("newTxt"), 2, 0, 2, 0);
  scene.tweens()
      .FromTo(1, 1.08f, 0.6f, [pulse](float s) { pulse->transform()->localScale = {s, s, 1}; })
      ->SetEase(engine::Ease::InOutQuad)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      ->SetUpdate(true)
      ->SetTarget(pulse);
  view->enemyInfoButtonObj = enemy;
  enemy->SetActive(false);

  // The advertisement coin: pays gems for an advertisement, gone after ten seconds.
  GameObject* coin = UiKit::Node(root, "coinX4Random");
  At(coin, 720 - kMargin - 112, kSideY + 150, 112, 112);
  Image* coinCatcher = coin->AddComponent<Image>();
  coinCatcher->color = Color::Clear();
  auto* coinButton = coin->AddComponent<engine::Button>();
  coinButton->AddListener([view] { view->GetX4Gold(); });
  coin->AddComponent<Quorvik::ClickButtonEffectMenu>();
  GameObject* bob = UiKit::Node(coin, "bob");
  UiKit::Stretch(bob);
  Image* glow = UiKit::Panel(bob, "glow", UiKit::kGold, 1000);
  glow->raycastTarget = false;
  glow->color.a = 0.25f;
  UiKit::Stretch(glow->gameObject());
  Image* coinIcon = UiKit::Icon(bob, "coinIcon", UiKit::CurrencyIcon(UiKit::Currency::Coin), UiKit::kGold, "¢");
  UiKit::Stretch(coinIcon->gameObject(), 14, 14, 14, 14);
  Image* ad = UiKit::Icon(bob, "adIcon", "Sprites/UI/Icon_Ad", UiKit::kBlue, "▶");
  UiKit::Fixed(ad->gameObject(), {1, 1}, {-18, -18}, {40, 40});
  Image* count = UiKit::Panel(bob, "countdown", UiKit::kGem, 1000);
  count->raycastTarget = false;
  UiKit::Fixed(count->gameObject(), {0, 0}, {18, 18}, {40, 40});
  view->rwCoinDisableTimerTxt = UiKit::Label(count->gameObject(), "rwCoinDisableTimerTxt", "10", 24, UiKit::kText, true);
  UiKit::Stretch(view->rwCoinDisableTimerTxt->gameObject(), 2, 2, 2, 2);
  Bob(scene, bob, 8, 0.7f);
  view->coinX4Random = coin;
  coin->SetActive(false);
}

void BuildBanners(GameObject* root, GameView* view) {
  GameObject* wave = UiKit::Node(root, "waveStartInfoObj");
  At(wave, 0, kBannerY, 720, 112);
  Image* band = wave->AddComponent<Image>();
  band->color = Color::Hex(0x08111F, 0.86f);
  band->raycastTarget = false;
  for (float y : {0.0f, 108.0f}) {
    Image* line = UiKit::Panel(wave, y == 0 ? "lineTop" : "lineBottom", UiKit::kTeal, 0);
    line->raycastTarget = false;
    At(line->gameObject(), 0, y, 720, 4);
  }
  view->waveStartInfoTxt = Outlined(UiKit::Label(wave, "waveStartInfoTxt", "", 64, UiKit::kText, true));
  UiKit::Stretch(view->waveStartInfoTxt->gameObject(), 20, 8, 20, 8);
  wave->AddComponent<BannerAnimation>();
  view->waveStartInfoObj = wave;
  wave->SetActive(false);

  GameObject* boss = UiKit::Node(root, "bossIncommingObj");
  At(boss, 90, kBannerY + 124, 540, 84);
  Image* red = boss->AddComponent<Image>();
  red->color = Color::Hex(0xC0392B, 0.95f);
  red->cornerRadius = 26;
  red->raycastTarget = false;
  Text* warn = Outlined(Localized(boss, "bossIncommingTxt", "BOSS_INCOMING", 44, UiKit::kText), 2);
  UiKit::Stretch(warn->gameObject(), 16, 6, 16, 6);
  auto* banner = boss->AddComponent<BannerAnimation>();
  banner->holdSeconds = 2.2f;
  view->bossIncommingObj = boss;
  boss->SetActive(false);
}

void BuildTurretBars(GameObject* root, GameView* view) {
  GameObject* shield = UiKit::Node(root, "turretShieldBar");
  At(shield, 24, kShieldY, 672, kShieldH);
  view->turretShieldHPSlider = UiKit::ProgressBar(shield, "turretShieldHPSlider", UiKit::kBlue, "Sprites/UI/BarFill_Blue");
  UiKit::Stretch(view->turretShieldHPSlider->gameObject());
  view->turretShieldHpText = Outlined(UiKit::Label(shield, "turretShieldHpText", "", 24, UiKit::kText, true), 2);
  UiKit::Stretch(view->turretShieldHpText->gameObject(), 0, 0, 0, 0);
  shield->SetActive(false);

  GameObject* hp = UiKit::Node(root, "turretHPBar");
  At(hp, 24, kHpY, 672, kHpH);
  view->turretHPSlider = UiKit::ProgressBar(hp, "turretHPSlider", UiKit::kGreen, "Sprites/UI/BarFill_Red");
  UiKit::Stretch(view->turretHPSlider->gameObject());
  Image* heart = UiKit::Icon(hp, "hpIcon", "Sprites/UpgradeIcons/HP", UiKit::kGem, "♥");
  At(heart->gameObject(), -6, -6, kHpH + 12, kHpH + 12);
  view->turretHpText = Outlined(UiKit::Label(hp, "turretHpText", "", 30, UiKit::kText, true), 2);
  UiKit::Stretch(view->turretHpText->gameObject(), 40, 0, 40, 0);
}

struct TabInfo {
  const char* name;
  const char* key;
  const char* icon;
  const char* symbol;
};

// A board tab: the idle and chosen looks (tabOff/tabOn) and an animator whose "Active" lifts the
// icon and lights the label.
void BuildBoardTab(engine::Scene& scene, GameObject* holder, const TabInfo& tabInfo, int slot, std::function<void()> onClick,
                   GameObject*& on, GameObject*& off, engine::Animator*& animator) {
  constexpr float kTabW = 720.0f / 4;
  GameObject* tab = UiKit::Node(holder, tabInfo.name);
  At(tab, kTabW * static_cast<float>(slot), 0, kTabW, kTabsH);
  Image* hit = tab->AddComponent<Image>();
  hit->color = Color::Clear();
  auto* button = tab->AddComponent<engine::Button>();
  button->AddListener(std::move(onClick));
  tab->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 6;

  Image* offLook = UiKit::Panel(tab, std::string(tabInfo.name) + "Off", UiKit::kPanel, 22);
  offLook->raycastTarget = false;
  UiKit::Stretch(offLook->gameObject(), 6, 10, 6, 10);
  Image* onLook = UiKit::Panel(tab, std::string(tabInfo.name) + "On", UiKit::kPanelLight, 22);
  onLook->raycastTarget = false;
  UiKit::Stretch(onLook->gameObject(), 6, 6, 6, 10);
  Image* strip = UiKit::Panel(onLook->gameObject(), "strip", UiKit::kTeal, 3);
  strip->raycastTarget = false;
  UiKit::Fixed(strip->gameObject(), {0.5f, 0}, {0, 3}, {100, 6});
  onLook->gameObject()->SetActive(false);

  Image* icon = UiKit::Icon(tab, "icon", tabInfo.icon, UiKit::kPanelLight, tabInfo.symbol);
  RectTransform* iconRect = UiKit::Fixed(icon->gameObject(), {0.5f, 0}, {0, 42}, {52, 52});
  Text* label = Localized(tab, "label", tabInfo.key, 26, UiKit::kTextDim);
  label->options.minSize = 18;
  UiKit::Fixed(label->gameObject(), {0.5f, 0}, {0, 86}, {kTabW - 12, 32});

  auto* anim = tab->AddComponent<engine::Animator>();
  engine::Scene* s = &scene;
  auto look = [s, iconRect, icon, label](bool chosen) {
    s->tweens().KillTarget(iconRect->gameObject());
    s->tweens()
        .To([iconRect] { return iconRect->anchoredPosition.y; }, [iconRect](float y) { iconRect->anchoredPosition.y = y; },
            chosen ? 36.0f : 42.0f, 0.16f)
        ->SetUpdate(true)
        ->SetTarget(iconRect->gameObject());
    icon->color = chosen ? Color::White() : Color{0.66f, 0.72f, 0.84f, 1};
    label->color = chosen ? UiKit::kCyan : UiKit::kTextDim;
  };
  look(false);
  anim->AddState({"Idle", 0.16f, false, "", {}, [look] { look(false); }});
  anim->AddState({"Active", 0.16f, false, "", {}, [look] { look(true); }});
  anim->AddTransition({"", "Active", "Active", false, true});
  anim->AddTransition({"", "Idle", "Active", false, false});
  on = onLook->gameObject();
  off = offLook->gameObject();
  animator = anim;
}

// One tab's page: a clipped, scrolling list whose content is the rows' layout root.
void BuildBoardPage(engine::Scene& scene, GameObject* pages, const std::string& viewName, const std::string& rootName,
                    engine::CanvasGroup*& view, GameObject*& root, GameObject*& firstRow) {
  GameObject* page = UiKit::Node(pages, viewName);
  UiKit::Stretch(page);
  view = Group(page, false);
  GameObject* viewport = UiKit::Node(page, "viewport");
  UiKit::Stretch(viewport);
  Image* catcher = viewport->AddComponent<Image>();
  catcher->color = Color::Clear();
  viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  root = UiKit::Node(viewport, rootName);
  RectTransform* content = UiKit::Fixed(root, {0, 0}, {(720 - kRowW) / 2, 0}, {kRowW, 0}, {0, 0});
  auto* grid = root->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kRowW, kUpgradeRowH};
  grid->spacing = {0, kUpgradeRowGap};
  grid->constraintCount = 1;
  grid->fitHeight = true;
  scroll->content = content;
  scroll->viewport = RectTransform::Of(viewport);
  firstRow = BattleScreenScene::BuildUpgradeRow(scene, UpgradeItem::TYPE::IN_GAME);
  firstRow->transform()->SetParent(root->transform());
}

MainBoard* BuildBoard(engine::Scene& scene, GameObject* root, GameView* view) {
  GameObject* boardObject = UiKit::Node(root, "MainBoard");
  At(boardObject, 0, kBoardY, 720, kBoardH);
  auto* board = boardObject->AddComponent<MainBoard>();
  board->itemTemplate = BattleScreenScene::kRowTemplate;
  // The panel runs past the screen's bottom, so only its top corners are rounded on screen.
  Image* edge = UiKit::Panel(boardObject, "boardEdge", UiKit::kPanelEdge, 30);
  At(edge->gameObject(), 0, -3, 720, kBoardH + 40);
  Image* back = UiKit::Panel(boardObject, "boardPanel", UiKit::kBackground, 28);
  At(back->gameObject(), 0, 0, 720, kBoardH + 40);

  GameObject* content = UiKit::Node(boardObject, "upgradeContentHolder");
  At(content, 0, 0, 720, kTabsY);
  view->upgradeContentHolder = content;

  // The turret's attack, health and attack speed.
  struct Stat {
    const char* name;
    const char* icon;
    const char* symbol;
    Color color;
  };
  const std::array<Stat, 3> stats{{{"attackValueTxt", "Sprites/UpgradeIcons/ATK", "⚔", UiKit::kOrange},
                                   {"hpValueTxt", "Sprites/UpgradeIcons/HP", "♥", UiKit::kGem},
                                   {"attackSpeedValueTxt", "Sprites/UpgradeIcons/ATK_SPEED", "»", UiKit::kCyan}}};
  std::array<Text*, 3> statTexts{};
  const float statW = (720 - 4 * kMargin) / 3;
  for (size_t i = 0; i < stats.size(); ++i) {
    Image* pill = UiKit::Panel(content, std::string(stats[i].name) + "Pill", UiKit::kPanel, 22);
    pill->raycastTarget = false;
    At(pill->gameObject(), kMargin + static_cast<float>(i) * (statW + kMargin), 10, statW, kStatsH - 4);
    Image* icon = UiKit::Icon(pill->gameObject(), "icon", stats[i].icon, stats[i].color, stats[i].symbol);
    At(icon->gameObject(), 8, 5, 42, 42);
    statTexts[i] = UiKit::Label(pill->gameObject(), stats[i].name, "0", 28, UiKit::kText, true);
    statTexts[i]->options.align = engine::TextAlign::Left;
    At(statTexts[i]->gameObject(), 60, 4, statW - 70, kStatsH - 12);
  }
  board->attackValueTxt = statTexts[0];
  board->hpValueTxt = statTexts[1];
  board->attackSpeedValueTxt = statTexts[2];

  GameObject* pages = UiKit::Node(content, "pages");
  At(pages, 0, kPagesY, 720, kPagesH);
  BuildBoardPage(scene, pages, "attackView", "attackObjectRoot", board->attackView, board->attackObjectRoot,
                 board->itemAttackObject);
  BuildBoardPage(scene, pages, "hpView", "hpObjectRoot", board->hpView, board->hpObjectRoot, board->itemHpObject);
  BuildBoardPage(scene, pages, "resourceView", "coinObjectRoot", board->resourceView, board->coinObjectRoot,
                 board->itemResourceObject);
  BuildBoardPage(scene, pages, "alliesView", "allieseObjectRoot", board->alliesView, board->allieseObjectRoot,
                 board->itemAlliesObject);

  GameObject* tabs = UiKit::Node(boardObject, "upgradeTabsHolder");
  At(tabs, 0, kTabsY, 720, kTabsH);
  Image* tabsBack = UiKit::Panel(tabs, "tabsBack", UiKit::kPanel, 0);
  tabsBack->raycastTarget = false;
  At(tabsBack->gameObject(), 0, 0, 720, kTabsH + 40);
  view->upgradeTabsHolder = tabs;
  MainBoard* b = board;
  BuildBoardTab(scene, tabs, {"atkTab", "TAB_ATTACK", "Sprites/UpgradeIcons/ATK", "⚔"}, 0, [b] { b->ClickAtkTab(); },
                board->atkTabOn, board->atkTabOff, board->atkTabAnimator);
  BuildBoardTab(scene, tabs, {"defenseTab", "TAB_DEFENSE", "Sprites/UpgradeIcons/HP", "♥"}, 1,
                [b] { b->ClickDefenseTab(); }, board->defenseTabOn, board->defenseTabOff, board->defenseTabAnimator);
  BuildBoardTab(scene, tabs, {"resourceTab", "TAB_RESOURCE", "Sprites/UpgradeIcons/KILLS_GOLD_BONUS", "$"}, 2,
                [b] { b->ClickResourceTab(); }, board->resourceTabOn, board->resourceTabOff, board->resourceTabAnimator);
  BuildBoardTab(scene, tabs, {"alliesTab", "TAB_ALLIES", "Sprites/UpgradeIcons/FIREBALL_COUNT", "✦"}, 3,
                [b] { b->ClickAlliesTab(); }, board->alliesTabOn, board->alliesTabOff, board->alliesTabAnimator);
  view->mainBoard = board;
  return board;
}

EnemyInfoPopUpController* BuildEnemyInfo(GameObject* root) {
  GameObject* popUp = UiKit::Node(root, "EnemyInfoPopUpController");
  UiKit::Stretch(popUp);
  // The shade takes every tap, so nothing behind the pop-up is pressed while it is open.
  Image* shade = popUp->AddComponent<Image>();
  shade->color = UiKit::kShade;
  auto* controller = popUp->AddComponent<EnemyInfoPopUpController>();

  Image* edge = UiKit::Panel(popUp, "cardEdge", UiKit::kPanelEdge, 38);
  At(edge->gameObject(), 60, 230, 600, 800);
  Image* card = UiKit::Panel(edge->gameObject(), "card", UiKit::kPanel, 36);
  UiKit::Stretch(card->gameObject(), 3, 3, 3, 3);
  GameObject* c = card->gameObject();
  Text* title = Localized(c, "titleTxt", "ENEMY_INFO_TITLE", 32, UiKit::kGold);
  At(title->gameObject(), 24, 24, 546, 44);
  controller->enemyNameTxt = UiKit::Label(c, "enemyNameTxt", "", UiKit::kTitleSize, UiKit::kText, true);
  At(controller->enemyNameTxt->gameObject(), 24, 74, 546, 64);
  Image* disc = UiKit::Panel(c, "imageDisc", UiKit::kBackground, 1000);
  disc->raycastTarget = false;
  At(disc->gameObject(), (594 - 300) / 2.0f, 152, 300, 300);
  controller->enemyImage = UiKit::Panel(disc->gameObject(), "enemyImage", Color::White(), 0);
  controller->enemyImage->raycastTarget = false;
  controller->enemyImage->preserveAspect = true;
  UiKit::Stretch(controller->enemyImage->gameObject(), 36, 36, 36, 36);
  controller->enemyDescriptionTxt = UiKit::Label(c, "enemyDescriptionTxt", "", UiKit::kBodySize, UiKit::kTextDim, false);
  controller->enemyDescriptionTxt->options.wrap = true;
  controller->enemyDescriptionTxt->options.valign = engine::TextVAlign::Top;
  At(controller->enemyDescriptionTxt->gameObject(), 36, 476, 522, 150);
  UiKit::KitButton close = UiKit::Button(c, "closePopUpBtn", UiKit::ButtonStyle::Green, "");
  Text* closeLabel = UiKit::Label(close.object, "label", "", UiKit::kHeadingSize, UiKit::kText, true);
  UiKit::Stretch(closeLabel->gameObject(), 20, 6, 20, 14);
  LocalizedLabel::Attach(closeLabel, "GOT_IT");
  At(close.object, (594 - 320) / 2.0f, 650, 320, UiKit::kButtonHeight);
  close.button->AddListener([controller] { controller->ClosePopUp(); });
  popUp->SetActive(false);
  return controller;
}

GameView* BuildGameView(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "GameView");
  UiKit::Stretch(root);
  auto* group = Group(root, false);
  auto* view = root->AddComponent<GameView>();
  view->canvasGroup = group;
  // Floating texts rise over the battlefield, under the screen's controls, and go with the screen.
  UiKit::Stretch(UiKit::Node(root, "FloatingTexts"));
  BuildTopBar(root, view);
  BuildSideControls(scene, root, view);
  BuildBanners(root, view);
  BuildTurretBars(root, view);
  BuildBoard(scene, root, view);
  view->enemyInfoPopUpControllerInst = BuildEnemyInfo(root);
  return view;
}

GameObject* BuildHomeBar(GameObject* canvas, GameView* view) {
  GameObject* bar = UiKit::Node(canvas, "mainMenuResourcesHolder");
  At(bar, 0, 0, 720, kHomeChipY * 2 + UiKit::kChipHeight);
  const std::array<std::pair<const char*, UiKit::Currency>, 3> chips{
      {{"homeGoldChip", UiKit::Currency::Gold}, {"homeGemChip", UiKit::Currency::Gem}, {"homeCrystalChip", UiKit::Currency::Crystal}}};
  const std::array<const char*, 3> names{"homeMenu_goldTxt", "homeMenu_gemTxt", "homeMenu_crystalTxt"};
  std::array<Text*, 3> texts{};
  for (size_t i = 0; i < chips.size(); ++i) {
    UiKit::CurrencyChip chip = UiKit::Chip(bar, chips[i].first, chips[i].second);
    At(chip.object, kHomeChipX[i], kHomeChipY, kHomeChipW, UiKit::kChipHeight);
    chip.amount->gameObject()->name = names[i];
    texts[i] = chip.amount;
  }
  view->homeMenu_goldTxt = texts[0];
  view->homeMenu_gemTxt = texts[1];
  view->homeMenu_crystalTxt = texts[2];
  view->mainMenuResourcesHolder = bar;
  return bar;
}

TWUpView* BuildTWUp(GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "TWUpView");
  UiKit::Stretch(root);
  auto* view = root->AddComponent<TWUpView>();
  view->canvasGroup = Group(root, false);
  Image* shade = root->AddComponent<Image>();
  shade->color = UiKit::kShade;

  Image* edge = UiKit::Panel(root, "cardEdge", UiKit::kPanelEdge, 38);
  At(edge->gameObject(), 48, 290, 624, 680);
  Image* card = UiKit::Panel(edge->gameObject(), "card", UiKit::kPanel, 36);
  UiKit::Stretch(card->gameObject(), 3, 3, 3, 3);
  GameObject* c = card->gameObject();
  view->titleTxt = UiKit::Label(c, "titleTxt", "", UiKit::kTitleSize - 8, UiKit::kText, true);
  At(view->titleTxt->gameObject(), 24, 28, 570, 60);

  auto section = [c](const char* name, float y, const std::string& icon, const char* symbol, Color color) {
    Image* pill = UiKit::Panel(c, std::string(name) + "Panel", UiKit::kPanelLight, 24);
    pill->raycastTarget = false;
    At(pill->gameObject(), 24, y, 570, 196);
    Image* picture = UiKit::Icon(pill->gameObject(), "icon", icon, color, symbol);
    At(picture->gameObject(), 20, 20, 88, 88);
    Text* text = UiKit::Label(pill->gameObject(), name, "", UiKit::kBodySize, UiKit::kText, false);
    text->options.wrap = true;
    text->options.align = engine::TextAlign::Left;
    text->options.valign = engine::TextVAlign::Top;
    At(text->gameObject(), 124, 22, 426, 160);
    return text;
  };
  view->factoryTxt = section("factoryTxt", 112, "Sprites/UI/Icon_Factory", "⚒", UiKit::kGold);
  view->battleTxt = section("battleTxt", 324, "Sprites/UI/Icon_Battle", "⚔", UiKit::kTeal);

  UiKit::KitButton close = UiKit::Button(c, "hideViewBtn", UiKit::ButtonStyle::Green, "");
  Text* label = UiKit::Label(close.object, "label", "", UiKit::kHeadingSize, UiKit::kText, true);
  UiKit::Stretch(label->gameObject(), 20, 6, 20, 14);
  LocalizedLabel::Attach(label, "GOT_IT");
  At(close.object, (618 - 320) / 2.0f, 544, 320, UiKit::kButtonHeight);
  close.button->AddListener([view] { view->HideView(); });
  view->SetLangText();
  return view;
}

// The reward coins fly in the world, above the battlefield's sprites.
void BuildCoinStream(engine::Scene& scene, GameView* view) {
  GameObject* target = scene.CreateObject("CoinFXTarget");
  target->AddComponent<CoinFXTarget>();
  GameObject* source = scene.CreateObject("CoinVfxSource");
  GameObject* stream = scene.CreateObject("GetCoinVfx");
  auto* vfx = stream->AddComponent<GetCoinVfx>();
  vfx->source = source->transform();
  vfx->target = target->transform();
  for (int i = 0; i < kFlyCoins; ++i) {
    GameObject* coin = scene.CreateObject("FlyCoin", stream);
    auto* sprite = coin->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "Sprites/Pickups/Coin";
    sprite->size = {0.5f, 0.5f};
    sprite->sortingOrder = 900;
    vfx->coinObjectList.push_back(coin->AddComponent<FlyCoin>());
    coin->SetActive(false);
  }
  view->getCoinVfx = vfx;
  view->coinVfxSource = source;
}

void SpawnText(engine::Scene* scene, GameObject* layer, const char* templateName, const std::string& text,
               FloatingText::TYPE type, engine::Vector3 at) {
  GameObject* o = scene->pool().Spawn(templateName, at, layer);
  auto* floating = o ? o->GetComponent<FloatingText>() : nullptr;
  if (!floating) return;
  floating->PlaceAtWorld(at);
  floating->InitText(text, type);
}

void ConnectHooks(engine::Scene& scene, UIManager& ui, GameView* view, GameObject* layer) {
  MainBoard* board = view->mainBoard;
  engine::Scene* s = &scene;
  Chain(GameHooks::refreshCurrencyText, [view] { view->RefreshCurrencyText(); });
  Chain(GameHooks::refreshSpeedText, [view] { view->RefreshSpeedText(); });
  Chain(GameHooks::resetReviveCountdown, [view](float seconds) { view->timer = seconds; });
  Chain(GameHooks::spawnFloatingText, [s, layer](const std::string& text, GiftItem::TYPE type, engine::Vector3 at) {
    SpawnText(s, layer, BattleScreenScene::kGiftTextTemplate, text, FloatingText::TypeFromGift(static_cast<int>(type)), at);
  });
  Chain(GameHooks::spawnAttackFloatingText, [s, layer](const std::string& text, const std::string& type, engine::Vector3 at) {
    SpawnText(s, layer, BattleScreenScene::kAttackTextTemplate, text, FloatingText::TypeFromName(type), at);
  });
  Chain(GameHooks::spawnEffectText, [s, layer](const std::string& text, const std::string& type, engine::Vector3 at) {
    SpawnText(s, layer, BattleScreenScene::kEffectTextTemplate, text, FloatingText::TypeFromName(type), at);
  });
  Chain(GameHooks::showNewEnemyButton, [view](int id) { view->ShowNewEnemyInfo(id); });
  Chain(GameHooks::hideNewEnemyButton, [view] { view->ShowNewEnemyInfo(-1); });
  Chain(GameHooks::showWaveBanner, [view](const std::string& text) { view->ShowWaveStartInfo(text); });
  Chain(GameHooks::updateWaveProgress, [view](int wave, float progress) {
    view->RefreshWaveText(wave);
    view->RefreshWaveProgress(progress);
  });
  Chain(GameHooks::showBossWarning, [view] { view->ShowBossIncomming(); });
  Chain(GameHooks::showBattleCardsButton, [view] { SetActive(view->cardsButtonIngame, true); });
  Chain(GameHooks::showBattleResearchButton, [view] { SetActive(view->researchButtonIngame, true); });
  Chain(GameHooks::updateTurretHPSlider, [view](float c, float m) { view->UpdateTurretHPSlider(c, m); });
  Chain(GameHooks::updateTurretShieldHPSlider, [view](float c, float m) { view->UpdateTurretShieldHPSlider(c, m); });

  Chain(GameHooks::afterStartupInit, [view] {
    view->RefreshCurrencyText();
    view->RefreshRetriveText();
    // The countdown runs whenever the game runs: a player who starts with revives missing gets
    // them back at home too.
    if (GameManager::instance && GameManager::instance->remainRetrive < GameView::kMaxRevives) view->ActiveTimer();
  });
  UIManager* manager = &ui;
  Chain(GameHooks::initBattle, [view, manager] {
    // The battle may already have introduced its first wave's enemy: that button stays.
    const bool introduced = view->enemyInfoButtonObj && view->enemyInfoButtonObj->activeSelf();
    view->InitView();
    if (introduced) view->ShowNewEnemyInfo(view->currentNewEnemyID);
    // A battle started without the battle button (a developer key) still shows its screen, as the
    // battle button would: home and the tab bar make way.
    if (!view->IsShown()) {
      if (manager->homeView && manager->homeView->IsShown()) manager->homeView->HideView();
      if (manager->homeTab && manager->homeTab->IsShown()) manager->homeTab->HideView();
      view->ShowView();
    }
  });
  Chain(GameHooks::endBattle, [view] {
    if (view->enemyInfoPopUpControllerInst && view->enemyInfoPopUpControllerInst->IsOpen())
      view->enemyInfoPopUpControllerInst->ClosePopUp();
    view->HideView();
  });
  Chain(GameHooks::hideControlsForNewPlayer, [view] {
    for (GameObject* o : {view->settingBtn, view->gameSpeedBtn, view->extraGoldBtn, view->upgradeTabsHolder,
                          view->upgradeContentHolder})
      SetActive(o, false);
  });
  Chain(GameHooks::showNormalControls, [view] {
    for (GameObject* o : {view->settingBtn, view->gameSpeedBtn, view->extraGoldBtn}) SetActive(o, true);
  });
  Chain(GameHooks::refreshUpgradeViews, [board] {
    if (board) board->RefreshValues();
  });
}

}  // namespace

GameObject* BattleScreenScene::BuildUpgradeRow(engine::Scene& scene, UpgradeItem::TYPE type) {
  const bool battle = type == UpgradeItem::TYPE::IN_GAME;
  GameObject* row = NewInactive(scene, "UpgradeItem");
  UiKit::Fixed(row, {0, 0}, {0, 0}, {kRowW, kUpgradeRowH}, {0, 0});
  auto* item = row->AddComponent<UpgradeItem>();
  item->type = type;
  if (battle) item->upgradeFxTemplate = kUpgradeFxTemplate;

  Image* back = UiKit::Panel(row, "background", UiKit::kPanel, 22);
  back->raycastTarget = false;
  UiKit::Stretch(back->gameObject());
  Image* disc = UiKit::Panel(row, "iconDisc", UiKit::kBackground, 1000);
  disc->raycastTarget = false;
  At(disc->gameObject(), 12, 12, 80, 80);
  item->upgradeImage = UiKit::Panel(disc->gameObject(), "upgradeImage", Color::White(), 0);
  item->upgradeImage->raycastTarget = false;
  item->upgradeImage->preserveAspect = true;
  UiKit::Stretch(item->upgradeImage->gameObject(), 8, 8, 8, 8);

  item->itemName = UiKit::Label(row, "itemName", "", 28, UiKit::kText, true);
  item->itemName->options.align = engine::TextAlign::Left;
  At(item->itemName->gameObject(), 106, 10, 330, 40);
  item->currentValueTxt = UiKit::Label(row, "currentValueTxt", "", 28, UiKit::kText, false);
  item->currentValueTxt->options.align = engine::TextAlign::Left;
  At(item->currentValueTxt->gameObject(), 106, 54, 134, 40);
  item->valueColor = UiKit::kText;
  Text* arrow = UiKit::Label(row, "arrow", "→", 28, UiKit::kTextDim, true);
  At(arrow->gameObject(), 240, 54, 34, 40);
  item->nextValueTxt = UiKit::Label(row, "nextValueTxt", "", 28, UiKit::kGreen, true);
  item->nextValueTxt->options.align = engine::TextAlign::Left;
  At(item->nextValueTxt->gameObject(), 276, 54, 160, 40);

  UiKit::Currency money = battle ? UiKit::Currency::Coin : UiKit::Currency::Gold;
  UiKit::KitButton buy = UiKit::Button(row, "upgradeBtn", battle ? UiKit::ButtonStyle::Green : UiKit::ButtonStyle::Orange,
                                       "0", UiKit::CurrencyIcon(money), UiKit::CurrencySymbol(money), 30);
  At(buy.object, kRowW - 12 - 232, 10, 232, 84);
  UiKit::Fixed(buy.icon->gameObject(), {0, 0.5f}, {16, -4}, {52, 52}, {0, 0.5f});
  UiKit::Stretch(buy.label->gameObject(), 76, 6, 14, 14);
  buy.label->gameObject()->name = "priceUpdateTxt";
  buy.label->options.outline = 2;
  item->upgradeBtn = buy.button;
  item->upgradeBtnFace = buy.background;
  if (!buy.background->sprite.empty() && UiKit::HasSprite("Sprites/UI/Button_Grey")) {
    item->upgradeBtnSprite = buy.background->sprite;
    item->upgradeBtnDisabledSprite = "Sprites/UI/Button_Grey";
  }
  item->priceUpdateTxt = buy.label;
  AddRowButtonBindings(item, buy.button);
  return row;
}

void BattleScreenScene::RegisterTemplates() {
  engine::ObjectPool::RegisterTemplate(kGiftTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "GiftFloatingText", 34); });
  engine::ObjectPool::RegisterTemplate(kAttackTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "AttackFloatingText", 28); });
  engine::ObjectPool::RegisterTemplate(kEffectTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "EffectFloatingText", 34); });
  engine::ObjectPool::RegisterTemplate(kRowTemplate, [](engine::Scene& s) { return BuildUpgradeRow(s, UpgradeItem::TYPE::IN_GAME); });
  engine::ObjectPool::RegisterTemplate(kFactoryRowTemplate, [](engine::Scene& s) { return BuildUpgradeRow(s, UpgradeItem::TYPE::FACTORY); });
  engine::ObjectPool::RegisterTemplate(kUpgradeFxTemplate, BuildTurretUpgradeFx);
}

void BattleScreenScene::Build(engine::Scene& scene, GameManager& /*gm*/, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("BattleScreenScene: the scene has no \"Canvas\" object; the battle screen is not built");
    return;
  }
  RegisterTemplates();
  GameView* view = BuildGameView(scene, canvas);
  GameObject* layer = view->gameObject()->Find("FloatingTexts");
  BuildHomeBar(canvas, view);
  TWUpView* guide = BuildTWUp(canvas);
  BuildCoinStream(scene, view);
  ui.gameView = view;
  ui.twUpView = guide;
  view->SetLangText();
  ConnectHooks(scene, ui, view, layer);
}

void BattleScreenScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All()) {
    if (dynamic_cast<GameView*>(view)) views["GameView"] = view->IsShown();
    else if (dynamic_cast<TWUpView*>(view)) views["TWUpView"] = view->IsShown();
  }
  if (engine::Scene* scene = engine::Scene::current())
    if (GameObject* popUp = scene->FindObject("EnemyInfoPopUpController", true))
      views["EnemyInfoPopUpController"] = popUp->activeInHierarchy();
}
