/*
 * Builds the home side of the interface under the "Canvas" object: the world carousel with its
 * battle buttons, the tab bar and the toast. The build functions lay out objects and fill the
 * fields of the view components, which do their work later, through the button, drag and signal
 * callbacks connected here. World tiles and page dots are not created directly but registered as
 * ObjectPool templates, whose names are handed to the views. Build ties this together: it
 * registers the templates, creates the three views, stores them in the UIManager and connects them
 * to the GameManager's start-up and return-home signals.
 */
#include "game/scene/HomeScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/framework/NotifyView.h"
#include "game/ui/home/ScrollRectSnapper.h"
#include "game/ui/home/ScrollRectSnapperGridScrollerHelper.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/WorldTileController.h"
#include "game/ui/home/WorldTileImageController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

constexpr const char* kWorldTileTemplate = "Prefabs/WorldTile_Prefab";
constexpr const char* kPageDotTemplate = "Prefabs/UI/PageDot_Prefab";

// The home screen's layout, in px of the 720 x 1280 screen (y down). A world's tile is its picture
// (3:4, drawn at the sprite's own 480 x 640) with the name over its foot, and below it the info line
// and the wave-prize path.
constexpr float kTopBandH = 104;
// From here down the bands follow each other without overlap: carousel 108 to 896, dots 906 to
// 924, idle bar 934 to 1012, battle button 1020 to 1140, tab bar 1150 to 1280. A changed height
// has to be carried through to the bands below it.
constexpr float kCarouselY = 108;
// Tiles repeat every 480 + 24 = 504 px. The centred carousel starts at x = 120, so the next tile
// starts at 624 and 96 px of it fit on the screen; the left side is the mirror image.
constexpr float kCellW = 480, kPictureH = 640, kCellH = 788, kCellGap = 24;
constexpr float kDotsY = 906, kDot = 18;
constexpr float kIdleBarY = 934, kIdleBarH = 78;
constexpr float kBattleY = 1020, kBattleW = 320, kBattleH = 120;
constexpr float kTabBarY = 1150, kTabBarH = 130;

// Fallback colours of the six world pictures: ground, inner ground, ring.
struct WorldLook {
  unsigned ground, inner, ring;
};
constexpr std::array<WorldLook, 6> kWorldLooks{{{0x2F7D4F, 0x3E9A60, 0x8FDB9A},
                                                {0xB8893F, 0xD1A456, 0xF6D993},
                                                {0x3F7FA8, 0x5FA3C9, 0xC6ECFF},
                                                {0x8A2F2A, 0xB5473A, 0xFFA066},
                                                {0x4B3F8A, 0x6553B0, 0xC2B2FF},
                                                {0x2A2E45, 0x3D4266, 0x93A5E0}}};

// The world's picture: its sprite, or a drawn battlefield (ground, the ring the enemies walk to
// and the turret in the middle) in the world's colours.
GameObject* WorldPicture(GameObject* parent, const std::string& name, int world, float dim) {
  // World numbers start at 1, the table at 0. The clamp keeps the index in range: world 7 takes
  // the sixth look, world 0 the first.
  const WorldLook& look = kWorldLooks[static_cast<size_t>(std::clamp(world, 1, 6) - 1)];
  // Scales the three channels but keeps alpha at 1, so a dimmed picture gets darker without
  // turning see-through. With dim 0.4 a channel of 0.5 becomes 0.2.
  auto shade = [dim](unsigned rgb) {
    Color c = Color::Hex(rgb);
    return Color{c.r * dim, c.g * dim, c.b * dim, 1};
  };
  std::string sprite = "Sprites/Worlds/World_" + std::to_string(world) + "_Tile";
  Image* picture = UiKit::Picture(parent, name, sprite, shade(look.ground), 28);
  picture->raycastTarget = true;
  UiKit::Stretch(picture->gameObject());
  if (!picture->sprite.empty()) return picture->gameObject();
  Image* inner = UiKit::Panel(picture->gameObject(), "ground", shade(look.inner), 200);
  UiKit::Frac(inner->gameObject(), {0.1f, 0.12f}, {0.9f, 0.88f});
  Image* ring = UiKit::Panel(picture->gameObject(), "ring", shade(look.ring), 1000);
  UiKit::Frac(ring->gameObject(), {0.36f, 0.3f}, {0.64f, 0.7f});
  // The pad repeats the inner ground's colour on top of the ring and is a little smaller, so just
  // a rim of the ring stays visible. It has to come after the ring to cover its middle.
  Image* pad = UiKit::Panel(picture->gameObject(), "pad", shade(look.inner), 1000);
  UiKit::Frac(pad->gameObject(), {0.39f, 0.34f}, {0.61f, 0.66f});
  Image* turret = UiKit::Panel(picture->gameObject(), "turret", shade(0x28325E), 1000);
  UiKit::Frac(turret->gameObject(), {0.44f, 0.42f}, {0.56f, 0.58f});
  Image* core = UiKit::Panel(picture->gameObject(), "core", shade(0x4FE3EE), 1000);
  UiKit::Frac(core->gameObject(), {0.475f, 0.47f}, {0.525f, 0.53f});
  for (Image* part : {inner, ring, pad, turret, core}) part->raycastTarget = false;
  return picture->gameObject();
}

// Makes the picture template for one world, counted from 1. It holds two pictures on the same
// spot, the plain one and above it the locked one, which starts inactive, so switching a single
// object changes the look.
GameObject* BuildWorldImage(engine::Scene& scene, int world) {
  GameObject* root = UiKit::TemplateRoot(scene, "World_Image_" + std::to_string(world));
  UiKit::Stretch(root);
  auto* controller = root->AddComponent<WorldTileImageController>();
  controller->tileImageObject = WorldPicture(root, "tileImage", world, 1);

  // The locked version: the same picture under a dark veil inside its frame (the drawn picture's
  // outline stays as it is), a padlock and what opens the world.
  GameObject* locked = WorldPicture(root, "locked", world, 0.4f);
  Image* veil = UiKit::Panel(locked, "veil", Color::Hex(0x0F1329, 0.72f), 32);
  veil->raycastTarget = false;
  UiKit::Stretch(veil->gameObject(), 10, 10, 10, 10);
  UiKit::Fixed(UiKit::Lock(locked, "lock", UiKit::kText), {0.5f, 0.5f}, {0, -70}, {96, 112});
  Text* hint = UiKit::Label(locked, "lockedHint", "", UiKit::kBodySize, UiKit::kText, true);
  hint->options.wrap = true;
  UiKit::Fixed(hint->gameObject(), {0.5f, 0.5f}, {0, 50}, {380, 84});
  controller->lockedObject = locked;
  controller->lockedHintTxt = hint;
  locked->SetActive(false);
  return root;
}

// Makes the cell that the worlds share. It contains no picture, just a 480 x 640 holder, since the
// pictures are separate templates, one per world. The texts are created after the holder, so they
// lie over a picture placed in it.
GameObject* BuildWorldTile(engine::Scene& scene) {
  GameObject* cell = UiKit::TemplateRoot(scene, "WorldTile");
  // The home view dims the tiles beside the selected one through this group.
  cell->AddComponent<engine::CanvasGroup>();
  auto* tile = cell->AddComponent<WorldTileController>();
  GameObject* holder = UiKit::Node(cell, "worldImageHolder");
  UiKit::At(holder, 0, 0, kCellW, kPictureH);
  tile->worldImageHolder = holder;

  // Name and best wave sit on the picture's foot, outlined so they read on any world's art.
  auto overlay = [](Text* text) {
    text->options.outline = 3;
    text->options.outlineColor = UiKit::kInk;
  };
  tile->worldNameTxt = UiKit::Label(cell, "worldNameTxt", "", UiKit::kTitleSize, UiKit::kText, true);
  overlay(tile->worldNameTxt);
  UiKit::At(tile->worldNameTxt->gameObject(), 24, kPictureH - 136, kCellW - 48, 64);
  tile->bestWaveTxt = UiKit::Label(cell, "bestWaveTxt", "", 32, UiKit::kCyan, true);
  overlay(tile->bestWaveTxt);
  UiKit::At(tile->bestWaveTxt->gameObject(), 24, kPictureH - 74, kCellW - 48, 44);

  tile->infoTxt = UiKit::Label(cell, "infoTxt", "", UiKit::kSmallSize, UiKit::kTextDim);
  tile->infoTxt->options.wrap = true;
  // The info line spans 646 to 716 in the cell. The wave prizes start at 720 and get the remaining
  // 788 - 640 - 80 = 68 px.
  UiKit::At(tile->infoTxt->gameObject(), 8, kPictureH + 6, kCellW - 16, 70);
  tile->waveRewardsHolder = UiKit::Node(cell, "waveRewardsHolder");
  UiKit::At(tile->waveRewardsHolder, 0, kPictureH + 80, kCellW, kCellH - kPictureH - 80);
  return cell;
}

// The dot brings neither size nor colour: the pageDots grid sets its 18 px cell, and the snapper's
// helper holds the active and inactive colours.
GameObject* BuildPageDot(engine::Scene& scene) {
  GameObject* dot = UiKit::TemplateRoot(scene, "PageDot");
  Image* image = dot->AddComponent<Image>();
  image->cornerRadius = 100;
  image->raycastTarget = false;
  return dot;
}

HomeView* BuildHome(GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "HomeView");
  UiKit::Stretch(root);
  UiKit::Group(root, true);
  Image* background = root->AddComponent<Image>();
  background->color = UiKit::kBackground;
  auto* home = root->AddComponent<HomeView>();
  home->canvasGroup = root->GetComponent<engine::CanvasGroup>();

  // A darker band, apart from the carousel, under the home currency bar (the battle screen's
  // mainMenuResourcesHolder, drawn over home).
  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  UiKit::At(band->gameObject(), 0, 0, 720, kTopBandH);

  // The carousel: a viewport with the scroll view, the grid of tiles as its content. Neighbouring
  // tiles peek in at the sides, so the player sees there is more to swipe to.
  GameObject* viewport = UiKit::Node(root, "worldCarousel");
  UiKit::At(viewport, (720 - kCellW) / 2, kCarouselY, kCellW, kCellH);
  // Invisible, but it gives the viewport a surface for the pointer, so a drag can also start where
  // no tile lies.
  Image* catcher = viewport->AddComponent<Image>();
  catcher->color = Color::Clear();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // Momentum is off because the snapper moves the grid after the release; two movers would work
  // against each other.
  scroll->inertia = false;

  GameObject* grid = UiKit::Node(viewport, "worldTilesGrid");
  // Starts at the viewport's left edge without any width, since there are no tiles yet. The height
  // is fixed to one row, which is why fitHeight is off below.
  RectTransform* gridRect = UiKit::Fixed(grid, {0, 0}, {0, 0}, {0, kCellH}, {0, 0});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {kCellW, kCellH};
  layout->spacing = {kCellGap, 0};
  layout->constraintCount = 6;
  layout->fitHeight = false;
  auto* snapper = grid->AddComponent<ScrollRectSnapper>();
  snapper->snapTreshold = 0.2f;
  snapper->snapAnimationTime = 0.25f;
  scroll->content = gridRect;
  scroll->viewport = RectTransform::Of(viewport);
  // A snap still running is stopped first, or it would go on moving the grid against the finger;
  // then the snapper is told of the new drag.
  scroll->onBeginDrag = [snapper] {
    snapper->stopAnimation();
    snapper->onBeginDrag();
    snapper->autoScrollOnPointerDown();
  };
  // The snapper learns that the drag is over before snap() is called. The pointer-up call comes
  // last and answers the pointer-down call made when the drag began.
  scroll->onEndDrag = [snapper] {
    snapper->onEndDrag();
    snapper->snap();
    snapper->autoScrollOnPointerUp();
  };
  home->worldTilesGrid = grid;
  home->scrollRectSnapperInst = snapper;
  home->worldTilePrefab = kWorldTileTemplate;

  GameObject* dots = UiKit::Node(root, "pageDots");
  UiKit::Fixed(dots, {0.5f, 0}, {0, kDotsY + kDot / 2}, {0, kDot});
  auto* dotGrid = dots->AddComponent<engine::GridLayoutGroup>();
  dotGrid->cellSize = {kDot, kDot};
  dotGrid->spacing = {14, 0};
  dotGrid->fitHeight = false;
  auto* helper = dots->AddComponent<ScrollRectSnapperGridScrollerHelper>();
  helper->scrollPrefab = kPageDotTemplate;
  helper->activeColor = UiKit::kCyan;
  helper->inactiveColor = UiKit::kPanelEdge;
  snapper->helper = helper;

  // The idle reward's bar goes here.
  GameObject* idle = UiKit::Node(root, "idleRewardHolder");
  UiKit::At(idle, 40, kIdleBarY, 640, kIdleBarH);

  const float battleX = (720 - kBattleW) / 2;
  UiKit::KitButton battle = UiKit::Button(root, "battleButton", UiKit::ButtonStyle::Green,
                                          engine::Localization::Get("HOME_BATTLE"), "", "", UiKit::kTitleSize);
  UiKit::At(battle.object, battleX, kBattleY, kBattleW, kBattleH);
  battle.button->AddListener([home] { home->GoBattle(); });
  home->battleButton = battle.object;
  home->battleTxt = battle.label;

  // Takes the same rectangle as the battle button, so the two must not be shown together. It
  // starts hidden, which leaves the battle button as the initial state.
  UiKit::KitButton locked = UiKit::Button(root, "battleLockedButton", UiKit::ButtonStyle::Grey,
                                          engine::Localization::Get("HOME_UNLOCK_INFO_LOCKED"), "Sprites/UI/Icon_Lock", "",
                                          UiKit::kHeadingSize);
  UiKit::At(locked.object, battleX, kBattleY, kBattleW, kBattleH);
  locked.button->AddListener([home] { home->ShowLockedWorldInfo(); });
  home->battleLockedButton = locked.object;
  home->battleLockedTxt = locked.label;
  locked.object->SetActive(false);

  // Centres the 104 px side buttons on the 120 px battle button, then lifts them by 4: 1020 + 8 -
  // 4 = 1024.
  const float sideY = kBattleY + (kBattleH - 104) / 2 - 4;
  UiKit::KitButton achievements =
      UiKit::RoundButton(root, "achievementsButton", UiKit::ButtonStyle::Blue, "Sprites/UI/Icon_Achievements", "★");
  UiKit::At(achievements.object, 40, sideY, 104, 104);
  achievements.button->AddListener([home] { home->OpenQuests(); });
  home->achievementsButton = achievements.object;
  achievements.object->SetActive(false);

  UiKit::KitButton extraGold =
      UiKit::RoundButton(root, "extraGoldBtn", UiKit::ButtonStyle::Orange, UiKit::CurrencyIcon(UiKit::Currency::Gold), "+");
  UiKit::At(extraGold.object, 720 - 40 - 104, sideY, 104, 104);
  extraGold.button->AddListener([home] { home->OpenExtraGold(); });
  home->extraGoldBtn = extraGold.object;
  extraGold.object->SetActive(false);
  return home;
}

// One tab: its image (the tab's background, named after it), the icon that rises when the tab is
// chosen, the label and, for the lockable tabs, a padlock.
struct TabParts {
  Image* image;
  engine::Animator* anim;
  Text* label;
  // Null for a tab that cannot be locked.
  GameObject* lock;
};

// Builds one tab at its slot, counted from 0 at the left. A tap just runs onClick; the chosen look
// is switched from outside, through the "Active" parameter of the returned animator.
TabParts BuildTab(engine::Scene& scene, GameObject* bar, const std::string& name, int slot, const std::string& icon,
                  const std::string& symbol, bool lockable, std::function<void()> onClick) {
  constexpr float kTabW = 720.0f / BottomHomeTab::kTabCount;
  GameObject* tab = UiKit::Node(bar, name);
  UiKit::At(tab, kTabW * static_cast<float>(slot), 0, kTabW, kTabBarH);
  Image* image = tab->AddComponent<Image>();
  image->cornerRadius = 26;
  image->color = Color::Clear();
  auto* button = tab->AddComponent<engine::Button>();
  button->AddListener(std::move(onClick));
  auto* effect = tab->AddComponent<Quorvik::ClickButtonEffectMenu>();
  effect->percentToScaleDown = 8;

  Image* iconImage = UiKit::Icon(tab, "icon", icon, UiKit::kPanelLight, symbol);
  RectTransform* iconRect = UiKit::Fixed(iconImage->gameObject(), {0.5f, 0}, {0, 50}, {64, 64});
  Text* label = UiKit::Label(tab, "label", "", UiKit::kSmallSize, UiKit::kTextDim, true);
  label->options.minSize = 20;
  UiKit::Fixed(label->gameObject(), {0.5f, 0}, {0, 104}, {kTabW - 8, 36});
  GameObject* lock = nullptr;
  if (lockable) {
    lock = UiKit::Lock(tab, "lock", UiKit::kGold);
    UiKit::Fixed(lock, {0.5f, 0}, {30, 30}, {26, 30});
  }

  // The animator's two states carry the look: chosen tabs lift their icon and light up.
  auto* anim = tab->AddComponent<engine::Animator>();
  // With a sprite the image is the icon itself and is merely tinted; without one it is a coloured
  // disc that may carry the symbol as a child. The flag picks the matching colours in look().
  bool drawnIcon = !iconImage->sprite.empty();
  Image* glyphDisc = iconImage;
  Text* glyph = iconImage->gameObject()->Find("symbol") ? iconImage->gameObject()->Find("symbol")->GetComponent<Text>() : nullptr;
  // look() runs after this function has returned, so it copies a pointer to the scene, like the
  // other pointers, and captures no local by reference.
  engine::Scene* s = &scene;
  auto look = [s, iconRect, glyphDisc, glyph, label, drawnIcon](bool on) {
    engine::Transform* t = iconRect->transform();
    // Ends what is still running on the icon before new tweens start; after quick tab changes an
    // old and a new one would otherwise both write its position.
    s->tweens().KillTarget(iconRect->gameObject());
    s->tweens().Scale(t, on ? engine::Vector3{1.15f, 1.15f, 1} : engine::Vector3::one(), 0.18f)->SetEase(engine::Ease::OutBack);
    // 50 is the height the icon was placed at above, so an idle tab returns to exactly that spot.
    // A chosen one rises 10 px; y runs down, hence the smaller number.
    float toY = on ? 40.0f : 50.0f;
    // This tween works through a getter and a setter and so knows no object. SetTarget ties it to
    // the icon, which lets the KillTarget call above find it next time.
    s->tweens()
        .To([iconRect] { return iconRect->anchoredPosition.y; }, [iconRect](float y) { iconRect->anchoredPosition.y = y; },
            toY, 0.18f)
        ->SetTarget(iconRect->gameObject());
    if (drawnIcon) glyphDisc->color = on ? Color::White() : Color{0.62f, 0.68f, 0.8f, 1};
    else glyphDisc->color = on ? UiKit::kCyan : UiKit::kPanelLight;
    if (glyph) glyph->color = on ? UiKit::kBackground : UiKit::kTextDim;
    label->color = on ? UiKit::kCyan : UiKit::kTextDim;
  };
  // Each state applies its look through its callback. The length 0.18 matches the tweens in look()
  // and the animatorStateLength given to the click effect below; change them together.
  anim->AddState({"Idle", 0.18f, false, "", {}, [look] { look(false); }});
  anim->AddState({"Active", 0.18f, false, "", {}, [look] { look(true); }});
  anim->AddTransition({"", "Active", "Active", false, true});
  anim->AddTransition({"", "Idle", "Active", false, false});
  effect->animatorObject = anim;
  effect->animatorStateLength = 0.18f;
  return {image, anim, label, lock};
}

// Creates the bar and its five tabs, then copies their parts into the fields of BottomHomeTab.
// That component is added before the first BuildTab call, because the tap callbacks capture it.
BottomHomeTab* BuildTabBar(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "BottomHomeTab");
  UiKit::At(root, 0, kTabBarY, 720, kTabBarH);
  // Hidden until start-up shows it (a new player starts without it).
  UiKit::Group(root, false);
  Image* edge = root->AddComponent<Image>();
  edge->color = UiKit::kPanelEdge;
  Image* bar = UiKit::Panel(root, "bar", UiKit::kPanel, 0);
  UiKit::Stretch(bar->gameObject(), 0, 2, 0, 0);
  auto* tabs = root->AddComponent<BottomHomeTab>();
  tabs->canvasGroup = root->GetComponent<engine::CanvasGroup>();
  tabs->tabOnColor = UiKit::kPanelLight;
  tabs->tabOffColor = Color::Clear();

  // Research and cards are the lockable tabs, so they alone get a padlock; the lock of the other
  // three is null and is not passed on.
  TabParts factory = BuildTab(scene, root, "factoryTab", 0, "Sprites/UI/Icon_Factory", "⚒", false, [tabs] { tabs->ChooseFactory(); });
  TabParts store = BuildTab(scene, root, "storeTab", 1, "Sprites/UI/Icon_Store", "$", false, [tabs] { tabs->ChooseStore(); });
  TabParts home = BuildTab(scene, root, "homeTab", 2, "Sprites/UI/Icon_Home", "⌂", false, [tabs] { tabs->ChooseHome(); });
  TabParts research = BuildTab(scene, root, "researchTab", 3, "Sprites/UI/Icon_Research", "⚗", true, [tabs] { tabs->ChooseResearch(); });
  TabParts cards = BuildTab(scene, root, "cardsTab", 4, "Sprites/UI/Icon_Cards", "♠", true, [tabs] { tabs->ChooseCards(); });
  tabs->factoryTab = factory.image;
  tabs->storeTab = store.image;
  tabs->homeTab = home.image;
  tabs->researchTab = research.image;
  tabs->cardsTab = cards.image;
  tabs->factoryAnim = factory.anim;
  tabs->storeAnim = store.anim;
  tabs->homeAnim = home.anim;
  tabs->researchAnim = research.anim;
  tabs->cardsAnim = cards.anim;
  tabs->factoryTxt = factory.label;
  tabs->storeTxt = store.label;
  tabs->battleTxt = home.label;
  tabs->researchTxt = research.label;
  tabs->cardsTxt = cards.label;
  tabs->researchLock = research.lock;
  tabs->cardsLock = cards.lock;
  return tabs;
}

// Centred at y = 840 and 104 px high, the toast covers 788 to 892: over the foot of the carousel
// and clear of the dots at 906.
NotifyView* BuildToast(GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "NotifyView");
  UiKit::Fixed(root, {0.5f, 0}, {0, 840}, {640, 104});
  UiKit::Group(root, false);
  // The toast never takes taps: it only tells.
  Image* edge = root->AddComponent<Image>();
  edge->color = UiKit::kTeal;
  edge->cornerRadius = 30;
  edge->raycastTarget = false;
  Image* body = UiKit::Panel(root, "body", Color::Hex(0x0F1329, 0.96f), 28);
  body->raycastTarget = false;
  UiKit::Stretch(body->gameObject(), 3, 3, 3, 3);
  auto* toast = root->AddComponent<NotifyView>();
  toast->canvasGroup = root->GetComponent<engine::CanvasGroup>();
  toast->contentTxt = UiKit::Label(root, "contentTxt", "", UiKit::kBodySize, UiKit::kText, true);
  toast->contentTxt->options.wrap = true;
  UiKit::Stretch(toast->contentTxt->gameObject(), 28, 10, 28, 10);
  return toast;
}

}  // namespace

// Registers builders; no tile is made here. Six picture templates exist even if the game reports
// fewer worlds. Worlds beyond the sixth get a template of their own but share the last fallback
// colours through the clamp in WorldPicture.
void HomeScene::RegisterTemplates(int worldCount) {
  engine::ObjectPool::RegisterTemplate(kWorldTileTemplate, BuildWorldTile);
  engine::ObjectPool::RegisterTemplate(kPageDotTemplate, BuildPageDot);
  // Template names take an index from 0, the pictures a world number from 1: index 0 builds
  // World_Image_1. The builder runs after the loop has moved on, so w is captured by value.
  for (int w = 0; w < std::max(6, worldCount); ++w)
    engine::ObjectPool::RegisterTemplate(WorldTileController::ImageTemplate(w),
                                         [w](engine::Scene& scene) { return BuildWorldImage(scene, w + 1); });
}

// Without a canvas it returns early: the UIManager's three view fields stay as they were and no
// signal is connected. Otherwise the templates come before the views, so a tile can be requested
// as soon as a HomeView exists.
void HomeScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("HomeScene: the scene has no \"Canvas\" object; the home screen is not built");
    return;
  }
  RegisterTemplates(gm.WorldCount());
  HomeView* home = BuildHome(canvas);
  BottomHomeTab* tabs = BuildTabBar(scene, canvas);
  NotifyView* toast = BuildToast(canvas);
  ui.homeView = home;
  ui.homeTab = tabs;
  ui.notiView = toast;

  UIManager* manager = &ui;
  GameManager* game = &gm;
  // The UIManager is set up first, then the home view, which is initialised before it is shown.
  // The currency notice goes out last, when the home view is ready for it.
  ui.links.push_back(gm.startupLoaded.Connect([manager, game] {
    manager->InitView();
    if (manager->homeView) {
      manager->homeView->InitView();
      manager->homeView->ShowView();
    }
    game->NotifyCurrencyChanged();
  }));
  ui.links.push_back(gm.startupFinished.Connect([manager](bool newPlayer) {
    if (!manager->homeTab) return;
    if (newPlayer) manager->homeTab->HideView();
    else manager->homeTab->ShowView();
  }));
  // Highlight marks the Home tab directly, without going through ChooseHome, the handler of a tap
  // on that tab; the home view has already been shown by then.
  ui.links.push_back(gm.backHome.Connect([manager] {
    if (manager->homeView) manager->homeView->ShowView();
    if (manager->homeTab) {
      manager->homeTab->ShowView();
      manager->homeTab->Highlight(BottomTab::Home);
    }
  }));
}

// Picks its three views by type from the existing ones, so a view that was not built has no key
// rather than false. With two views of one type, the later one would decide the value.
void HomeScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All()) {
    if (dynamic_cast<HomeView*>(view)) views["HomeView"] = view->IsShown();
    else if (dynamic_cast<BottomHomeTab*>(view)) views["BottomHomeTab"] = view->IsShown();
    else if (dynamic_cast<NotifyView*>(view)) views["NotifyView"] = view->IsShown();
  }
}
