/*
 * Builds the screens that close a battle (advert, revive, result, reward pop-up, boss offer) out
 * of UI nodes and wires them to the battle. Each builder creates one tree, hands its widgets to
 * the view component through public fields and connects the buttons to that view's methods. Build
 * runs them in order, publishes the results in the UIManager, then registers the ad rewards and
 * connects the turret, enemy generator and director signals that open or close the screens. The ad
 * callbacks reach most screens through the UIManager fields, so those must be set for a reward to
 * arrive. ViewStates reports which of the screens are showing.
 */
#include "game/scene/BattleEndScene.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleDirector.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/core/GameManager.h"
#include "game/scene/BattleScene.h"
#include "game/scene/ShadedView.h"
#include "game/services/AdsControl.h"
#include "game/services/HideObjectIfNoInternet.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/AdView.h"
#include "game/ui/battleend/FinishGameMultiplierWheelObjectController.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/battleend/RetriveView.h"
#include "game/ui/battleend/RewardBossPopUpController.h"
#include "game/ui/battleend/RewardView.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

constexpr int kAdCanvasOrder = 1000;  // the advert covers every other screen
constexpr Color kDanger = Color::Hex(0xFF6B5E);

// Centred on the parent's centre, offset by (x, y).
RectTransform* Centred(GameObject* o, float x, float y, float w, float h) {
  // Positive y goes down, as in the rest of the layout, so a positive offset moves the object
  // below the parent's centre.
  return UiKit::Fixed(o, {0.5f, 0.5f}, {x, y}, {w, h});
}

GameObject* Disc(GameObject* parent, const std::string& name, Color color, float x, float y, float size) {
  // The corner radius of 1000 is far more than half of any size used here, which turns the square
  // panel into a disc. It takes no taps, so a disc lying over a button cannot swallow a press.
  Image* disc = UiKit::Panel(parent, name, color, 1000);
  disc->raycastTarget = false;
  Centred(disc->gameObject(), x, y, size, size);
  return disc->gameObject();
}

// --- The advert ------------------------------------------------------------------------------

AdView* BuildAdView(GameObject* holder) {
  GameObject* root = UiKit::Node(holder, "AdView");
  // The holder is the AdsControl object, which Build creates apart from the scene's "Canvas", so
  // the advert needs a canvas of its own to be drawn and sorted.
  root->AddComponent<engine::Canvas>()->sortingOrder = kAdCanvasOrder;
  UiKit::Stretch(root);
  auto* group = UiKit::Group(root, false);
  auto* view = root->AddComponent<AdView>();
  view->canvasGroup = group;

  // The background takes every tap: nothing under the advert can be pressed while it plays.
  view->background = root->AddComponent<Image>();
  view->background->color = Color::Hex(0x141A3A);

  Image* badge = UiKit::Panel(root, "adBadge", UiKit::kGold, 14);
  badge->raycastTarget = false;
  UiKit::At(badge->gameObject(), 24, 30, 84, 48);
  view->adBadgeTxt = UiKit::Label(badge->gameObject(), "adBadgeTxt", "AD", 28, UiKit::kInk, true);
  UiKit::Stretch(view->adBadgeTxt->gameObject());
  view->countdownTxt = UiKit::Label(root, "countdownTxt", "", UiKit::kBodySize, UiKit::kText, true);
  view->countdownTxt->options.align = engine::TextAlign::Left;
  UiKit::At(view->countdownTxt->gameObject(), 124, 30, 400, 48);

  UiKit::KitButton skip = UiKit::Button(root, "adSkipBtn", UiKit::ButtonStyle::Grey, "SKIP", "", "", 30);
  UiKit::At(skip.object, 540, 22, 156, 72);
  // The listener keeps a plain pointer to the view. The button hangs below the object that carries
  // the view, so the two belong to the same tree; moving the button elsewhere would break that
  // assumption.
  skip.button->AddListener([view] { view->Skip(); });
  view->adSkipBtn = skip.object;
  view->skipTxt = skip.label;

  view->adProgress = UiKit::ProgressBar(root, "adProgress", UiKit::kGold, "Sprites/UI/BarFill_Gold");
  // The layout is 720 units wide: 24 on the left, 672 for the bar and 24 on the right. The other
  // positions on these screens count on the same width.
  UiKit::At(view->adProgress->gameObject(), 24, 110, 672, 16);

  view->titleTxt = UiKit::Outlined(UiKit::Label(root, "titleTxt", "", 84, UiKit::kGold, true), 5);
  UiKit::At(view->titleTxt->gameObject(), 0, 150, 720, 110);
  view->taglineTxt = UiKit::Label(root, "taglineTxt", "", 32, UiKit::kText, true);
  UiKit::At(view->taglineTxt->gameObject(), 40, 262, 640, 50);

  // The advert's battlefield: the first world's ground, the turret, its fireballs and a ring of
  // enemies walking in to be shot down.
  Image* frame = UiKit::Panel(root, "stageFrame", UiKit::kPanelEdge, 30);
  frame->raycastTarget = false;
  UiKit::At(frame->gameObject(), 36, 326, 648, 648);
  // The stage lies 4 units inside its frame on every side (36 + 4 = 40, 326 + 4 = 330, 648 - 8 =
  // 640), which leaves the frame visible as a thin border.
  GameObject* stage = UiKit::Node(root, "stage");
  UiKit::At(stage, 40, 330, 640, 640);
  // The mask cuts off whatever reaches beyond the stage. The ground needs it: 1138 units high in a
  // stage of 640, it would otherwise stick out by 249 above and below and cover the title and the
  // button.
  stage->AddComponent<engine::RectMask>();
  view->stage = stage;
  Image* ground = UiKit::Picture(stage, "ground", "Sprites/Maps/World_1", Color::Hex(0x5B9A4C), 0);
  ground->raycastTarget = false;
  Centred(ground->gameObject(), 0, 0, 640, 1138);
  view->rangeRing = UiKit::Picture(stage, "rangeRing", "Sprites/Turret/RangeCircle", Color{1, 1, 1, 0.3f}, 1000);
  view->rangeRing->raycastTarget = false;
  Centred(view->rangeRing->gameObject(), 0, 0, 330, 330);

  // Eight walkers share four kinds, so walker i and walker i + 4 look alike. Their angles are 45
  // degrees apart starting at 22.5, which puts the two of a kind on opposite sides: the Crawlers
  // stand at 22.5 and 202.5.
  const std::array<const char*, 4> kinds{"Crawler", "Runner", "Spitter", "Brute"};
  for (int i = 0; i < 8; ++i) {
    AdView::Walker w;
    w.sprite = std::string("Sprites/Enemies/World1/") + kinds[static_cast<size_t>(i) % kinds.size()];
    w.angleDegrees = 22.5f + 45.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    // Siblings made later are drawn on top, so the order here matters: the blast lies behind the
    // body, the shot and the coin before it. Everything starts in the middle of the stage; the
    // angle is only recorded for the view.
    w.blast = UiKit::Picture(stage, "blast" + n, "Sprites/Effects/Explosion", UiKit::kOrange, 1000);
    Centred(w.blast->gameObject(), 0, 0, 130, 130);
    w.body = UiKit::Picture(stage, "walker" + n, w.sprite, Color::Hex(0xE5483F), 1000);
    Centred(w.body->gameObject(), 0, 0, 100, 100);
    w.body->preserveAspect = true;
    w.shot = UiKit::Picture(stage, "shot" + n, "Sprites/Projectiles/TurretBullet", UiKit::kCyan, 1000);
    Centred(w.shot->gameObject(), 0, 0, 40, 40);
    w.coin = UiKit::Picture(stage, "coin" + n, "Sprites/Pickups/Coin", UiKit::kGold, 1000);
    Centred(w.coin->gameObject(), 0, 0, 46, 46);
    for (Image* image : {w.blast, w.body, w.shot, w.coin}) image->raycastTarget = false;
    // The list receives a copy of the struct, but its image pointers still refer to the objects
    // under the stage.
    view->walkers.push_back(w);
  }
  // Made after the walkers so that the turret covers those that come close; the fireballs follow
  // and are drawn above the turret.
  Image* turret = UiKit::Picture(stage, "turret", "Sprites/Turret/Turret", UiKit::kTeal, 1000);
  turret->raycastTarget = false;
  turret->preserveAspect = true;
  Centred(turret->gameObject(), 0, 0, 150, 150);
  view->turret = turret->gameObject();
  for (int k = 0; k < 3; ++k) {
    Image* ball = UiKit::Picture(stage, "fireball" + std::to_string(k), "Sprites/Weapons/Fireball", UiKit::kOrange, 1000);
    ball->raycastTarget = false;
    Centred(ball->gameObject(), 0, 0, 48, 48);
    view->fireballs.push_back(ball);
  }

  view->hintTxt = UiKit::Label(root, "hintTxt", "", UiKit::kSmallSize, UiKit::kTextDim, false);
  UiKit::At(view->hintTxt->gameObject(), 40, 992, 640, 44);
  UiKit::KitButton cta = UiKit::Button(root, "clickAdBtn", UiKit::ButtonStyle::Green, " ", "", "", UiKit::kTitleSize - 8);
  UiKit::At(cta.object, 150, 1060, 420, 128);
  cta.button->AddListener([view] { view->ClickAd(); });
  view->callToAction = cta.object;
  view->ctaTxt = cta.label;

  // The texts are filled in only now because the view must first have been given its labels. A
  // label added to this screen has to be assigned above this call.
  view->SetLangText();
  // The advert starts switched off; the presenter that Build registers is what calls Play on it.
  root->SetActive(false);
  return view;
}

// --- Revive screen ----------------------------------------------------------------------------

RetriveView* BuildRetriveView(GameObject* canvas) {
  auto* view = ShadedView<RetriveView>(canvas, "RetriveView", true);
  GameObject* root = view->gameObject();

  GameObject* c = UiKit::Card(root, "reviveCard", 60, 236, 600, 770);
  view->deadTxt = UiKit::Outlined(UiKit::Label(c, "deadTxt", "", UiKit::kTitleSize - 4, kDanger, true), 2);
  UiKit::At(view->deadTxt->gameObject(), 24, 28, 546, 64);
  view->notifyTxt = UiKit::Label(c, "notifyTxt", "", UiKit::kBodySize, UiKit::kTextDim, false);
  view->notifyTxt->options.wrap = true;
  UiKit::At(view->notifyTxt->gameObject(), 40, 96, 514, 80);

  view->continueTxt = UiKit::Label(c, "continueTxt", "", UiKit::kHeadingSize, UiKit::kCyan, true);
  UiKit::At(view->continueTxt->gameObject(), 24, 180, 546, 48);

  // The countdown: a ring that drains around the seconds left.
  GameObject* clock = UiKit::Node(c, "countdown");
  // Centres the clock in the card: the inside is taken as 594 wide for a card of 600, so 197
  // remain on each side of the 200. The texts follow the same width, 24 + 546 + 24.
  UiKit::At(clock, (594 - 200) / 2.0f, 234, 200, 200);
  Image* back = UiKit::Panel(clock, "ringBack", UiKit::kBackground, 1000);
  back->raycastTarget = false;
  UiKit::Stretch(back->gameObject());
  // The ring is the visible part of a disc between two others. The back fills 200 units, this disc
  // is inset by 6 and the face by 22, so a band 16 wide remains. The radial fill cuts the whole
  // disc, but the face hides its middle, and it looks like a ring that drains.
  view->timerRing = UiKit::Panel(clock, "timerRing", UiKit::kCyan, 1000);
  view->timerRing->raycastTarget = false;
  view->timerRing->type = Image::Type::Filled;
  view->timerRing->fillMethod = Image::FillMethod::Radial360;
  UiKit::Stretch(view->timerRing->gameObject(), 6, 6, 6, 6);
  Image* face = UiKit::Panel(clock, "ringFace", UiKit::kPanelLight, 1000);
  face->raycastTarget = false;
  UiKit::Stretch(face->gameObject(), 22, 22, 22, 22);
  view->timerTxt = UiKit::Outlined(UiKit::Label(clock, "timerTxt", "10", 96, UiKit::kText, true), 3);
  UiKit::Stretch(view->timerTxt->gameObject(), 30, 30, 30, 30);

  view->remainRetriveTxt = UiKit::Label(c, "remainRetriveTxt", "", UiKit::kSmallSize, UiKit::kTextDim, false);
  UiKit::At(view->remainRetriveTxt->gameObject(), 24, 446, 546, 36);

  UiKit::KitButton ad = UiKit::Button(c, "rewardBtn", UiKit::ButtonStyle::Green, " ", "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(ad.object, 40, 500, 514, UiKit::kButtonHeight);
  ad.button->AddListener([view] { view->RetriveByRewardVideo(); });
  view->rewardBtn = ad.object;
  // Only the advert button carries this component; the gem button and the exit are left out, so
  // they do not depend on it.
  ad.object->AddComponent<HideObjectIfNoInternet>();
  view->continueBtnTxt = ad.label;
  // A button may come without an icon, and then the view's field is null.
  view->watchAdIcon = ad.icon ? ad.icon->gameObject() : nullptr;

  UiKit::KitButton gems = UiKit::LocalizedButton(c, "gemBtn", UiKit::ButtonStyle::Blue, "REVIVE_WITH_GEMS",
                                 UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem));
  UiKit::At(gems.object, 40, 628, 514, UiKit::kButtonHeight);
  gems.button->AddListener([view] { view->RetriveByGems(); });
  // The label leaves room for the price pill on the right. The pill is 112 wide and stops 18
  // before the edge, so it covers the last 130 units; the margin of 150 leaves a gap of 20. The
  // margins of 6 above and 14 below lift the label's centre by 4, which is why the pill is raised
  // by 4 too.
  if (gems.label) UiKit::Stretch(gems.label->gameObject(), 96, 6, 150, 14);
  Image* price = UiKit::Panel(gems.object, "pricePill", UiKit::kShade, 100);
  price->raycastTarget = false;
  UiKit::Fixed(price->gameObject(), {1, 0.5f}, {-18, -4}, {112, 64}, {1, 0.5f});
  view->gemPriceTxt = UiKit::FitAmount(UiKit::Label(price->gameObject(), "gemPriceTxt", "5", 36, UiKit::kText, true));
  UiKit::Stretch(view->gemPriceTxt->gameObject(), 4, 2, 4, 2);
  view->gemBtn = gems.object;

  UiKit::KitButton exit =
      UiKit::LocalizedButton(root, "exitBtn", UiKit::ButtonStyle::Grey, "REVIVE_NO_THANKS", "", "", UiKit::kBodySize + 2);
  UiKit::At(exit.object, 200, 1036, 320, 96);
  exit.button->AddListener([view] { view->Exit(); });

  // Runs after all the widgets are assigned. It is called again before each showing, in the
  // turret's defeat handler, so what it sets must be repeatable.
  view->InitView();
  root->SetActive(false);
  return view;
}

// --- Result screen ----------------------------------------------------------------------------

struct ZoneSpec {
  // The entry holds no angles. BuildWheel takes them from its position in the array, so reordering
  // the entries moves the bands.
  FinishGameWheelMultiplierType type;
  Color color;
};

// The wheel: five bands over a half disc, its hub, and the arrow as a tapered row of discs.
void BuildWheel(GameObject* root, ResultView* view) {
  constexpr float kX = 60, kY = 596, kW = 600, kH = 330;  // the centre is the bottom middle
  // Radii are in layout units and the span is in degrees. Angle 0 points straight up and positive
  // angles lean to the right, so the wheel covers -75 to 75 instead of a full half circle.
  constexpr float kInner = 128, kOuter = 282, kSpan = 150;
  GameObject* plate = UiKit::Node(root, "wheelPlate");
  UiKit::At(plate, kX - 20, kY - 20, kW + 40, kH + 20);
  // Discs are full circles; the mask hides their lower halves. The plate is kH + 20 = 350 high, so
  // an offset of 175 from its centre puts the discs' centre exactly on its bottom edge, at y =
  // 926. The larger disc has a radius of 300 and the rim 288, so both fit the plate's 640 by 350.
  plate->AddComponent<engine::RectMask>();
  Image* disc = UiKit::Panel(plate, "plate", UiKit::kPanel, 1000);
  disc->raycastTarget = false;
  Centred(disc->gameObject(), 0, (kH + 20) / 2, 2 * kOuter + 36, 2 * kOuter + 36);
  Image* rim = UiKit::Panel(plate, "rim", UiKit::kPanelEdge, 1000);
  rim->raycastTarget = false;
  Centred(rim->gameObject(), 0, (kH + 20) / 2, 2 * kOuter + 12, 2 * kOuter + 12);

  // Small multipliers at the ends, where the pendulum lingers; the best in the middle.
  const std::array<ZoneSpec, 5> zones{{{FinishGameWheelMultiplierType::x1_2, UiKit::kBlue},
                                       {FinishGameWheelMultiplierType::x1_6, UiKit::kGreen},
                                       {FinishGameWheelMultiplierType::x4, UiKit::kGem},
                                       {FinishGameWheelMultiplierType::x2_5, UiKit::kOrange},
                                       {FinishGameWheelMultiplierType::x1_4, UiKit::kTeal}}};
  // Five bands share 150 degrees, 30 each. Adding a band narrows all of them, and the labels below
  // keep their fixed size.
  const float width = kSpan / static_cast<float>(zones.size());
  for (size_t i = 0; i < zones.size(); ++i) {
    const std::string name = std::string("WheelZone:") + FinishGameMultiplierWheelObjectController::TypeName(zones[i].type);
    GameObject* o = UiKit::Node(root, name);
    // Each zone object spans the whole wheel area, not just its own band. What sets the bands
    // apart is their angles and radii, measured from the bottom middle of this shared rectangle.
    UiKit::At(o, kX, kY, kW, kH);
    auto* zone = o->AddComponent<FinishGameMultiplierWheelObjectController>();
    zone->multiplierType = zones[i].type;
    zone->color = zones[i].color;
    // Bands run from left to right: the first covers -75 to -45, the third -15 to 15 and the last
    // 45 to 75. Each ends where the next begins, so there are no gaps between them.
    zone->startAngle = -kSpan / 2 + width * static_cast<float>(i);
    zone->endAngle = zone->startAngle + width;
    zone->innerRadius = kInner;
    zone->outerRadius = kOuter;

    // Its highlight: flashes for a moment, and when it ends the multiplied claim asks for its ad.
    auto* anim = o->AddComponent<engine::Animator>();
    engine::Animator* a = anim;
    anim->AddState({"Idle", 1, true, "", {}, {}});
    // Fires at 0.9 seconds, the full length of the flash. Clearing the flag lets the second
    // transition lead back to Idle; left set, it would keep the band in Hit and no later hit could
    // start a new flash. Both pointers are captured by value because the event runs long after
    // this loop.
    anim->AddState({"Hit", 0.9f, false, "", {{0.9f, [a, view] {
                                                 view->CallMultiplyAd();
                                                 a->SetBool("MultiplierHit", false);
                                               }}},
                    {}});
    anim->AddTransition({"", "Hit", "MultiplierHit", false, true});
    anim->AddTransition({"Hit", "Idle", "MultiplierHit", false, false});
    zone->multiplierAnimator = anim;

    // The label sits on the band's middle line, in radians for sin and cos. For the first band the
    // middle is -60 degrees and r is 282 - 48 = 234, which gives about 203 to the left and 117
    // above the wheel's centre. The minus before cos is there because y grows downwards.
    const float mid = (zone->startAngle + zone->endAngle) / 2 * std::numbers::pi_v<float> / 180;
    const float r = kOuter - 48;
    Text* label = UiKit::Outlined(UiKit::Label(o, "label", FinishGameMultiplierWheelObjectController::Label(zones[i].type), 38,
                                        UiKit::kText, true),
                           3);
    UiKit::Fixed(label->gameObject(), {0.5f, 1}, {std::sin(mid) * r, -std::cos(mid) * r}, {120, 50});
    // The list keeps the bands in order of rising angle, from left to right.
    view->wheelZones.push_back(zone);
  }

  // The arrow pivots on the hub at the wheel's centre.
  GameObject* arrow = UiKit::Node(root, "wheelArrow");
  // The box is 2 by 2 and starts one unit left of and above the target, so its centre falls on
  // (360, 926), the wheel's centre. Children placed with Centred therefore sit on the pivot
  // itself.
  UiKit::At(arrow, kX + kW / 2 - 1, kY + kH - 1, 2, 2);
  auto* swing = arrow->AddComponent<engine::Animator>();
  // The state has no events and no enter action; it loops with the length of one swing, and the
  // view gets the animator to read the arrow's movement from.
  swing->AddState({"Swing", ResultView::kSwingSeconds, true, "", {}, {}});
  view->wheelArrowAnimator = swing;
  // A length of 200 lies between the inner radius 128 and the outer radius 282, so the tip ends
  // within the bands.
  view->arrowLength = 200;
  constexpr int kParts = 24;
  // All outline discs are made before the first face. In pairs, the outline of each part would be
  // drawn over the face of the part before it and the arrow would show dark rings.
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < kParts; ++i) {
      // Dividing by kParts - 1 makes t run from 0 to exactly 1. The faces shrink from 34 at the
      // hub to 14 at the tip, and the outline adds 8, a rim of 4 on each side.
      const float t = static_cast<float>(i) / (kParts - 1);
      const float size = 34 - 20 * t;
      const bool outline = layer == 0;
      GameObject* part = Disc(arrow, (outline ? "arrowOutline" : "arrowPart") + std::to_string(i),
                              outline ? UiKit::kInk : Color::Lerp(UiKit::kText, UiKit::kGold, t), 0, 0,
                              outline ? size + 8 : size);
      (outline ? view->arrowOutlineParts : view->arrowParts).push_back(part->GetComponent<Image>());
    }
  }
  // The hub follows the parts so that it covers the foot of the arrow. The parts themselves all
  // start at the pivot; spreading them along the arrow is left to the view, which has both lists
  // and the length.
  GameObject* hub = Disc(arrow, "hub", UiKit::kInk, 0, 0, 76);
  Disc(hub, "hubFace", UiKit::kGold, 0, 0, 60);
  Image* fx = UiKit::Panel(arrow, "particleEffectObj", UiKit::kGold, 1000);
  fx->raycastTarget = false;
  Centred(fx->gameObject(), 0, 0, 90, 90);
  view->particleEffectObj = fx->gameObject();
  // The effect is off until something switches it on through the view's field.
  fx->gameObject()->SetActive(false);
}

ResultView* BuildResultView(GameObject* canvas) {
  auto* view = ShadedView<ResultView>(canvas, "ResultView", true, Color::Hex(0x0F1329, 0.94f));
  GameObject* root = view->gameObject();

  view->finishTxt = UiKit::Outlined(UiKit::Label(root, "finishTxt", "", 60, UiKit::kGold, true), 4);
  UiKit::At(view->finishTxt->gameObject(), 0, 44, 720, 76);
  view->bestWaveTxt = UiKit::Label(root, "bestWaveTxt", "", UiKit::kHeadingSize - 2, UiKit::kCyan, true);
  UiKit::At(view->bestWaveTxt->gameObject(), 0, 122, 720, 48);

  // Where the battle got to.
  Image* info = UiKit::Panel(root, "progressPanel", UiKit::kPanel, 28);
  info->raycastTarget = false;
  UiKit::At(info->gameObject(), 36, 186, 648, 156);
  GameObject* i = info->gameObject();
  GameObject* badge = Disc(i, "worldBadge", UiKit::kTeal, 0, 0, 112);
  // Disc has centred the badge on the panel; this call replaces that with a place 22 units in from
  // the left edge, centred vertically.
  UiKit::Fixed(badge, {0, 0.5f}, {22, 0}, {112, 112}, {0, 0.5f});
  Disc(badge, "worldBadgeFace", UiKit::kPanelLight, 0, 0, 96);
  view->worldIDxt = UiKit::Outlined(UiKit::Label(badge, "worldIDxt", "1", 56, UiKit::kText, true), 2);
  UiKit::Stretch(view->worldIDxt->gameObject(), 10, 10, 10, 10);
  view->info_currentWorldTxt = UiKit::Label(i, "info_currentWorldTxt", "", 34, UiKit::kText, true);
  view->info_currentWorldTxt->options.align = engine::TextAlign::Left;
  // The badge ends at 22 + 112 = 134, so the text column begins at 152. The name takes 300 units
  // and the wave count starts right behind it at 452; both together end at 624, the same as the
  // bar below, 152 + 472.
  UiKit::At(view->info_currentWorldTxt->gameObject(), 152, 16, 300, 44);
  view->waveProgressTxt = UiKit::Label(i, "waveProgressTxt", "", 34, UiKit::kCyan, true);
  view->waveProgressTxt->options.align = engine::TextAlign::Right;
  UiKit::At(view->waveProgressTxt->gameObject(), 452, 16, 172, 44);
  view->waveProgressSlider = UiKit::ProgressBar(i, "waveProgressSlider", UiKit::kTeal, "Sprites/UI/BarFill_Green");
  UiKit::At(view->waveProgressSlider->gameObject(), 152, 66, 472, 22);
  view->info_currentWaveTxt = UiKit::Label(i, "info_currentWaveTxt", "", UiKit::kSmallSize, UiKit::kTextDim, false);
  view->info_currentWaveTxt->options.align = engine::TextAlign::Left;
  UiKit::At(view->info_currentWaveTxt->gameObject(), 152, 100, 220, 40);
  view->info_bestWaveTxt = UiKit::Label(i, "info_bestWaveTxt", "", UiKit::kSmallSize, UiKit::kTextDim, false);
  view->info_bestWaveTxt->options.align = engine::TextAlign::Right;
  UiKit::At(view->info_bestWaveTxt->gameObject(), 372, 100, 252, 40);

  // What the battle earned.
  Image* loot = UiKit::Panel(root, "rewardPanel", UiKit::kPanel, 28);
  loot->raycastTarget = false;
  UiKit::At(loot->gameObject(), 36, 360, 648, 196);
  GameObject* l = loot->gameObject();
  UiKit::CurrencyChip gold = UiKit::Chip(l, "goldChip", UiKit::Currency::Gold);
  UiKit::At(gold.object, 20, 20, 380, 76);
  // Rearranges the stock chip for its larger size. The icon ends at 6 + 64 = 70 and the multiplier
  // pill takes the last 10 + 78 = 88 units, so the amount keeps margins of 82 and 96 and touches
  // neither.
  UiKit::Fixed(gold.icon->gameObject(), {0, 0.5f}, {6, 0}, {64, 64}, {0, 0.5f});
  UiKit::Stretch(gold.amount->gameObject(), 82, 4, 96, 4);
  gold.amount->fontSize = 44;
  // The amount's object is renamed to match the view's field, as is done for the other chips,
  // which tells the amounts apart by name.
  gold.amount->gameObject()->name = "goldValueTxt";
  view->goldValueTxt = gold.amount;
  Image* multiplier = UiKit::Panel(gold.object, "multiplierPill", UiKit::kGold, 100);
  multiplier->raycastTarget = false;
  UiKit::Fixed(multiplier->gameObject(), {1, 0.5f}, {-10, 0}, {78, 52}, {1, 0.5f});
  view->globalGoldMultiplierTxt = UiKit::Label(multiplier->gameObject(), "globalGoldMultiplierTxt", "x1", 30, UiKit::kInk, true);
  UiKit::Stretch(view->globalGoldMultiplierTxt->gameObject(), 4, 2, 4, 2);

  Text* extraCaption = UiKit::Localized(l, "extraGoldCaption", "RESULT_EXTRA_GOLD", 26, UiKit::kTextDim, false);
  UiKit::At(extraCaption->gameObject(), 410, 16, 220, 34);
  view->bonusGoldFromAdTxt =
      UiKit::FitAmount(UiKit::Outlined(UiKit::Label(l, "bonusGoldFromAdTxt", "+0", 40, UiKit::kGold, true), 2));
  UiKit::At(view->bonusGoldFromAdTxt->gameObject(), 410, 50, 220, 48);

  UiKit::CurrencyChip gems = UiKit::Chip(l, "gemChip", UiKit::Currency::Gem);
  UiKit::At(gems.object, 20, 112, 296, UiKit::kChipHeight);
  gems.amount->gameObject()->name = "gemValueTxt";
  view->gemValueTxt = gems.amount;
  UiKit::CurrencyChip crystals = UiKit::Chip(l, "crystalChip", UiKit::Currency::Crystal);
  UiKit::At(crystals.object, 332, 112, 296, UiKit::kChipHeight);
  crystals.amount->gameObject()->name = "crystalValueTxt";
  view->crystalValueTxt = crystals.amount;

  // The wheel ends at y = 926 and the first button starts at 962. Anything that makes the wheel
  // lower has to move the two buttons as well.
  BuildWheel(root, view);

  UiKit::KitButton multiply = UiKit::Button(root, "multiplyWithAdClickedBtn", UiKit::ButtonStyle::Orange, " ",
                                            "Sprites/UI/Icon_Ad", "▶", UiKit::kHeadingSize + 4);
  UiKit::At(multiply.object, 60, 962, 600, 124);
  multiply.button->AddListener([view] { view->MultiplyWithAdClicked(); });
  view->multiplyWithAdClickedBtn = multiply.object;
  // Only the button that needs an advert gets this component; the plain claim below does without
  // it, so the result can be claimed either way.
  multiply.object->AddComponent<HideObjectIfNoInternet>();
  view->receivex2RewardTxt = multiply.label;
  view->watchAdIcon = multiply.icon ? multiply.icon->gameObject() : nullptr;

  UiKit::KitButton claim = UiKit::Button(root, "claimBtn", UiKit::ButtonStyle::Blue, " ", "", "", UiKit::kHeadingSize);
  UiKit::At(claim.object, 170, 1108, 380, 104);
  claim.button->AddListener([view] { view->Claim(); });
  view->claimBtn = claim.object;
  view->claimTxt = claim.label;

  // Has to follow the assignment of every label the view writes to, including those on the two
  // buttons.
  view->SetLangText();
  root->SetActive(false);
  return view;
}

// --- Reward pop-up ----------------------------------------------------------------------------

RewardView* BuildRewardView(GameObject* canvas) {
  auto* view = ShadedView<RewardView>(canvas, "RewardView", false);
  GameObject* root = view->gameObject();

  GameObject* c = UiKit::Card(root, "rewardCard", 70, 340, 580, 620);
  Image* chest = UiKit::Icon(c, "chestIcon", "Sprites/UI/Icon_ChestOpen", UiKit::kGold, "★");
  // The inside of this card counts as 574 wide, so the chest starts at 212. The two chips fill 40
  // to 280 and 294 to 534, in line with the button below, which covers 40 to 534.
  UiKit::At(chest->gameObject(), (574 - 150) / 2.0f, 24, 150, 150);
  view->rw1Txt = UiKit::Outlined(UiKit::Label(c, "rw1Txt", "", UiKit::kTitleSize - 8, UiKit::kGold, true), 2);
  UiKit::At(view->rw1Txt->gameObject(), 24, 180, 526, 56);

  UiKit::CurrencyChip gold = UiKit::Chip(c, "coinChip", UiKit::Currency::Gold);
  UiKit::At(gold.object, 40, 252, 240, UiKit::kChipHeight);
  gold.amount->gameObject()->name = "coinValueTxt";
  view->coinValueTxt = gold.amount;
  UiKit::CurrencyChip gems = UiKit::Chip(c, "gemChip", UiKit::Currency::Gem);
  UiKit::At(gems.object, 294, 252, 240, UiKit::kChipHeight);
  gems.amount->gameObject()->name = "gemValueTxt";
  view->gemValueTxt = gems.amount;

  view->rw2Txt = UiKit::Label(c, "rw2Txt", "", UiKit::kSmallSize, UiKit::kTextDim, false);
  view->rw2Txt->options.wrap = true;
  UiKit::At(view->rw2Txt->gameObject(), 40, 330, 494, 44);

  UiKit::KitButton twice = UiKit::Button(c, "claimX2Btn", UiKit::ButtonStyle::Green, " ", "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(twice.object, 40, 386, 494, UiKit::kButtonHeight);
  twice.button->AddListener([view] { view->ClaimX2(); });
  view->claimX2Txt = twice.label;
  UiKit::KitButton claim = UiKit::Button(c, "claimBtn", UiKit::ButtonStyle::Blue, " ");
  UiKit::At(claim.object, 117, 508, 340, 96);
  claim.button->AddListener([view] { view->Claim(); });
  view->claimTxt = claim.label;

  view->SetLangText();
  // Unlike the other builders, this one does not switch its root off itself; how the pop-up starts
  // out is left to ShadedView and InitView.
  view->InitView();
  return view;
}

// --- Boss pop-up -----------------------------------------------------------------------------

RewardBossPopUpController* BuildBossPopUp(engine::Scene& scene, GameObject* parent, GameView* gameView) {
  GameObject* root = UiKit::Node(parent, "RewardBossPopUpController");
  UiKit::At(root, 100, 292, 520, 352);
  auto* popUp = root->AddComponent<RewardBossPopUpController>();
  // May be null: Build passes whatever the UIManager has, and then hangs the pop-up on the canvas
  // instead.
  popUp->gameView = gameView;
  // The gold image fills the root and the card lies 4 units inside it, which shows as a gold
  // border. It is left as a tap target, so taps on the offer do not go through to the battle
  // behind it.
  Image* edge = root->AddComponent<Image>();
  edge->color = UiKit::kGold;
  edge->cornerRadius = 36;
  Image* card = UiKit::Panel(root, "card", UiKit::kPanel, 33);
  UiKit::Stretch(card->gameObject(), 4, 4, 4, 4);
  GameObject* c = card->gameObject();

  Image* crown = UiKit::Icon(c, "bossIcon", "Sprites/UI/Icon_Trophy", UiKit::kGold, "★");
  UiKit::At(crown->gameObject(), 20, 18, 72, 72);
  Text* title = UiKit::Outlined(UiKit::Localized(c, "titleTxt", "BOSS_REWARD_TITLE", UiKit::kHeadingSize, UiKit::kGold), 2);
  title->options.align = engine::TextAlign::Left;
  UiKit::At(title->gameObject(), 104, 20, 300, 48);
  Text* info = UiKit::Localized(c, "infoTxt", "BOSS_REWARD_INFO", 26, UiKit::kTextDim, false);
  info->options.align = engine::TextAlign::Left;
  UiKit::At(info->gameObject(), 104, 64, 380, 34);

  UiKit::CurrencyChip gold = UiKit::Chip(c, "goldChip", UiKit::Currency::Gold);
  UiKit::At(gold.object, 24, 112, 228, UiKit::kChipHeight);
  gold.amount->gameObject()->name = "goldRewardTxt";
  popUp->goldRewardTxt = gold.amount;
  UiKit::CurrencyChip coins = UiKit::Chip(c, "coinChip", UiKit::Currency::Coin);
  UiKit::At(coins.object, 264, 112, 228, UiKit::kChipHeight);
  coins.amount->gameObject()->name = "coinRewardTxt";
  popUp->coinRewardTxt = coins.amount;

  UiKit::KitButton watch = UiKit::LocalizedButton(c, "watchAdBtn", UiKit::ButtonStyle::Green, "BOSS_REWARD_WATCH",
                                                  "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(watch.object, 24, 196, 372, UiKit::kButtonHeight);
  watch.button->AddListener([popUp] { popUp->watchAd(); });
  watch.object->AddComponent<HideObjectIfNoInternet>();
  Image* timer = UiKit::Panel(c, "timerPill", UiKit::kShade, 100);
  timer->raycastTarget = false;
  UiKit::At(timer->gameObject(), 408, 212, 88, 80);
  popUp->timerTxt = UiKit::Label(timer->gameObject(), "timerTxt", "", 32, UiKit::kCyan, true);
  UiKit::Stretch(popUp->timerTxt->gameObject(), 4, 4, 4, 4);

  UiKit::KitButton close = UiKit::RoundButton(root, "closeButton", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  // Anchored by its own top right corner to that of the pop-up, then moved 16 right and 16 up, so
  // it overhangs the corner. It hangs on the root, not on the card, to line up with the outer
  // edge.
  UiKit::Fixed(close.object, {1, 0}, {16, -16}, {72, 72}, {1, 0});
  close.button->AddListener([popUp] { popUp->hidePopUp(); });
  popUp->closeButton = close.object;

  // Pops in when shown; "Hide" puts it away.
  auto* anim = root->AddComponent<engine::Animator>();
  engine::Scene* s = &scene;
  anim->AddState({"Hidden", 1, true, "", {}, {}});
  anim->AddState({"Shown", 1, true, "", {}, [s, root] {
                    // Ends a pop that is still running before starting the next, otherwise two
                    // tweens would write the same scale. It finds the old one through the
                    // SetTarget(root) below, so the two calls must name the same object.
                    s->tweens().KillTarget(root);
                    s->tweens()
                        .FromTo(0.7f, 1, 0.25f, [root](float k) { root->transform()->localScale = {k, k, 1}; })
                        ->SetEase(engine::Ease::OutQuad)
                        ->SetUpdate(true)
                        ->SetTarget(root);
                  }});
  anim->AddTransition({"", "Hidden", "Hide", false, true});
  anim->AddTransition({"", "Shown", "Hide", false, false});
  // The flag is set before the first showing, so that clearing it later is a real change and leads
  // to Shown, whose enter action plays the pop.
  anim->SetBool("Hide", true);
  popUp->m_Animator = anim;
  root->SetActive(false);
  return popUp;
}

}  // namespace

void BattleEndScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  // Checked before anything is created. Without a canvas no screens, no ad presenter and no reward
  // callbacks are set up, and the UIManager's fields stay as they were.
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("BattleEndScene: the scene has no \"Canvas\" object; the battle-end screens are not built");
    return;
  }

  // Made first because the advert's tree hangs below this object; its AdsControl component later
  // receives the reward callbacks.
  GameObject* adsObject = scene.CreateObject("AdsControl");
  auto* ads = adsObject->AddComponent<AdsControl>();
  AdView* adView = BuildAdView(adsObject);
  // From here on an advert that the service wants to show is played by this view, which receives
  // both the creative and its playback.
  engine::AdService::SetPresenter(adView, [adView](const engine::AdService::Creative& creative,
                                                   engine::AdService::Playback playback) {
    adView->Play(creative, std::move(playback));
  });

  RetriveView* retrive = BuildRetriveView(canvas);
  ResultView* result = BuildResultView(canvas);
  RewardView* reward = BuildRewardView(canvas);
  // The offer belongs to the running battle, so it is placed inside the battle view and disappears
  // from sight with it. The canvas is the fallback when there is no such view.
  GameObject* bossParent = ui.gameView ? ui.gameView->gameObject() : canvas;
  RewardBossPopUpController* boss = BuildBossPopUp(scene, bossParent, ui.gameView);
  if (ui.gameView) ui.gameView->rewardBossPopUpControllerInst = boss;
  ui.retriveView = retrive;
  ui.resultView = result;
  ui.rewardView = reward;

  // The ad rewards: each reaches its screen through the game controller when it is paid.
  auto view = [](auto pick) {
    return [pick] {
      GameManager* g = GameManager::instance;
      if (g && g->uiManager) pick(*g->uiManager);
    };
  };
  using Type = AdsControl::REWARD_TYPE;
  // Each action checks its own screen as well, because the UIManager's fields may be null even
  // when the manager itself exists.
  ads->SetRewardCallback(Type::X2GOLD_GAME_OVER, view([](UIManager& u) {
                           if (u.resultView) u.resultView->ClaimX2CB();
                         }));
  ads->SetRewardCallback(Type::X2GOLD_CHEST, view([](UIManager& u) {
                           if (u.rewardView) u.rewardView->ClaimX2CB();
                         }));
  ads->SetRewardCallback(Type::RETRIVE, view([](UIManager& u) {
                           if (u.retriveView) u.retriveView->RetriveByRewardVideoCB();
                         }));
  // This one goes to the battle view, not to one of the screens built here: that view pays the
  // bonus during the battle.
  ads->SetRewardCallback(Type::X4_COIN, view([](UIManager& u) {
                           if (u.gameView) u.gameView->GetX4GoldCB();
                         }));
  // The offer pays once: a completion that finds it gone (paid, timed out, the battle over) pays nothing.
  ads->SetRewardCallback(Type::BOSS_REWARD, view([boss](UIManager& u) {
                           if (u.gameView && boss->IsShown()) u.gameView->GetBossRewardCB();
                         }));

  // Lets the revive screen reach the result screen directly, without going through the UIManager.
  retrive->resultView = result;
  if (ui.gameView)
    result->links.push_back(ui.gameView->bossRewardPaid.Connect([boss] {
      // Hiding the offer once it is paid is what makes the IsShown test in the BOSS_REWARD
      // callback turn down a second completion.
      if (boss->IsShown()) boss->hidePopUp();
    }));
  if (TurretController* turret = gm.turretController)
    retrive->links.push_back(turret->defeated.Connect([retrive, result](bool offerRevive) {
      // A defeat leads to one of two screens: revive when the turret offers it, otherwise straight
      // to the result. InitView comes before ShowView so that nothing from an earlier defeat in
      // the scene is carried over.
      if (offerRevive) {
        retrive->InitView();
        retrive->ShowView();
      } else {
        result->ShowView();
      }
    }));
  if (EnemyGenerator* generator = gm.enemyGenerator) {
    // Clearing all waves opens the result at once, since there is nothing to revive from. The
    // connections are kept in the screen's links, not in a local of Build, which would be gone
    // when Build returns.
    result->links.push_back(generator->allWavesCleared.Connect([result] { result->ShowView(); }));
    result->links.push_back(generator->bossKilled.Connect([boss] { boss->showPopUp(); }));
  }
  // Going home puts every battle-end screen and the boss offer away.
  if (BattleDirector* director = BattleScene::Director(scene))
    result->links.push_back(director->stopped.Connect([boss, result, retrive] {
      // The signal can arrive with any mix of these screens up, or none, so each is asked first
      // and only an open one is hidden.
      if (boss->IsShown()) boss->hidePopUp();
      if (result->IsOpen()) result->HideView();
      if (retrive->IsOpen()) retrive->HideView();
    }));
}

void BattleEndScene::ViewStates(nlohmann::json& views) {
  // Views of other types are passed over, and a screen that does not exist adds no key, so a
  // reader must tell a missing key from false. The argument has to be a JSON object or null,
  // because a string index on an array throws.
  for (BaseView* view : BaseView::All()) {
    if (dynamic_cast<RetriveView*>(view)) views["RetriveView"] = view->IsShown();
    else if (dynamic_cast<ResultView*>(view)) views["ResultView"] = view->IsShown();
    else if (dynamic_cast<RewardView*>(view)) views["RewardView"] = view->IsShown();
    else if (dynamic_cast<AdView*>(view)) views["AdView"] = view->IsShown();
  }
  // The boss offer is not among the types checked above, so it is looked up by the object name
  // that BuildBossPopUp gives it; the two strings must stay the same. It counts as shown only
  // while its parents are active too.
  if (engine::Scene* scene = engine::Scene::current())
    if (GameObject* popUp = scene->FindObject("RewardBossPopUpController", true))
      views["RewardBossPopUpController"] = popUp->activeInHierarchy();
}
