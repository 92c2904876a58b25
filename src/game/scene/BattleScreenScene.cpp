/*
 * Builds the battle screen's widgets under the scene's "Canvas" and wires them to the running
 * game. Build registers the pool templates, assembles the GameView with its bars, board and
 * pop-up, adds the home currency bar, gain labels, guide view and coin stream, and finally calls
 * Connect. From then on control runs one way: the game controller, turret, wave generator and
 * battle object raise signals, and handlers kept in the view's links refresh it or spawn floating
 * texts, while buttons call straight into the view. The battle itself has to be in the scene
 * before Build runs, because Connect looks up its turret, generator and director once and passes
 * over the ones it does not find.
 */
#include "game/scene/BattleScreenScene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleDirector.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/RemoveObject.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"
#include "game/scene/BattleScene.h"
#include "game/scene/ShadedView.h"
#include "game/scene/UpgradeScreenParts.h"
#include "game/services/HideObjectIfNoInternet.h"
#include "game/ui/battle/BannerAnimation.h"
#include "game/ui/battle/BoostButton.h"
#include "game/ui/battle/CoinFXTarget.h"
#include "game/ui/battle/EnemyInfoPopUpController.h"
#include "game/ui/battle/FloatingText.h"
#include "game/ui/battle/FloatingTextStack.h"
#include "game/ui/battle/FlyCoin.h"
#include "game/ui/battle/GainLabel.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battle/GetCoinVfx.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/battle/TWUpView.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/framework/ClickFxOnTap.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/home/HomeView.h"
#include "game/upgrades/DataManager.h"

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
// Four chips fill the width exactly: slot 3 starts at 12 + 3 * (168 + 8) = 540 and ends at 708,
// which leaves the same 12 px margin as on the left. A wider chip or gap pushes the last one off
// the screen.
constexpr float kChipY = 12, kChipH = 64, kChipW = 168, kChipGap = 8;
// The row starts 10 px under the chips (12 + 64 + 10 = 86) and ends at 170, just above the edge
// line that BuildTopBar draws at 172.
constexpr float kRowY = 86, kRowH = 84;
constexpr float kSideY = 182;
// The wave banner covers 424 to 536 and the boss banner 548 to 632, so both can show at once and
// still clear the shield bar at 650.
constexpr float kBannerY = 424;
// The bars stack down to the board: the shield ends at 684, health runs from 692 to 738, and the
// board begins at 748. Changing one height means moving the bars below it too.
constexpr float kShieldY = 650, kShieldH = 34;
constexpr float kHpY = 692, kHpH = 46;
// 748 + 532 = 1280, so the board ends exactly at the bottom of the screen.
constexpr float kBoardY = 748, kBoardH = 532;
constexpr float kStatsH = 56;
// Inside the board the pages end at 70 + 344 = 414 and the tabs run from 420 to 532, which is
// kBoardH. These four values and kBoardH have to change together.
constexpr float kPagesY = 70, kPagesH = 344;
constexpr float kTabsY = 420, kTabsH = 112;
// Taken from the shared upgrade parts, so the rows built here keep the size those parts define.
constexpr float kRowW = UpgradeScreenParts::kRowW, kUpgradeRowH = UpgradeScreenParts::kRowH;
constexpr int kFlyCoins = 8;

// The home currency bar, the one that shows the player's amounts at home: three chips across the
// top band of the home screens.
constexpr float kHomeChipY = 24, kHomeChipW = 212;
// One x per home chip, 212 px wide with 18 px between them: the last ends at 484 + 212 = 696,
// leaving 24 px as on the left. BuildHomeBar indexes this array without a bounds check, so it
// needs an entry for each chip there.
constexpr float kHomeChipX[] = {24, 254, 484};

// Gently bobs a decoration forever (real time).
void Bob(engine::Scene& scene, GameObject* o, float px, float seconds) {
  RectTransform* rt = RectTransform::Of(o);
  if (!rt) return;
  // The rest height is read once, here, so the object must already be placed. Moving it vertically
  // afterwards has no lasting effect, because the tween writes y from this stored value.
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
  // One builder serves the gift, attack and effect texts, which differ only in object name and
  // font size.
  GameObject* o = UiKit::TemplateRoot(scene, name);
  UiKit::Fixed(o, {0, 0}, {0, 0}, {300, 60});
  Text* text = o->AddComponent<Text>();
  text->fontSize = size;
  // Texts float over the battlefield and must not swallow taps meant for what lies behind them.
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

// A tap and a hold are separate paths: the click buys through ProcessUpgradeItem, while press and
// release bracket a hold. The lambdas keep a raw item pointer, which works because the button is a
// child of the item's own row.
void AddRowButtonBindings(UpgradeItem* item, engine::Button* button) {
  button->AddListener([item] { item->ProcessUpgradeItem(); });
  button->AddPressListener([item] { item->HoldUpgradeItemButton(); });
  button->AddReleaseListener([item] { item->ReleaseUpgradeItemButton(); });
}

GameObject* BuildTurretUpgradeFx(engine::Scene& scene) {
  GameObject* fx = scene.CreateObject("UpgradeTurretFx");
  // Switched off before the particle system is added, so playOnEnable cannot fire the burst while
  // the template is still being set up.
  fx->SetActive(false);
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  particles->startColor = UiKit::kCyan;
  // The same cyan with zero alpha, so the particles fade out without shifting in hue.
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
  // Emission lasts 0.05 s and a particle lives 0.45 s, so the last one is gone after 0.5 s.
  // Removal at 0.6 s cuts nothing off; a longer lifetime needs a longer delay here.
  fx->AddComponent<RemoveObject>()->removeAfter = 0.6f;
  return fx;
}

// --- Battle screen parts --------------------------------------------------------------------

UiKit::CurrencyChip BattleChip(GameObject* parent, const std::string& name, const std::string& textName,
                               UiKit::Currency currency, int slot) {
  UiKit::CurrencyChip chip = UiKit::Chip(parent, name, currency);
  UiKit::At(chip.object, kMargin + static_cast<float>(slot) * (kChipW + kChipGap), kChipY, kChipW, kChipH);
  // A smaller coin leaves the amount room for six figures.
  UiKit::Fixed(chip.icon->gameObject(), {0, 0.5f}, {6, 0}, {kChipH - 14, kChipH - 14}, {0, 0.5f});
  // The left inset of 64 - 8 = 56 is where the coin ends (6 + 50), so the amount starts right
  // beside it and has 168 - 56 - 10 = 102 px of width.
  UiKit::Stretch(chip.amount->gameObject(), kChipH - 8, 4, 10, 4);
  chip.amount->fontSize = 30;
  UiKit::FitAmount(chip.amount);
  // Renamed after the view's field, so the four amounts can be told apart by object name.
  chip.amount->gameObject()->name = textName;
  return chip;
}

void BuildTopBar(GameObject* root, GameView* view) {
  // The band and its edge are created before the chips and buttons, so they lie behind them. They
  // take no raycasts, so a tap between the controls is not caught here.
  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.78f;
  UiKit::At(band->gameObject(), 0, 0, 720, kSideY - 8);
  Image* edge = UiKit::Panel(root, "topBandEdge", UiKit::kPanelEdge, 0);
  edge->raycastTarget = false;
  UiKit::At(edge->gameObject(), 0, kSideY - 10, 720, 2);

  // BuildGainEffects finds the gold, gem and crystal chips by these object names, so renaming one
  // here means renaming it there as well.
  view->foodTxt = BattleChip(root, "foodChip", "foodTxt", UiKit::Currency::Coin, 0).amount;
  view->goldTxt = BattleChip(root, "goldChip", "goldTxt", UiKit::Currency::Gold, 1).amount;
  view->gemTxt = BattleChip(root, "gemChip", "gemTxt", UiKit::Currency::Gem, 2).amount;
  view->crystalTxt = BattleChip(root, "crystalChip", "crystalTxt", UiKit::Currency::Crystal, 3).amount;

  UiKit::KitButton setting =
      UiKit::Button(root, "settingsButton", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Settings", "⚙");
  UiKit::At(setting.object, kMargin, kRowY, kRowH, kRowH);
  // The handlers on this screen capture the view as a raw pointer. The button sits below the
  // view's own object, so the two are torn down together.
  setting.button->AddListener([view] { view->ShowSetting(); });
  view->settingBtn = setting.object;

  // The wave: its number and how much of it is done.
  Image* wave = UiKit::Panel(root, "wavePanel", UiKit::kShade, 22);
  // The panel takes what the settings and speed buttons leave: it starts at 108 and is 720 - 48 -
  // 84 - 172 = 416 wide, so it ends at 524, 12 px before the speed button at 536.
  UiKit::At(wave->gameObject(), kMargin * 2 + kRowH, kRowY, 720 - 4 * kMargin - kRowH - 172, kRowH);
  view->waveTxt = UiKit::Outlined(UiKit::Label(wave->gameObject(), "waveTxt", "", 34, UiKit::kText, true), 2);
  // The caption is right-aligned in the left half and the number left-aligned in the right half,
  // so they meet at the panel's middle whatever the length of the translated word or the wave
  // number. The 6 px shift below is the space between them.
  view->waveTxt->options.align = engine::TextAlign::Right;
  UiKit::Frac(view->waveTxt->gameObject(), {0, 0.04f}, {0.5f, 0.64f});
  view->waveValueTxt = UiKit::Outlined(UiKit::Label(wave->gameObject(), "waveValueTxt", "1", 34, UiKit::kCyan, true), 2);
  view->waveValueTxt->options.align = engine::TextAlign::Left;
  UiKit::Frac(view->waveValueTxt->gameObject(), {0.5f, 0.04f}, {1, 0.64f})->anchoredPosition = {6, 0};
  view->waveProgress = UiKit::ProgressBar(wave->gameObject(), "waveProgress", UiKit::kTeal, "Sprites/UI/BarFill_Green");
  // 416 - 44 = 372 px wide, which leaves 22 px at either side of the panel. The width repeats the
  // panel's formula, so the two lines change together.
  UiKit::At(view->waveProgress->gameObject(), 22, 56, 720 - 4 * kMargin - kRowH - 172 - 44, 16);

  // The battle speed: a caption over the value.
  UiKit::KitButton speed = UiKit::Button(root, "gameSpeedBtn", UiKit::ButtonStyle::Orange, "");
  UiKit::At(speed.object, 720 - kMargin - 172, kRowY, 172, kRowH);
  speed.button->AddListener([view] { view->ChangeGameSpeed(); });
  view->gameSpeedBtn = speed.object;
  view->gameSpeedText = UiKit::Label(speed.object, "gameSpeedText", "", 22, UiKit::kText, true);
  UiKit::At(view->gameSpeedText->gameObject(), 8, 6, 156, 26);
  Image* icon = UiKit::Icon(speed.object, "speedIcon", "Sprites/UI/Icon_Speed", UiKit::kText, "»");
  UiKit::At(icon->gameObject(), 22, 34, 36, 36);
  view->gameSpeedValueText = UiKit::Outlined(UiKit::Label(speed.object, "gameSpeedValueText", "X1", 36, UiKit::kText, true), 2);
  UiKit::At(view->gameSpeedValueText->gameObject(), 62, 30, 96, 42);
}

void BuildSideControls(engine::Scene& scene, GameObject* root, GameView* view) {
  // Revives left, and the countdown to the next one under it.
  Image* revives = UiKit::Panel(root, "revivePanel", UiKit::kShade, 28);
  UiKit::At(revives->gameObject(), kMargin, kSideY, 258, 56);
  Image* heart = UiKit::Icon(revives->gameObject(), "reviveIcon", "Sprites/UI/Icon_Revive", UiKit::kGem, "♥");
  UiKit::At(heart->gameObject(), 8, 8, 40, 40);
  view->remainRetriveTxt = UiKit::Label(revives->gameObject(), "remainRetriveTxt", "", 28, UiKit::kText, true);
  view->remainRetriveTxt->options.align = engine::TextAlign::Left;
  UiKit::At(view->remainRetriveTxt->gameObject(), 56, 6, 194, 44);
  Image* timerPill = UiKit::Panel(root, "retriveTimer", UiKit::kShade, 20);
  UiKit::At(timerPill->gameObject(), kMargin + 20, kSideY + 60, 160, 40);
  view->retriveTimerTxt = UiKit::Label(timerPill->gameObject(), "retriveTimerTxt", "", 26, UiKit::kCyan, true);
  UiKit::Stretch(view->retriveTimerTxt->gameObject(), 8, 2, 8, 2);
  // The pill, not its label, is switched off, so background and text disappear together.
  timerPill->gameObject()->SetActive(false);

  // Research and cards during a battle, once the player has them, and the extra-gold offer.
  UiKit::KitButton cards = UiKit::Button(root, "cardsButtonIngame", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Cards", "♠");
  // The three side buttons are laid out from the right edge in steps of 88 px (80 wide, 8 apart):
  // cards at 628, research at 540, extra gold at 452. A hidden one leaves its gap, since nothing
  // closes the row up.
  UiKit::At(cards.object, 720 - kMargin - 80, kSideY, 80, 80);
  cards.button->AddListener([view] { view->ShowCards(); });
  view->cardsButtonIngame = cards.object;
  // Stays hidden until the generator's cardsUnlocked signal, connected in Connect, switches it on.
  // The research button below works the same way through researchUnlocked.
  cards.object->SetActive(false);
  UiKit::KitButton research =
      UiKit::Button(root, "researchButtonIngame", UiKit::ButtonStyle::Blue, "", "Sprites/UI/Icon_Research", "⚗");
  UiKit::At(research.object, 720 - kMargin - 168, kSideY, 80, 80);
  research.button->AddListener([view] { view->ShowResearch(); });
  view->researchButtonIngame = research.object;
  research.object->SetActive(false);
  UiKit::KitButton extra =
      UiKit::Button(root, "extraGoldBtn", UiKit::ButtonStyle::Orange, "", UiKit::CurrencyIcon(UiKit::Currency::Gold), "+");
  UiKit::At(extra.object, 720 - kMargin - 256, kSideY, 80, 80);
  extra.button->AddListener([view] { view->ShowExtraGold(); });
  view->extraGoldBtn = extra.object;
  // The countdown label is handed to the BoostButton component on the same object; only the
  // label's place and look are decided here.
  auto* boost = extra.object->AddComponent<BoostButton>();
  boost->text = UiKit::Outlined(UiKit::Label(extra.object, "boostTimerTxt", "", 24, UiKit::kGold, true), 2);
  UiKit::Fixed(boost->text->gameObject(), {0.5f, 1}, {0, 18}, {130, 30});

  // The enemy this wave brings for the first time: tap for what it is.
  GameObject* enemy = UiKit::Node(root, "enemyInfoButtonObj");
  UiKit::At(enemy, kMargin, kSideY + 112, 116, 116);
  Image* catcher = enemy->AddComponent<Image>();
  // A fully transparent image gives the button a 116 px square to be tapped on. The ring, disc,
  // picture and badge above it turn their own raycasts off, so taps land here.
  catcher->color = Color::Clear();
  auto* enemyButton = enemy->AddComponent<engine::Button>();
  enemyButton->AddListener([view] { view->ShowNewEnemyInfoPopUp(); });
  enemy->AddComponent<Quorvik::ClickButtonEffectMenu>();
  // The animation scales this child and not the button, so the tap area keeps its size while the
  // picture grows and shrinks.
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
  UiKit::Localized(badge->gameObject(), "newTxt", "NEW_ENEMY_BADGE", 22, UiKit::kText);
  UiKit::Stretch(badge->gameObject()->Find("newTxt"), 2, 0, 2, 0);
  // Each way takes 0.6 s, so a full pulse lasts 1.2 s and peaks at 116 * 1.08, about 125 px. It
  // loops without end and in real time, so the battle speed does not change its rhythm.
  scene.tweens()
      .FromTo(1, 1.08f, 0.6f, [pulse](float s) { pulse->transform()->localScale = {s, s, 1}; })
      ->SetEase(engine::Ease::InOutQuad)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      ->SetUpdate(true)
      ->SetTarget(pulse);
  view->enemyInfoButtonObj = enemy;
  // Hidden until an enemy is introduced. Connect's started handler reads this active state to tell
  // whether an introduction is already on show.
  enemy->SetActive(false);

  // The advertisement coin: pays gems for an advertisement, gone after ten seconds.
  GameObject* coin = UiKit::Node(root, "coinX4Random");
  UiKit::At(coin, 720 - kMargin - 112, kSideY + 150, 112, 112);
  Image* coinCatcher = coin->AddComponent<Image>();
  // Again an invisible tap area, kept on the outer object so that the bobbing child does not carry
  // it up and down.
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
  // Has to follow the Stretch of this object, since Bob takes the current position as the resting
  // one.
  Bob(scene, bob, 8, 0.7f);
  view->coinX4Random = coin;
  // It pays through an advertisement, which needs the network.
  coin->AddComponent<HideObjectIfNoInternet>();
  coin->SetActive(false);
}

void BuildBanners(GameObject* root, GameView* view) {
  GameObject* wave = UiKit::Node(root, "waveStartInfoObj");
  UiKit::At(wave, 0, kBannerY, 720, 112);
  Image* band = wave->AddComponent<Image>();
  band->color = Color::Hex(0x08111F, 0.86f);
  band->raycastTarget = false;
  // The two strips are 4 px high, so the second one, at 108, ends flush with the banner's 112 px.
  // The comparison with 0 below is exact because y comes straight from these literals.
  for (float y : {0.0f, 108.0f}) {
    Image* line = UiKit::Panel(wave, y == 0 ? "lineTop" : "lineBottom", UiKit::kTeal, 0);
    line->raycastTarget = false;
    UiKit::At(line->gameObject(), 0, y, 720, 4);
  }
  view->waveStartInfoTxt = UiKit::Outlined(UiKit::Label(wave, "waveStartInfoTxt", "", 64, UiKit::kText, true));
  UiKit::Stretch(view->waveStartInfoTxt->gameObject(), 20, 8, 20, 8);
  wave->AddComponent<BannerAnimation>();
  view->waveStartInfoObj = wave;
  wave->SetActive(false);

  GameObject* boss = UiKit::Node(root, "bossIncommingObj");
  // 424 + 124 = 548 puts it 12 px under the wave banner, so a boss wave can show both without
  // overlap.
  UiKit::At(boss, 90, kBannerY + 124, 540, 84);
  Image* red = boss->AddComponent<Image>();
  red->color = Color::Hex(0xC0392B, 0.95f);
  red->cornerRadius = 26;
  red->raycastTarget = false;
  Text* warn = UiKit::Outlined(UiKit::Localized(boss, "bossIncommingTxt", "BOSS_INCOMING", 44, UiKit::kText), 2);
  UiKit::Stretch(warn->gameObject(), 16, 6, 16, 6);
  auto* banner = boss->AddComponent<BannerAnimation>();
  // Set on this banner alone; the wave banner keeps the component's own default hold time.
  banner->holdSeconds = 2.2f;
  view->bossIncommingObj = boss;
  boss->SetActive(false);
}

void BuildTurretBars(GameObject* root, GameView* view) {
  GameObject* shield = UiKit::Node(root, "turretShieldBar");
  UiKit::At(shield, 24, kShieldY, 672, kShieldH);
  view->turretShieldHPSlider = UiKit::ProgressBar(shield, "turretShieldHPSlider", UiKit::kBlue, "Sprites/UI/BarFill_Blue");
  UiKit::Stretch(view->turretShieldHPSlider->gameObject());
  view->turretShieldHpText = UiKit::Outlined(UiKit::Label(shield, "turretShieldHpText", "", 24, UiKit::kText, true), 2);
  UiKit::Stretch(view->turretShieldHpText->gameObject(), 0, 0, 0, 0);
  // Slider and text share this parent, so one switch shows or hides the whole shield bar. It
  // starts off, unlike the health bar below.
  shield->SetActive(false);

  GameObject* hp = UiKit::Node(root, "turretHPBar");
  UiKit::At(hp, 24, kHpY, 672, kHpH);
  view->turretHPSlider = UiKit::ProgressBar(hp, "turretHPSlider", UiKit::kGreen, "Sprites/UI/BarFill_Red");
  UiKit::Stretch(view->turretHPSlider->gameObject());
  Image* heart = UiKit::Icon(hp, "hpIcon", "Sprites/UpgradeIcons/HP", UiKit::kGem, "♥");
  // The heart is 46 + 12 = 58 px on a 46 px bar and starts at -6, so it stands out by 6 px above,
  // below and to the left.
  UiKit::At(heart->gameObject(), -6, -6, kHpH + 12, kHpH + 12);
  view->turretHpText = UiKit::Outlined(UiKit::Label(hp, "turretHpText", "", 30, UiKit::kText, true), 2);
  // Equal insets on both sides keep the figures centred on the bar, although the heart is only on
  // the left.
  UiKit::Stretch(view->turretHpText->gameObject(), 40, 0, 40, 0);
}

// The board's tabs: a teal strip along the chosen tab's top, the label lit cyan.
constexpr UpgradeScreenParts::TabLook kBoardTabLook{
    .height = kTabsH, .idle = {6, 10, 6, 10}, .chosen = {6, 6, 6, 10},
    .strip = UiKit::kTeal, .stripAnchor = {0.5f, 0}, .stripPosition = {0, 3}, .stripSize = {100, 6},
    .iconY = 42, .chosenIconY = 36, .labelY = 86, .labelH = 32, .chosenLabel = UiKit::kCyan};

MainBoard* BuildBoard(engine::Scene& scene, GameObject* root, GameView* view) {
  GameObject* boardObject = UiKit::Node(root, "MainBoard");
  UiKit::At(boardObject, 0, kBoardY, 720, kBoardH);
  auto* board = boardObject->AddComponent<MainBoard>();
  // This is a pool template name and not an object, so RegisterTemplates has to run before the
  // board asks for a row. Build calls it first for that reason.
  board->itemTemplate = BattleScreenScene::kRowTemplate;
  // The panel runs past the screen's bottom, so only its top corners are rounded on screen.
  Image* edge = UiKit::Panel(boardObject, "boardEdge", UiKit::kPanelEdge, 30);
  // The edge panel starts 3 px higher than the board panel drawn over it, and that strip is what
  // shows as the border line along the top.
  UiKit::At(edge->gameObject(), 0, -3, 720, kBoardH + 40);
  Image* back = UiKit::Panel(boardObject, "boardPanel", UiKit::kBackground, 28);
  UiKit::At(back->gameObject(), 0, 0, 720, kBoardH + 40);

  GameObject* content = UiKit::Node(boardObject, "upgradeContentHolder");
  UiKit::At(content, 0, 0, 720, kTabsY);
  // Content and tabs sit in separate holders so that they can be switched separately from the
  // board. The startupFinished handler hides both for a new player.
  view->upgradeContentHolder = content;

  // The turret's attack, health and attack speed.
  UpgradeScreenParts::BuildStats(content, 10, kStatsH - 4, *board);

  GameObject* pages = UiKit::Node(content, "pages");
  UiKit::At(pages, 0, kPagesY, 720, kPagesH);
  UpgradeScreenParts::BuildPages(scene, pages, *board, UpgradeItem::TYPE::IN_GAME, 0, "allieseObjectRoot");

  GameObject* tabs = UiKit::Node(boardObject, "upgradeTabsHolder");
  UiKit::At(tabs, 0, kTabsY, 720, kTabsH);
  Image* tabsBack = UiKit::Panel(tabs, "tabsBack", UiKit::kPanel, 0);
  tabsBack->raycastTarget = false;
  UiKit::At(tabsBack->gameObject(), 0, 0, 720, kTabsH + 40);
  view->upgradeTabsHolder = tabs;
  MainBoard* b = board;
  UpgradeScreenParts::BuildTabs(scene, tabs, kBoardTabLook, {"atkTab", "defenseTab", "resourceTab", "alliesTab"}, *board,
                                [b](MainBoard::Tab tab) { b->ShowTab(tab); });
  // Connect reads the board from here to refresh its values, so it must be set before the signals
  // are connected.
  view->mainBoard = board;
  return board;
}

// The pop-up fills the view and is made last in BuildGameView, so it lies over the board and the
// other controls. ViewStates finds it by its object name, so that string must stay the same in
// both places.
EnemyInfoPopUpController* BuildEnemyInfo(GameObject* root) {
  GameObject* popUp = UiKit::Node(root, "EnemyInfoPopUpController");
  UiKit::Stretch(popUp);
  // The shade takes every tap, so nothing behind the pop-up is pressed while it is open.
  Image* shade = popUp->AddComponent<Image>();
  shade->color = UiKit::kShade;
  auto* controller = popUp->AddComponent<EnemyInfoPopUpController>();

  GameObject* c = UiKit::Card(popUp, "cardEdge", 60, 230, 600, 800);
  Text* title = UiKit::Localized(c, "titleTxt", "ENEMY_INFO_TITLE", 32, UiKit::kGold);
  UiKit::At(title->gameObject(), 24, 24, 546, 44);
  controller->enemyNameTxt = UiKit::Label(c, "enemyNameTxt", "", UiKit::kTitleSize, UiKit::kText, true);
  UiKit::At(controller->enemyNameTxt->gameObject(), 24, 74, 546, 64);
  Image* disc = UiKit::Panel(c, "imageDisc", UiKit::kBackground, 1000);
  disc->raycastTarget = false;
  // The card's content is laid out for a width of 594 (24 + 546 + 24), so a 300 px disc is centred
  // at x = 147. The close button uses the same sum and lands at 137.
  UiKit::At(disc->gameObject(), (594 - 300) / 2.0f, 152, 300, 300);
  controller->enemyImage = UiKit::Panel(disc->gameObject(), "enemyImage", Color::White(), 0);
  controller->enemyImage->raycastTarget = false;
  controller->enemyImage->preserveAspect = true;
  UiKit::Stretch(controller->enemyImage->gameObject(), 36, 36, 36, 36);
  controller->enemyDescriptionTxt = UiKit::Label(c, "enemyDescriptionTxt", "", UiKit::kBodySize, UiKit::kTextDim, false);
  controller->enemyDescriptionTxt->options.wrap = true;
  // Aligned to the top, so a short description starts right under the picture instead of floating
  // in the middle of its 150 px box, which ends at 626, 24 px above the button.
  controller->enemyDescriptionTxt->options.valign = engine::TextVAlign::Top;
  UiKit::At(controller->enemyDescriptionTxt->gameObject(), 36, 476, 522, 150);
  UiKit::KitButton close = UiKit::LocalizedButton(c, "closePopUpBtn", UiKit::ButtonStyle::Green, "GOT_IT");
  UiKit::At(close.object, (594 - 320) / 2.0f, 650, 320, UiKit::kButtonHeight);
  close.button->AddListener([controller] { controller->ClosePopUp(); });
  // Switched off last, once its parts are in place.
  popUp->SetActive(false);
  return controller;
}

// The order of the calls is the order of the layers: what is built later lies over what came
// before. The floating text layer therefore comes first and the enemy pop-up last.
GameView* BuildGameView(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "GameView");
  UiKit::Stretch(root);
  auto* group = UiKit::Group(root, false);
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

// The bar hangs on the canvas and not under the GameView, so hiding the battle screen does not
// hide it. The view still holds pointers to the bar and its three amounts.
GameObject* BuildHomeBar(GameObject* canvas, GameView* view) {
  GameObject* bar = UiKit::Node(canvas, "mainMenuResourcesHolder");
  UiKit::At(bar, 0, 0, 720, kHomeChipY * 2 + UiKit::kChipHeight);
  const std::array<std::pair<const char*, UiKit::Currency>, 3> chips{
      {{"homeGoldChip", UiKit::Currency::Gold}, {"homeGemChip", UiKit::Currency::Gem}, {"homeCrystalChip", UiKit::Currency::Crystal}}};
  const std::array<const char*, 3> names{"homeMenu_goldTxt", "homeMenu_gemTxt", "homeMenu_crystalTxt"};
  std::array<Text*, 3> texts{};
  // The chips, the names, the x positions and the view's fields assigned below are matched by
  // index alone. Reordering one list without the others puts an amount under the wrong icon.
  for (size_t i = 0; i < chips.size(); ++i) {
    UiKit::CurrencyChip chip = UiKit::Chip(bar, chips[i].first, chips[i].second);
    UiKit::At(chip.object, kHomeChipX[i], kHomeChipY, kHomeChipW, UiKit::kChipHeight);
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
  // Everything below hangs under this view's object, outside the GameView, so the guide can be
  // shown without the battle screen.
  auto* view = ShadedView<TWUpView>(canvas, "TWUpView", false);
  GameObject* root = view->gameObject();

  GameObject* c = UiKit::Card(root, "cardEdge", 48, 290, 624, 680);
  view->titleTxt = UiKit::Label(c, "titleTxt", "", UiKit::kTitleSize - 8, UiKit::kText, true);
  UiKit::At(view->titleTxt->gameObject(), 24, 28, 570, 60);

  // Builds one picture-and-text block and returns only its text, the part the view fills later.
  // Each block is 196 px high, so starting at 112 and 324 leaves 16 px between them, and the
  // second ends at 520, 24 px above the button.
  auto section = [c](const char* name, float y, const std::string& icon, const char* symbol, Color color) {
    Image* pill = UiKit::Panel(c, std::string(name) + "Panel", UiKit::kPanelLight, 24);
    pill->raycastTarget = false;
    UiKit::At(pill->gameObject(), 24, y, 570, 196);
    Image* picture = UiKit::Icon(pill->gameObject(), "icon", icon, color, symbol);
    UiKit::At(picture->gameObject(), 20, 20, 88, 88);
    Text* text = UiKit::Label(pill->gameObject(), name, "", UiKit::kBodySize, UiKit::kText, false);
    text->options.wrap = true;
    text->options.align = engine::TextAlign::Left;
    text->options.valign = engine::TextVAlign::Top;
    UiKit::At(text->gameObject(), 124, 22, 426, 160);
    return text;
  };
  view->factoryTxt = section("factoryTxt", 112, "Sprites/UI/Icon_Factory", "⚒", UiKit::kGold);
  view->battleTxt = section("battleTxt", 324, "Sprites/UI/Icon_Battle", "⚔", UiKit::kTeal);

  UiKit::KitButton close = UiKit::LocalizedButton(c, "hideViewBtn", UiKit::ButtonStyle::Green, "GOT_IT");
  UiKit::At(close.object, (618 - 320) / 2.0f, 544, 320, UiKit::kButtonHeight);
  close.button->AddListener([view] { view->HideView(); });
  // Comes after the title and both section texts exist, because they were created empty.
  view->SetLangText();
  return view;
}

// The reward coins fly in the world, above the battlefield's sprites.
void BuildCoinStream(engine::Scene& scene, GameView* view) {
  // Source, target and stream are plain scene objects and not canvas nodes, so their positions and
  // the 0.5 coin size are in world units.
  GameObject* target = scene.CreateObject("CoinFXTarget");
  target->AddComponent<CoinFXTarget>();
  GameObject* source = scene.CreateObject("CoinVfxSource");
  GameObject* stream = scene.CreateObject("GetCoinVfx");
  auto* vfx = stream->AddComponent<GetCoinVfx>();
  vfx->source = source->transform();
  vfx->target = target->transform();
  for (int i = 0; i < kFlyCoins; ++i) {
    // All eight coins are made up front as children of the stream and left inactive, so a reward
    // needs no new objects.
    GameObject* coin = scene.CreateObject("FlyCoin", stream);
    auto* sprite = coin->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "Sprites/Pickups/Coin";
    sprite->size = {0.5f, 0.5f};
    // Below the 950 of the bursts from BuildBurst, so sparks are drawn over flying coins.
    sprite->sortingOrder = 900;
    vfx->coinObjectList.push_back(coin->AddComponent<FlyCoin>());
    coin->SetActive(false);
  }
  view->getCoinVfx = vfx;
  view->coinVfxSource = source;
}

// The "+N" of one currency, shown under its counter by the game controller's additions.
Text* BuildGainLabel(GameObject* canvas, const std::string& name, Color color, GameObject* battleChip,
                     GameObject* homeChip, GameView* view) {
  // Parented to the canvas, because the same label serves the battle screen and home. No position
  // is set here; GainLabel is given both chips and the battle view instead.
  GameObject* holder = UiKit::Node(canvas, name);
  Text* text = UiKit::FitAmount(UiKit::Outlined(UiKit::Label(holder, name + "Txt", "", 30, color, true), 3));
  UiKit::Stretch(text->gameObject());
  auto* gain = holder->AddComponent<GainLabel>();
  gain->battleChip = battleChip;
  gain->homeChip = homeChip;
  gain->battleView = view;
  // The holder is hidden but the text is what gets returned, so code that holds the text has to
  // reach the holder through it.
  holder->SetActive(false);
  return text;
}

// Each burst shrinks to 30 percent of its size and spreads at half to full speed: the click effect
// goes from 0.12 to 0.036 and flies at 1.2 to 2.4. Unlike the upgrade effect it is one lasting
// object, with no playOnEnable and no removal timer.
engine::ParticleSystem* BuildBurst(engine::Scene& scene, const char* name, Color color, int count, float size, float speed) {
  GameObject* fx = scene.CreateObject(name);
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  particles->startColor = color;
  particles->endColor = {color.r, color.g, color.b, 0};
  particles->startSize = size;
  particles->endSize = size * 0.3f;
  particles->burstCount = count;
  particles->lifetime = 0.45f;
  particles->speedMin = speed * 0.5f;
  particles->speedMax = speed;
  particles->duration = 0.05f;
  // Over the battlefield's sprites, pickups and floating effects.
  particles->sortingOrder = 950;
  return particles;
}

// Needs the finished GameView and home bar, since it finds the chips by name in both. The plain
// coin has no label of this kind, only gold, gems and crystals do.
void BuildGainEffects(engine::Scene& scene, GameObject* canvas, GameManager& gm, GameView* view, GameObject* homeBar) {
  GameObject* root = view->gameObject();
  gm.goldEffectTxt = BuildGainLabel(canvas, "goldEffect", UiKit::kGold, root->Find("goldChip"), homeBar->Find("homeGoldChip"), view);
  gm.gemsEffectTxt = BuildGainLabel(canvas, "gemsEffect", Color::Hex(0xFF7AD9), root->Find("gemChip"),
                                    homeBar->Find("homeGemChip"), view);
  gm.crystalsEffectTxt = BuildGainLabel(canvas, "crystalsEffect", UiKit::kCrystal, root->Find("crystalChip"),
                                        homeBar->Find("homeCrystalChip"), view);
  gm.clickFx = BuildBurst(scene, "clickFx", Color::Hex(0xFFF4C2), 10, 0.12f, 2.4f);
  gm.gemsFx = BuildBurst(scene, "gemsFx", Color::Hex(0xFF7AD9), 18, 0.16f, 3.2f);
  // Added after clickFx is set, so the effect is in place by the time the component looks for it
  // on the game controller.
  gm.gameObject()->AddComponent<ClickFxOnTap>();
}

// Every floating text of the battle screen goes through one stack, so texts that appear together in
// one place stand one above the other.
void SpawnText(engine::Scene* scene, GameObject* layer, FloatingTextStack& stack, const char* templateName,
               const std::string& text, FloatingText::TYPE type, engine::Vector3 at) {
  // The pool may return nothing, or an object without a FloatingText; in either case the text is
  // dropped and the caller goes on.
  GameObject* o = scene->pool().Spawn(templateName, at, layer);
  auto* floating = o ? o->GetComponent<FloatingText>() : nullptr;
  if (!floating) return;
  floating->PlaceAtWorld(at);
  // The stack starts from the screen position that PlaceAtWorld has just set and returns the one
  // to use, so this line has to stay between placing the text and starting it with InitText.
  if (auto* rt = engine::RectTransform::Of(o)) rt->anchoredPosition = stack.Place(rt->anchoredPosition, engine::Time::time);
  floating->InitText(text, type);
}

// The battle screen follows the game controller, the battle object and the battle's parts.
void Connect(engine::Scene& scene, GameManager& gm, UIManager& ui, GameView* view, GameObject* layer) {
  // Captured by pointer in the valuesChanged handler, so BuildBoard must have run by now.
  MainBoard* board = view->mainBoard;
  engine::Scene* s = &scene;
  // The handlers capture raw pointers to the view, and the view holds their connections in this
  // list. A new handler belongs here too, so that its connection is kept with the object it uses.
  auto& links = view->links;
  links.push_back(gm.currencyChanged.Connect([view] { view->RefreshCurrencyText(); }));
  links.push_back(gm.speedChanged.Connect([view] { view->RefreshSpeedText(); }));
  links.push_back(gm.reviveCountdownReset.Connect([view](float seconds) { view->timer = seconds; }));
  // Shared ownership, because the stack is a local here but has to live as long as the handlers.
  // The gift, damage and effect handlers copy the same pointer, which is how texts from different
  // sources avoid each other.
  auto stack = std::make_shared<FloatingTextStack>();
  links.push_back(gm.giftShown.Connect([s, layer, stack](const std::string& text, GiftItem::TYPE type, engine::Vector3 at) {
    SpawnText(s, layer, *stack, BattleScreenScene::kGiftTextTemplate, text,
              FloatingText::TypeFromGift(static_cast<int>(type)), at);
  }));
  // Runs once the saved values are in, so the amounts and revives are refreshed from loaded data
  // and not from the defaults the view was built with.
  links.push_back(gm.startupLoaded.Connect([view] {
    view->RefreshCurrencyText();
    view->RefreshRetriveText();
    // The countdown runs whenever the game runs: a player who starts with revives missing gets
    // them back at home too.
    if (GameManager::instance && GameManager::instance->remainRetrive < GameView::kMaxRevives) view->ActiveTimer();
  }));
  links.push_back(gm.startupFinished.Connect([view](bool newPlayer) {
    if (newPlayer) {
      // A parameter here is called ui as well, yet ui::SetActive still means the namespace,
      // because a name before :: is looked up only among namespaces and types.
      for (GameObject* o : {view->settingBtn, view->gameSpeedBtn, view->extraGoldBtn, view->upgradeTabsHolder,
                            view->upgradeContentHolder})
        ui::SetActive(o, false);
    } else {
      // The board's two holders are left alone in this branch: they are built active, so only the
      // new-player branch has to touch them.
      for (GameObject* o : {view->settingBtn, view->gameSpeedBtn, view->extraGoldBtn}) ui::SetActive(o, true);
    }
  }));
  // Without a data manager at this moment the board gets no refresh on value changes; nothing
  // connects it later.
  if (DataManager* data = gm.dataManager)
    links.push_back(data->valuesChanged.Connect([board] {
      if (board) board->RefreshValues();
    }));

  // BattleScene::Build sets the turret and the generator, so it has to run before this screen is
  // built. When either is still null its links are left out silently, and its bars or wave texts
  // stay as built.
  if (TurretController* turret = gm.turretController) {
    links.push_back(turret->healthChanged.Connect([view](float c, float m) { view->UpdateTurretHPSlider(c, m); }));
    links.push_back(turret->shieldChanged.Connect([view](float c, float m) { view->UpdateTurretShieldHPSlider(c, m); }));
  }
  if (EnemyGenerator* generator = gm.enemyGenerator) {
    // Returns a handler bound to one template, so damage and effect texts share the code and
    // differ only in the template name. The name is captured as a pointer, so it must refer to a
    // string that outlives the handler, as the class constants do.
    auto text = [s, layer, stack](const char* templateName) {
      return [s, layer, stack, templateName](const std::string& t, FloatingTextKind kind, engine::Vector3 at) {
        SpawnText(s, layer, *stack, templateName, t, kind, at);
      };
    };
    links.push_back(generator->damageShown.Connect(text(BattleScreenScene::kAttackTextTemplate)));
    links.push_back(generator->effectShown.Connect(text(BattleScreenScene::kEffectTextTemplate)));
    links.push_back(generator->enemyIntroduced.Connect([view](int id) { view->ShowNewEnemyInfo(id); }));
    // The same call as for a new enemy, with -1 in place of an id to say that there is none any
    // more.
    links.push_back(generator->enemyIntroductionOver.Connect([view] { view->ShowNewEnemyInfo(-1); }));
    // The translation is looked up each time a wave starts, so a change of language shows from the
    // next banner on.
    links.push_back(generator->waveStarted.Connect([view](int wave) { view->ShowWaveStartInfo(UiKit::Format(engine::Localization::Get("WAVE_BANNER"), std::to_string(wave))); }));
    links.push_back(generator->waveProgress.Connect([view](int wave, float progress) {
      view->RefreshWaveText(wave);
      view->RefreshWaveProgress(progress);
    }));
    links.push_back(generator->bossAppeared.Connect([view] { view->ShowBossIncomming(); }));
    links.push_back(generator->cardsUnlocked.Connect([view] { ui::SetActive(view->cardsButtonIngame, true); }));
    links.push_back(generator->researchUnlocked.Connect([view] { ui::SetActive(view->researchButtonIngame, true); }));
  }

  BattleDirector* director = BattleScene::Director(scene);
  // The links after this point depend on the director, and a scene without a battle leaves here. A
  // link that does not need the director belongs above this line.
  if (!director) return;
  UIManager* manager = &ui;
  links.push_back(director->started.Connect([view, manager] {
    // The battle may already have introduced its first wave's enemy: that button stays.
    const bool introduced = view->enemyInfoButtonObj && view->enemyInfoButtonObj->activeSelf();
    // The button's state is read before InitView and restored after it. The id is read again only
    // after InitView, so InitView must leave currentNewEnemyID as it was.
    view->InitView();
    if (introduced) view->ShowNewEnemyInfo(view->currentNewEnemyID);
    // A battle started without the battle button (a developer key) still shows its screen, as the
    // battle button would: home and the tab bar make way.
    if (!view->IsShown()) {
      // Home and the tab bar are each checked for null and for being shown, so this also works
      // where only one of them has been built.
      if (manager->homeView && manager->homeView->IsShown()) manager->homeView->HideView();
      if (manager->homeTab && manager->homeTab->IsShown()) manager->homeTab->HideView();
      view->ShowView();
    }
  }));
  links.push_back(director->stopped.Connect([view] {
    // Closed before the view hides, so the pop-up is not still open when the next battle shows the
    // screen.
    if (view->enemyInfoPopUpControllerInst && view->enemyInfoPopUpControllerInst->IsOpen())
      view->enemyInfoPopUpControllerInst->ClosePopUp();
    view->HideView();
  }));
}

}  // namespace

// Builds the row for both places an upgrade is sold. IN_GAME gets a coin price, a green button and
// the turret effect; any other type gets a gold price, an orange button and no effect template.
GameObject* BattleScreenScene::BuildUpgradeRow(engine::Scene& scene, UpgradeItem::TYPE type) {
  const bool battle = type == UpgradeItem::TYPE::IN_GAME;
  GameObject* row = UiKit::TemplateRoot(scene, "UpgradeItem");
  UiKit::Fixed(row, {0, 0}, {0, 0}, {kRowW, kUpgradeRowH}, {0, 0});
  auto* item = row->AddComponent<UpgradeItem>();
  item->type = type;
  if (battle) item->upgradeFxTemplate = kUpgradeFxTemplate;

  Image* back = UiKit::Panel(row, "background", UiKit::kPanel, 22);
  back->raycastTarget = false;
  UiKit::Stretch(back->gameObject());
  Image* disc = UiKit::Panel(row, "iconDisc", UiKit::kBackground, 1000);
  disc->raycastTarget = false;
  UiKit::At(disc->gameObject(), 12, 12, 80, 80);
  item->upgradeImage = UiKit::Panel(disc->gameObject(), "upgradeImage", Color::White(), 0);
  item->upgradeImage->raycastTarget = false;
  item->upgradeImage->preserveAspect = true;
  UiKit::Stretch(item->upgradeImage->gameObject(), 8, 8, 8, 8);

  item->itemName = UiKit::Label(row, "itemName", "", 28, UiKit::kText, true);
  item->itemName->options.align = engine::TextAlign::Left;
  UiKit::At(item->itemName->gameObject(), 106, 10, 330, 40);
  item->currentValueTxt = UiKit::Label(row, "currentValueTxt", "", 28, UiKit::kText, false);
  item->currentValueTxt->options.align = engine::TextAlign::Left;
  UiKit::At(item->currentValueTxt->gameObject(), 106, 54, 134, 40);
  // Repeats the colour that currentValueTxt was created with, so the two have to change together.
  item->valueColor = UiKit::kText;
  Text* arrow = UiKit::Label(row, "arrow", "→", 28, UiKit::kTextDim, true);
  // Columns of the value line: current value from 106 to 240, arrow to 274, next value from 276 to
  // 436, which is also where the name above ends. The button takes the last 244 px of the row.
  UiKit::At(arrow->gameObject(), 240, 54, 34, 40);
  item->nextValueTxt = UiKit::Label(row, "nextValueTxt", "", 28, UiKit::kGreen, true);
  item->nextValueTxt->options.align = engine::TextAlign::Left;
  UiKit::At(item->nextValueTxt->gameObject(), 276, 54, 160, 40);

  UiKit::Currency money = battle ? UiKit::Currency::Coin : UiKit::Currency::Gold;
  UiKit::KitButton buy = UiKit::Button(row, "upgradeBtn", battle ? UiKit::ButtonStyle::Green : UiKit::ButtonStyle::Orange,
                                       "0", UiKit::CurrencyIcon(money), UiKit::CurrencySymbol(money), 30);
  UiKit::At(buy.object, kRowW - 12 - 232, 10, 232, 84);
  UiKit::Fixed(buy.icon->gameObject(), {0, 0.5f}, {16, -4}, {52, 52}, {0, 0.5f});
  // The icon covers 16 to 68, so the price starts at 76 with 8 px between them. FitAmount then
  // works within what is left of the 232 px.
  UiKit::Stretch(buy.label->gameObject(), 76, 6, 14, 14);
  buy.label->gameObject()->name = "priceUpdateTxt";
  buy.label->options.outline = 2;
  UiKit::FitAmount(buy.label);
  item->upgradeBtn = buy.button;
  item->upgradeBtnFace = buy.background;
  // The two sprite names are set as a pair or not at all. If the button has no sprite or the grey
  // one is missing, both stay unset, so a row never holds a disabled look without the normal one
  // to go back to.
  if (!buy.background->sprite.empty() && UiKit::HasSprite("Sprites/UI/Button_Grey")) {
    item->upgradeBtnSprite = buy.background->sprite;
    item->upgradeBtnDisabledSprite = "Sprites/UI/Button_Grey";
  }
  item->priceUpdateTxt = buy.label;
  AddRowButtonBindings(item, buy.button);
  return row;
}

// Hands the pool builder functions under the names that SpawnText, the board and the upgrade rows
// use. Each builder receives the scene as an argument, so no scene is stored here.
void BattleScreenScene::RegisterTemplates() {
  engine::ObjectPool::RegisterTemplate(kGiftTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "GiftFloatingText", 34); });
  engine::ObjectPool::RegisterTemplate(kAttackTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "AttackFloatingText", 28); });
  engine::ObjectPool::RegisterTemplate(kEffectTextTemplate, [](engine::Scene& s) { return BuildFloatingText(s, "EffectFloatingText", 34); });
  engine::ObjectPool::RegisterTemplate(kRowTemplate, [](engine::Scene& s) { return BuildUpgradeRow(s, UpgradeItem::TYPE::IN_GAME); });
  engine::ObjectPool::RegisterTemplate(kFactoryRowTemplate, [](engine::Scene& s) { return BuildUpgradeRow(s, UpgradeItem::TYPE::FACTORY); });
  // Passed directly because its signature already fits; the others need a lambda to fix a name, a
  // size or a row type.
  engine::ObjectPool::RegisterTemplate(kUpgradeFxTemplate, BuildTurretUpgradeFx);
}

void BattleScreenScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  // Without a canvas nothing at all is done: no templates are registered, and ui.gameView and
  // ui.twUpView keep their earlier values.
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("BattleScreenScene: the scene has no \"Canvas\" object; the battle screen is not built");
    return;
  }
  RegisterTemplates();
  GameView* view = BuildGameView(scene, canvas);
  // Looked up by the name given in BuildGameView. SpawnText uses this object as the parent of the
  // texts it spawns.
  GameObject* layer = view->gameObject()->Find("FloatingTexts");
  GameObject* homeBar = BuildHomeBar(canvas, view);
  BuildGainEffects(scene, canvas, gm, view, homeBar);
  TWUpView* guide = BuildTWUp(canvas);
  BuildCoinStream(scene, view);
  ui.gameView = view;
  ui.twUpView = guide;
  // Waits until the home bar and the other parts are attached to the view, so the labels it may
  // write to exist.
  view->SetLangText();
  // Comes last, so a signal cannot reach a view that is only half built.
  Connect(scene, gm, ui, view, layer);
}

// Adds a key only for what exists, so a missing key means not built and false means built but
// hidden. If two views of one type exist, the later one in the list overwrites the earlier.
void BattleScreenScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All()) {
    if (dynamic_cast<GameView*>(view)) views["GameView"] = view->IsShown();
    else if (dynamic_cast<TWUpView*>(view)) views["TWUpView"] = view->IsShown();
  }
  // The pop-up is reported from its object and not from the view list. Being active in the
  // hierarchy also depends on its parents, so the value is false whenever an object above it is
  // switched off.
  if (engine::Scene* scene = engine::Scene::current())
    if (GameObject* popUp = scene->FindObject("EnemyInfoPopUpController", true))
      views["EnemyInfoPopUpController"] = popUp->activeInHierarchy();
}
