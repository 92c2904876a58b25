/*
 * Tests trigger events and overlap queries of the physics world, first with small hand-worked
 * scenes, then with random crowds compared with a brute-force answer. Recording components append
 * to vectors owned by the test, and events appear there only when the scene is stepped, while
 * queries answer at any moment between steps. Registration ids rise with each registration and fix
 * the order of both events and query results, so creation order matters throughout. Time and the
 * random generator are global, which is why tests reset or seed them before building a scene.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using EventLog = std::vector<std::string>;

// Logs "label<other" for every trigger event, then runs an optional reaction.
class Recorder : public Component {
 public:
  // The log is borrowed, not owned, and must outlive the scene holding this component.
  Recorder(EventLog* into, std::string name) : log(into), label(std::move(name)) {}
  void OnTriggerEnter(Collider2D& other) override {
    log->push_back(label + "<" + other.gameObject()->name);
    // The event is logged before the reaction runs, so it is on record even if the reaction
    // removes one of the objects.
    if (react) react(other);
  }
  // Empty unless a test sets it. It runs in the middle of event delivery, which lets tests change
  // the scene at that moment.
  std::function<void(Collider2D&)> react;

 private:
  EventLog* log;
  std::string label;
};

class Physics2DTest : public ::testing::Test {
 protected:
  // Reset on both sides, as a test may leave a changed time scale behind.
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  // Calls to this helper and to Box set the registration order, and with it the order of events
  // and query results. Without a body the object can only be met by one that has a body.
  GameObject* Circle(const std::string& name, Vector2 at, float radius = 0.3f, bool body = false) {
    GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->hasBody = body;
    o->AddComponent<Recorder>(&log, name);
    return o;
  }
  GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool body = false) {
    GameObject* o = scene.CreateObject(name);
    o->transform()->SetPosition(at);
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->hasBody = body;
    o->AddComponent<Recorder>(&log, name);
    return o;
  }
  static Collider2D* ColliderOf(GameObject* o) { return o->GetComponent<Collider2D>(); }
  void Frame() { scene.Step(Time::kFrameStep); }
  // Hands over the events since the last call and leaves the log empty, so each expectation covers
  // only the frames after the previous one.
  EventLog Take() { return std::exchange(log, {}); }
  // Keeps the order of the input and reads through every pointer, so a null entry is not allowed.
  std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs) out.push_back(c->gameObject()->name);
    return out;
  }

  // Declared before the scene, so it is destroyed after it and the recorders' pointers stay valid
  // while the scene is torn down.
  EventLog log;
  Scene scene;
};

TEST_F(Physics2DTest, EnterOncePerContactAndAgainAfterSeparationOrReenable) {
  // The centres are 2 apart and the radii add up to 0.6, so the first frame has no contact.
  GameObject* p = Circle("P", {-2, 0}, 0.3f, true);
  GameObject* e = Circle("E", {0, 0});
  e->AddComponent<Recorder>(&log, "E2");  // every component of the object hears
  Frame();
  EXPECT_TRUE(Take().empty());

  p->transform()->SetPosition(Vector2{-0.2f, 0});
  Frame();
  // The lower registration id hears first, then the components of the other object in the order
  // they were added.
  EXPECT_EQ(Take(), (EventLog{"P<E", "E<P", "E2<P"}));
  for (float x : {-0.1f, 0.0f, 0.2f}) {
    p->transform()->SetPosition(Vector2{x, 0});
    Frame();
  }
  EXPECT_TRUE(Take().empty()) << "a lasting contact is one event";
  EXPECT_EQ(scene.physics().contactCount(), 1u);

  // The frame that leaves still sweeps through E; the one after is apart.
  p->transform()->SetPosition(Vector2{3, 0});
  // The first of these frames sweeps P from 0.2 to 3 and still counts as contact; in the second P
  // starts and ends at 3, which ends it.
  Frame();
  Frame();
  p->transform()->SetPosition(Vector2{0.1f, 0});
  Frame();
  EXPECT_EQ(Take(), (EventLog{"P<E", "E<P", "E2<P"})) << "separation ends the contact";

  // Disabling drops the contact without any event, and the new registration after enabling makes
  // the same overlap count as new.
  ColliderOf(e)->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Take().empty());
  ColliderOf(e)->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (EventLog{"P<E", "E<P", "E2<P"})) << "a re-enabled collider starts a new contact";
}

TEST_F(Physics2DTest, PairNeedsABodyAndATriggerOnSomeSide) {
  struct Case {
    // Both circles lie on the origin, so geometry never decides a case; only these flags do. The
    // body and the trigger may sit on different colliders, as in the fifth case.
    bool bodyA, bodyB, triggerA, triggerB, expected;
  };
  const Case cases[] = {
      {false, false, true, true, false}, {true, false, true, true, true},  {false, true, true, true, true},
      {true, true, true, true, true},    {true, false, false, true, true}, {true, true, false, false, false},
  };
  for (const Case& c : cases) {
    // Lives outside the scene and is declared first, because the recorders write into it.
    EventLog events;
    Scene s;
    auto make = [&](const char* name, bool body, bool trigger) {
      GameObject* o = s.CreateObject(name);
      auto* col = o->AddComponent<CircleCollider2D>();
      col->hasBody = body;
      col->isTrigger = trigger;
      o->AddComponent<Recorder>(&events, name);
    };
    make("A", c.bodyA, c.triggerA);
    make("B", c.bodyB, c.triggerB);
    s.Step(Time::kFrameStep);
    EventLog expected = c.expected ? EventLog{"A<B", "B<A"} : EventLog{};
    EXPECT_EQ(events, expected) << "bodies " << c.bodyA << c.bodyB << " triggers " << c.triggerA << c.triggerB;
  }
}

TEST_F(Physics2DTest, CollidersOfOneObjectNeverMeet) {
  GameObject* o = Circle("A", {0, 0}, 0.5f, true);
  // The pair has bodies, triggers and a full overlap, so sharing one object is the only thing that
  // keeps it apart.
  o->AddComponent<CircleCollider2D>()->hasBody = true;
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Physics2DTest, LayerMatrixFiltersPairs) {
  struct Case {
    // The matrix entry is set once as (3, 5), and the cases 3, 5 and 5, 3 show that it holds in
    // both directions.
    int layerA, layerB;
    bool expected;
  };
  const Case cases[] = {{3, 5, false}, {5, 3, false}, {3, 3, true}, {3, 4, true}, {0, 31, true}};
  for (const Case& c : cases) {
    EventLog events;
    Scene s;
    s.physics().SetLayerCollision(3, 5, false);
    GameObject* a = s.CreateObject("A");
    a->layer = c.layerA;
    a->AddComponent<CircleCollider2D>()->hasBody = true;
    a->AddComponent<Recorder>(&events, "A");
    GameObject* b = s.CreateObject("B");
    b->layer = c.layerB;
    b->AddComponent<CircleCollider2D>();
    b->AddComponent<Recorder>(&events, "B");
    s.Step(Time::kFrameStep);
    EXPECT_EQ(events.size(), c.expected ? 2u : 0u) << c.layerA << " vs " << c.layerB;
    EXPECT_EQ(s.physics().LayersCollide(c.layerA, c.layerB), c.expected);

    // Allowed again, the pair meets as a new contact.
    s.physics().SetLayerCollision(3, 5, true);
    s.Step(Time::kFrameStep);
    // Two either way: an allowed pair already had its two events and its contact lasts, while the
    // blocked pair gets its first two now.
    EXPECT_EQ(events.size(), 2u);
  }
}

TEST_F(Physics2DTest, LayerHelpersRejectOutOfRangeLayers) {
  // Bits 0, 3 and 31 give 1 + 8 + 0x80000000. The top bit makes the int negative, hence the cast.
  EXPECT_EQ(Physics2D::LayerMask({0, 3, 31}), static_cast<int>(0x80000009u));
  // Layers outside 0..31 are left out instead of shifted, so only 1 << 2 = 4 remains.
  EXPECT_EQ(Physics2D::LayerMask({-1, 32, 2}), 4);
  EXPECT_FALSE(scene.physics().LayersCollide(0, 32));
  Log::ClearRecent();
  // A bad layer is reported in the log, and the valid entry checked below stays as it was.
  scene.physics().SetLayerCollision(40, 1, false);
  EXPECT_NE(Log::Recent().find("layers are 0..31"), std::string::npos);
  EXPECT_TRUE(scene.physics().LayersCollide(1, 1));
}

TEST_F(Physics2DTest, OverlapCircleAllOrderMaskAndState) {
  // Created right to left: the results follow registration, not position.
  GameObject* a = Circle("A", {2, 0});
  GameObject* b = Circle("B", {0, 0});
  GameObject* c = Circle("C", {-2, 0});
  a->layer = 1;
  b->layer = 2;
  c->layer = 1;
  Frame();
  Physics2D& physics = scene.physics();
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 3)), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 3, Physics2D::LayerMask({1}))),
            (std::vector<std::string>{"A", "C"}));
  // An empty mask selects nothing; it does not mean "all layers".
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 3, 0)), std::vector<std::string>{});

  // Re-enabling registers again, at the end of the order.
  ColliderOf(b)->SetEnabled(false);
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 3)), (std::vector<std::string>{"A", "C"}));
  ColliderOf(b)->SetEnabled(true);
  // Filled with nulls on purpose: the overload taking a vector must replace the old contents, not
  // append to them or leave a tail. It returns the number of hits.
  std::vector<Collider2D*> results{nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 3, results), 3u);
  EXPECT_EQ(Names(results), (std::vector<std::string>{"A", "C", "B"}));

  c->SetActive(false);
  scene.Destroy(a);  // pending until the end of the frame, already gone for queries
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 3)), (std::vector<std::string>{"B"}));
  // A negative radius finds nothing, although B's circle covers the query centre.
  EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, -1).empty());
  Frame();
  // The square of 1e30 is beyond the range of float, so the query must cope with an infinite
  // squared radius and still return just B.
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 1e30f)), (std::vector<std::string>{"B"}));
}

// The radii lie just below and just above the exact distance, so a test by bounding boxes would
// fail: at radius 0.70 around the origin the square around the circle reaches into the box, yet
// the corner is 0.707 away.
TEST_F(Physics2DTest, OverlapCircleAllIsExactForCirclesAndBoxes) {
  Box("Box", {1, 1}, {1, 1});        // spans 0.5..1.5 both ways
  Circle("Round", {-2, 0}, 0.5f);
  Frame();
  struct Case {
    Vector2 center;
    float radius;
    const char* expected;  // the one hit, or "" for none
  };
  const Case cases[] = {
      {{0, 0}, 0.70f, ""},     {{0, 0}, 0.72f, "Box"},   // nearest corner at 0.707
      {{0, 1}, 0.49f, ""},     {{0, 1}, 0.51f, "Box"},   // side at x 0.5
      {{1.2f, 0.8f}, 0, "Box"},                           // centre inside, zero radius
      {{-2, 2}, 1.49f, ""},    {{-2, 2}, 1.51f, "Round"},  // 2 apart, radius 0.5
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    // An empty name means the list of hits must be empty.
    if (*c.expected) expected.push_back(c.expected);
    EXPECT_EQ(Names(scene.physics().OverlapCircleAll(c.center, c.radius)), expected)
        << c.center.x << "," << c.center.y << " r " << c.radius;
  }
}

// Moves its object by velocity every frame, in scaled time.
class Mover : public Component {
 public:
  explicit Mover(Vector2 v) : velocity(v) {}
  // Reads the delta of the running frame, so a change of time scale changes the distance covered
  // from the next update on.
  void Update() override { transform()->SetPosition(transform()->position() + Vector3(velocity * Time::deltaTime)); }
  Vector2 velocity;
};

// Queries where its target is now; probes created before and after the target see it before and
// after its move of the frame.
class Prober : public Component {
 public:
  void Update() override {
    // The small radius around the target's present position only finds it if the query uses where
    // the collider is now, not where the last Step left it.
    auto found = scene().physics().OverlapCircleAll(target->transform()->position().xy(), 0.05f);
    // Exactly one hit is wanted, so both a missed and a doubled target record false.
    hits.push_back(std::count(found.begin(), found.end(), target->GetComponent<Collider2D>()) == 1);
  }
  // Must be set before the first frame, as Update reads through it without a check.
  GameObject* target = nullptr;
  std::vector<bool> hits;
};

TEST_F(Physics2DTest, QueriesSeeWhereCollidersAreNow) {
  scene.physics().SetQueryMargin(0);  // only the predicted motion covers the mover
  Circle("Anchor", {-40, -40});       // spreads the grid so cells are far from the mover's
  Circle("Anchor", {60, 40});
  // Created before the mover, so its Update runs first and queries the target before this frame's
  // move; the prober called "After" queries once the move is done.
  Prober* before = scene.CreateObject("Before")->AddComponent<Prober>();
  GameObject* fast = Circle("Fast", {-20, 0}, 0.1f);
  fast->AddComponent<Mover>(Vector2{180, 0});  // three units per frame at speed 1
  Prober* after = scene.CreateObject("After")->AddComponent<Prober>();
  before->target = after->target = fast;
  for (int i = 0; i < 4; ++i) Frame();
  // The allowance learned from a frame of 3 units is too small for one of 15, so this is where a
  // query relying on it alone would lose the target.
  Time::timeScale = 5;  // fifteen units per frame from here: beyond the last frame's allowance
  for (int i = 0; i < 3; ++i) Frame();
  // Four frames and then three more, with one query per prober in each.
  EXPECT_EQ(before->hits, std::vector<bool>(7, true));
  EXPECT_EQ(after->hits, std::vector<bool>(7, true));

  // Teleported between frames and flagged, back from the pool at a new place, or new since the last
  // Step: found at once.
  GameObject* still = Circle("Still", {0, 5});
  GameObject* pooled = Circle("Pooled", {0, 6});
  // Lets both objects be stepped at their first places, so that the moves below leave old
  // positions behind.
  for (int i = 0; i < 3; ++i) Frame();
  pooled->SetActive(false);
  Frame();
  still->transform()->SetPosition(Vector2{30, 30});
  // Tells the world that the collider jumped; the queries below run without a Step in between.
  ColliderOf(still)->ResetSweep();
  pooled->transform()->SetPosition(Vector2{30, -30});
  pooled->SetActive(true);
  Circle("New", {-30, 30});
  EXPECT_EQ(Names(scene.physics().OverlapCircleAll({30, 30}, 0.1f)), std::vector<std::string>{"Still"});
  // The place that was left must not answer any more.
  EXPECT_TRUE(scene.physics().OverlapCircleAll({0, 5}, 0.1f).empty());
  EXPECT_EQ(Names(scene.physics().OverlapCircleAll({30, -30}, 0.1f)), std::vector<std::string>{"Pooled"});
  EXPECT_EQ(Names(scene.physics().OverlapCircleAll({-30, 30}, 0.1f)), std::vector<std::string>{"New"});
}

TEST_F(Physics2DTest, FastMoversHitWhatTheyCrossWithinAFrame) {
  struct Case {
    const char* name;
    bool projectileBox, enemyBox;
    Vector2 from, to;            // projectile over the frame
    // Start and end are both needed because the sweep is relative. In "both moving, missing" the
    // projectile reaches x 1.5 after 0.8 of the frame, when the enemy is already at y 1.2; they
    // never come closer than about 0.94, and the reach is 0.1 + 0.3 = 0.4.
    Vector2 enemyFrom, enemyTo;  // enemy over the same frame
    bool expected;
  };
  // Projectile: radius 0.1 or a 0.2 box; enemy: radius 0.3 or a 0.6 box. Five units per frame.
  const Case cases[] = {
      {"circle through centre", false, false, {-2.5f, 0}, {2.5f, 0}, {0, 0}, {0, 0}, true},
      {"circle grazing", false, false, {-2.5f, 0.35f}, {2.5f, 0.35f}, {0, 0}, {0, 0}, true},
      {"circle passing by", false, false, {-2.5f, 0.45f}, {2.5f, 0.45f}, {0, 0}, {0, 0}, false},
      {"box grazing circle", true, false, {-2.5f, 0.38f}, {2.5f, 0.38f}, {0, 0}, {0, 0}, true},
      {"box by circle corner", true, false, {-2.5f, 0.45f}, {2.5f, 0.45f}, {0, 0}, {0, 0}, false},
      {"circle grazing box", false, true, {-2.5f, 0.39f}, {2.5f, 0.39f}, {0, 0}, {0, 0}, true},
      {"circle by box corner", false, true, {-2.5f, 0.45f}, {2.5f, 0.45f}, {0, 0}, {0, 0}, false},
      {"box grazing box", true, true, {-2.5f, 0.39f}, {2.5f, 0.39f}, {0, 0}, {0, 0}, true},
      {"box passing box", true, true, {-2.5f, 0.41f}, {2.5f, 0.41f}, {0, 0}, {0, 0}, false},
      {"diagonal through", false, false, {-2, -2}, {2, 2}, {0, 0}, {0, 0}, true},
      {"both moving, meeting", false, false, {-2.5f, 0}, {2.5f, 0}, {0, -2}, {0, 2}, true},
      // Their paths cross, but the enemy is past the crossing when the projectile gets there.
      {"both moving, missing", false, false, {-2.5f, 0}, {2.5f, 0}, {1.5f, -2}, {1.5f, 2}, false},
  };
  // For the grazing cases the reach is again 0.4: circles at height 0.35 touch and at 0.45 pass,
  // and two boxes at 0.39 touch and at 0.41 pass.
  for (const Case& c : cases) {
    EventLog events;
    Scene s;
    GameObject* p = s.CreateObject("P");
    GameObject* e = s.CreateObject("E");
    if (c.projectileBox)
      p->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
    else
      p->AddComponent<CircleCollider2D>()->radius = 0.1f;
    if (c.enemyBox)
      e->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    else
      e->AddComponent<CircleCollider2D>()->radius = 0.3f;
    p->GetComponent<Collider2D>()->hasBody = true;
    p->AddComponent<Recorder>(&events, "P");
    p->transform()->SetPosition(c.from);
    e->transform()->SetPosition(c.enemyFrom);
    // This Step only records the start positions; the next one sweeps from them to the new places.
    s.Step(Time::kFrameStep);
    // No pair may touch at its start, or the event of the second Step would already be used up.
    ASSERT_TRUE(events.empty()) << c.name;
    p->transform()->SetPosition(c.to);
    e->transform()->SetPosition(c.enemyTo);
    s.Step(Time::kFrameStep);
    // Only the projectile carries a recorder, so a contact is one event and not two.
    EXPECT_EQ(events.size(), c.expected ? 1u : 0u) << c.name;
  }
}

// The enemy sits on the origin between the old place at x -5 and the new one at x 5. A sweep from
// the old place would cross it, so an event tells whether the old place was still in use.
TEST_F(Physics2DTest, ReturningCollidersAreNotSweptFromTheirOldPlace) {
  enum class Return { MoveThenActivate, ActivateThenMove, TeleportWithReset, TeleportWithoutReset, ResetThenCross };
  struct Case {
    Return how;
    bool expected;
  };
  const Case cases[] = {{Return::MoveThenActivate, false},
                        {Return::ActivateThenMove, false},
                        {Return::TeleportWithReset, false},
                        {Return::TeleportWithoutReset, true},
                        {Return::ResetThenCross, true}};  // the sweep starts from the teleport
  for (const Case& c : cases) {
    EventLog events;
    Scene s;
    GameObject* enemy = s.CreateObject("E");
    enemy->AddComponent<CircleCollider2D>()->radius = 0.3f;
    GameObject* p = s.CreateObject("P");
    p->transform()->SetPosition(Vector2{-5, 0});
    p->AddComponent<CircleCollider2D>()->hasBody = true;
    p->GetComponent<CircleCollider2D>()->radius = 0.1f;
    p->AddComponent<Recorder>(&events, "P");
    s.Step(Time::kFrameStep);
    bool pooled = c.how == Return::MoveThenActivate || c.how == Return::ActivateThenMove;
    if (pooled) {
      // The Step while inactive makes this a real return from a pool and not a toggle within one
      // frame.
      p->SetActive(false);
      s.Step(Time::kFrameStep);
    }
    switch (c.how) {
      case Return::MoveThenActivate:
        p->transform()->SetPosition(Vector2{5, 0});
        p->SetActive(true);
        break;
      case Return::ActivateThenMove:
        p->SetActive(true);
        // Moving after the activation is allowed as well: a new registration has no earlier place,
        // so the sweep begins where the next Step finds it.
        p->transform()->SetPosition(Vector2{5, 0});
        break;
      case Return::TeleportWithReset:
        p->transform()->SetPosition(Vector2{5, 0});
        // Called after the move, since the sweep restarts from the position at the time of the
        // call.
        p->GetComponent<Collider2D>()->ResetSweep();
        break;
      case Return::TeleportWithoutReset:
        // With no reset a jump looks like a very fast move from -5 to 5, and the enemy on the way
        // is hit.
        p->transform()->SetPosition(Vector2{5, 0});
        break;
      case Return::ResetThenCross:
        p->transform()->SetPosition(Vector2{-2.5f, 0.1f});
        // Restarts the sweep at x -2.5; the move to 2.5 then passes the enemy at a distance of
        // 0.1, well inside the reach of 0.4.
        p->GetComponent<Collider2D>()->ResetSweep();
        p->transform()->SetPosition(Vector2{2.5f, 0.1f});
        break;
    }
    s.Step(Time::kFrameStep);
    EXPECT_EQ(events.size(), c.expected ? 1u : 0u) << static_cast<int>(c.how);
  }
}

// Colliders leaving and coming back in every order (a pool's churn, destroys among it) keep their
// slots apart: a slot handed to two colliders at once would drop one of them from queries.
TEST_F(Physics2DTest, ChurnNeverHandsOneSlotToTwoColliders) {
  // A fixed seed makes a failing round repeatable.
  Random::InitState(7);
  std::vector<GameObject*> crowd;
  // Eight columns and five rows, one unit apart. Without bodies there are no events, so only
  // registration and queries are under test.
  for (int i = 0; i < 40; ++i) crowd.push_back(Circle("c" + std::to_string(i), {static_cast<float>(i % 8), static_cast<float>(i / 8)}));
  scene.Begin();
  Frame();
  for (int round = 0; round < 60; ++round) {
    for (GameObject* o : crowd)
      if (Random::Value() < 0.3f) o->SetActive(!o->activeSelf());
    if (round % 10 == 9) {
      // Now and then one goes for good and a new one takes its place.
      const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(crowd.size())));
      scene.Destroy(crowd[k]);
      // The destroyed object is still readable here, because it stays in place until the frame
      // ends; after Frame its position could not be asked for. The round number keeps the new name
      // unique, which the sets below rely on.
      crowd[k] = Circle("n" + std::to_string(round), crowd[k]->transform()->position().xy());
    }
    Frame();
    std::set<std::string> expected, found;
    for (GameObject* o : crowd)
      if (o->activeSelf()) expected.insert(o->name);
    // The farthest centre is about 4 units from the middle, so radius 20 covers the crowd and a
    // missing name means a lost collider.
    for (Collider2D* c : scene.physics().OverlapCircleAll({3.5f, 2}, 20)) found.insert(c->gameObject()->name);
    ASSERT_EQ(found, expected) << "round " << round;
    // The sets would hide a collider registered twice; the count does not.
    ASSERT_EQ(scene.physics().colliderCount(), expected.size());
  }
}

TEST_F(Physics2DTest, HandlersMayDeactivateDisableOrDestroyEitherObject) {
  enum class Act { DeactivateOther, DisableOtherCollider, DestroyOther, RespawnOther, DeactivateSelf, DestroySelf };
  struct Case {
    Act act;
    // The second list covers two further frames, so it also shows that nothing more follows after
    // the first of them.
    EventLog thisFrame, nextFrame;
  };
  // P acts on its first event. That pair is then dropped, so neither P' nor E1 hears of it, while
  // the pair with E2 is delivered in full.
  const EventLog otherGone{"P<E1", "P<E2", "P'<E2", "E2<P"};
  const Case cases[] = {
      {Act::DeactivateOther, otherGone, {}},
      {Act::DisableOtherCollider, otherGone, {}},
      {Act::DestroyOther, otherGone, {}},
      // Back at once with a new registration: this frame's pair is stale, the next frame meets anew.
      {Act::RespawnOther, otherGone, {"P<E1", "P'<E1", "E1<P"}},
      {Act::DeactivateSelf, {"P<E1"}, {}},
      {Act::DestroySelf, {"P<E1"}, {}},
  };
  for (const Case& c : cases) {
    EventLog events;
    // Held by pointer so that the scene can be torn down at a chosen point, before the event log
    // goes away.
    auto s = std::make_unique<Scene>();
    GameObject* p = s->CreateObject("P");
    p->AddComponent<CircleCollider2D>()->hasBody = true;
    auto* first = p->AddComponent<Recorder>(&events, "P");
    p->AddComponent<Recorder>(&events, "P'");
    // Both lie on P and overlap each other too, but have no body, so P is in every pair.
    for (const char* name : {"E1", "E2"}) {
      GameObject* e = s->CreateObject(name);
      e->AddComponent<CircleCollider2D>();
      e->AddComponent<Recorder>(&events, name);
    }
    bool done = false;
    first->react = [&, p](Collider2D& other) {
      // The action happens once; later events, such as the one from E2 or those of the next frame,
      // are only logged.
      if (std::exchange(done, true)) return;
      GameObject* o = other.gameObject();
      switch (c.act) {
        case Act::DeactivateOther: o->SetActive(false); break;
        case Act::DisableOtherCollider: other.SetEnabled(false); break;
        case Act::DestroyOther: s->Destroy(o); break;
        case Act::RespawnOther:
          // Off and on within the handler gives E1 a new registration id while the pair found
          // earlier still carries the old one.
          o->SetActive(false);
          o->SetActive(true);
          break;
        case Act::DeactivateSelf: p->SetActive(false); break;
        case Act::DestroySelf: s->Destroy(p); break;
      }
    };
    s->Step(Time::kFrameStep);
    EXPECT_EQ(events, c.thisFrame) << static_cast<int>(c.act);
    events.clear();
    // The contact with E2 lasts through these steps and stays silent, so only a respawned E1 can
    // add events.
    s->Step(Time::kFrameStep);
    s->Step(Time::kFrameStep);
    EXPECT_EQ(events, c.nextFrame) << static_cast<int>(c.act);
    s.reset();  // tearing down with contacts still recorded must be clean too
  }
}

// The world keeps a destroyed object's mark itself (a Step never reads the object to learn it): in
// each way an object can be marked, before or while its collider is registered, its collider is
// never hit again, by contacts or by queries, though it stays in place until the frame ends.
TEST_F(Physics2DTest, ADestroyedObjectsColliderIsNeverHit) {
  enum class Way { Destroy, DestroyParent, DestroyThenReactivate, DestroyWhileAway };
  for (Way way : {Way::Destroy, Way::DestroyParent, Way::DestroyThenReactivate, Way::DestroyWhileAway}) {
    EventLog events;
    auto s = std::make_unique<Scene>();
    GameObject* p = s->CreateObject("P");
    p->transform()->SetPosition(Vector2{-3, 0});
    p->AddComponent<CircleCollider2D>()->hasBody = true;
    p->AddComponent<Recorder>(&events, "P");
    GameObject* holder = s->CreateObject("Holder");
    // In the parent case E is never passed to Destroy itself, so the mark has to reach it through
    // the holder.
    GameObject* e = way == Way::DestroyParent ? holder->CreateChild("E") : s->CreateObject("E");
    e->AddComponent<CircleCollider2D>();
    e->AddComponent<Recorder>(&events, "E");
    s->Step(Time::kFrameStep);  // apart: nothing yet
    ASSERT_TRUE(events.empty()) << events[0];
    switch (way) {
      case Way::Destroy: s->Destroy(e); break;
      case Way::DestroyParent: s->Destroy(holder); break;
      case Way::DestroyThenReactivate:
        s->Destroy(e);
        // Leaving and returning creates a new registration, which must pick the mark up again.
        e->SetActive(false);
        e->SetActive(true);  // registers again while marked
        break;
      case Way::DestroyWhileAway:
        e->SetActive(false);
        // Marked while its collider is not registered, so the mark has to be noticed when the
        // collider returns.
        s->Destroy(e);
        e->SetActive(true);
        break;
    }
    p->transform()->SetPosition(Vector2{0, 0});  // right onto it
    std::vector<Collider2D*> found;
    // P and E share the origin at this point and no Step has run since the mark, so the query
    // alone has to leave E out.
    s->physics().OverlapCircleAll({0, 0}, 1.0f, found);
    EXPECT_EQ(Names(found), std::vector<std::string>{"P"}) << static_cast<int>(way);
    s->Step(Time::kFrameStep);
    EXPECT_TRUE(events.empty()) << static_cast<int>(way) << ": " << (events.empty() ? "" : events[0]);
    s.reset();
  }
}

// A random layout of circles and boxes, checked against brute force with our own geometry.
struct Placed {
  bool box;
  Vector2 at;
  // Used for circles only, as the half size below is for boxes; which of them counts depends on
  // the first field.
  float radius;
  Vector2 half;
  bool body;
  int layer;
};

// Touching edges count as contact, so the comparisons include equality. Body and layer are not
// looked at here; callers filter by them.
bool Touch(const Placed& a, const Placed& b) {
  auto circleBox = [](const Placed& c, const Placed& box) {
    // Distance from the centre to the box along one axis, zero within its span. For a centre at
    // the origin and a box at (1, 1) with half size 0.5 both axes give 0.5, a squared distance of
    // 0.5: radius 0.72 (0.5184) touches, 0.70 (0.49) does not.
    float dx = std::max(std::abs(c.at.x - box.at.x) - box.half.x, 0.0f);
    float dy = std::max(std::abs(c.at.y - box.at.y) - box.half.y, 0.0f);
    return dx * dx + dy * dy <= c.radius * c.radius;
  };
  if (!a.box && !b.box) return (a.at - b.at).SqrMagnitude() <= (a.radius + b.radius) * (a.radius + b.radius);
  if (!a.box) return circleBox(a, b);
  if (!b.box) return circleBox(b, a);
  // Boxes are never rotated, so overlapping on both axes is enough.
  return std::abs(a.at.x - b.at.x) <= a.half.x + b.half.x && std::abs(a.at.y - b.at.y) <= a.half.y + b.half.y;
}

// Records (own id, other id) for each event.
class PairRecorder : public Component {
 public:
  explicit PairRecorder(std::vector<std::pair<uint64_t, uint64_t>>* into) : out(into) {}
  void OnTriggerEnter(Collider2D& other) override {
    // Works because the objects in these tests have a single collider, so the one found is the one
    // that was hit.
    out->emplace_back(gameObject()->GetComponent<Collider2D>()->registrationId(), other.registrationId());
  }
  std::vector<std::pair<uint64_t, uint64_t>>* out;
};

TEST(Physics2DLayout, RandomLayoutsMatchBruteForce) {
  struct Case {
    int count;
    Vector2 area;
  };
  // A small dense layout, and ten thousand colliders over the battle map.
  const Case cases[] = {{300, {3, 4}}, {10000, {10, 18}}};
  for (const Case& c : cases) {
    Time::Reset();
    // Seeded from the count, so each layout is the same in every run.
    Random::InitState(static_cast<uint64_t>(c.count));
    Scene scene;
    // Blocks one pair of layers, so the reference below has something to filter.
    scene.physics().SetLayerCollision(1, 2, false);
    std::vector<Placed> placed;
    std::vector<Collider2D*> colliders;
    std::vector<std::pair<uint64_t, uint64_t>> events;
    for (int i = 0; i < c.count; ++i) {
      // Braces evaluate from left to right, which fixes the order of the random draws. Radius and
      // half size are both drawn whichever shape is chosen, so the sequence does not depend on the
      // shape.
      Placed p{Random::Value() < 0.3f, {Random::Range(0.0f, c.area.x), Random::Range(0.0f, c.area.y)},
               Random::Range(0.05f, 0.2f), {Random::Range(0.05f, 0.2f), Random::Range(0.05f, 0.2f)},
               Random::Value() < 0.2f, Random::Range(0, 4)};
      GameObject* o = scene.CreateObject("C" + std::to_string(i));
      o->layer = p.layer;
      o->transform()->SetPosition(p.at);
      Collider2D* col;
      if (p.box) {
        auto* b = o->AddComponent<BoxCollider2D>();
        // The collider takes a full size, while the reference works with halves.
        b->size = p.half * 2;
        col = b;
      } else {
        auto* r = o->AddComponent<CircleCollider2D>();
        r->radius = p.radius;
        col = r;
      }
      col->hasBody = p.body;
      o->AddComponent<PairRecorder>(&events);
      placed.push_back(p);
      colliders.push_back(col);
    }
    scene.Step(Time::kFrameStep);

    std::set<std::pair<uint64_t, uint64_t>> expected;
    // Objects are registered in creation order, so i < j gives the lower id first, matching the
    // filter on the events below.
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const Placed &a = placed[i], &b = placed[j];
        // A cheap way out that cannot lose a pair: the largest reach is 0.2 + 0.2 = 0.4. It
        // matters with ten thousand colliders, which make about fifty million pairs.
        if (std::abs(a.at.x - b.at.x) > 0.5f) continue;  // nothing is wider than 0.4
        if (!(a.body || b.body) || (std::min(a.layer, b.layer) == 1 && std::max(a.layer, b.layer) == 2)) continue;
        if (Touch(a, b)) expected.emplace(colliders[i]->registrationId(), colliders[j]->registrationId());
      }
    std::set<std::pair<uint64_t, uint64_t>> seen;
    // A contact is reported from both sides; keeping the one where the own id is lower leaves one
    // entry per pair.
    for (auto [self, other] : events)
      if (self < other) seen.emplace(self, other);
    // Guards against a test that passes because hardly anything touches: more than 30 contacts are
    // needed for 300 colliders, more than 1000 for the large layout.
    ASSERT_GT(expected.size(), static_cast<size_t>(c.count) / 10) << "the layout should be crowded";
    // A set swallows duplicates, so the plain count has to show that each side heard exactly once.
    EXPECT_EQ(events.size(), expected.size() * 2) << c.count;
    EXPECT_EQ(seen, expected) << c.count;
    EXPECT_EQ(scene.physics().contactCount(), expected.size());

    for (int q = 0; q < 40; ++q) {
      // Reaches one unit beyond the area, so queries at and outside the edge are included.
      Vector2 center{Random::Range(-1.0f, c.area.x + 1), Random::Range(-1.0f, c.area.y + 1)};
      // The query is treated as a circle of its own, so the same geometry check serves contacts
      // and queries.
      Placed probe{false, center, Random::Range(0.0f, 1.5f), {}, false, 0};
      int mask = Physics2D::LayerMask({0, 1, 3});
      std::vector<Collider2D*> want;
      for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].layer != 2 && Touch(probe, placed[i])) want.push_back(colliders[i]);
      // Compares vectors and not sets: the reference is built in creation order, which is also the
      // registration order the query must follow.
      EXPECT_EQ(scene.physics().OverlapCircleAll(center, probe.radius, mask), want) << c.count << " query " << q;
    }

    events.clear();
    scene.Step(Time::kFrameStep);
    EXPECT_TRUE(events.empty()) << "nothing moved, nothing new";
  }
}

TEST(Physics2DLayout, QueriesMatchBruteForceWhileThingsMove) {
  // Steady movers, teleports, pool churn, new objects and a battle speed change, with queries between
  // the moves of a frame as in the updates, compared with every collider's own shape.
  Time::Reset();
  Random::InitState(5);
  Scene scene;
  struct Thing {
    GameObject* object;
    Collider2D* collider;
    // Not changed when the time scale changes; the frame's delta carries the scale.
    Vector2 velocity;  // units per second of scaled time
  };
  std::vector<Thing> things;
  auto spawn = [&](Vector2 at) {
    GameObject* o = scene.CreateObject("T");
    o->transform()->SetPosition(at);
    // The layers 0 to 2 let the mask of 1 and 2 below leave some colliders out.
    o->layer = Random::Range(0, 3);
    Collider2D* c;
    if (Random::Value() < 0.3f) {
      auto* b = o->AddComponent<BoxCollider2D>();
      b->size = {Random::Range(0.1f, 0.6f), Random::Range(0.1f, 0.6f)};
      c = b;
    } else {
      auto* r = o->AddComponent<CircleCollider2D>();
      r->radius = Random::Range(0.05f, 0.4f);
      c = r;
    }
    c->hasBody = Random::Value() < 0.2f;
    // About a fifth may move at up to 90 units per second on each axis, far more than their own
    // size per frame, so the allowance for motion is really used.
    float speed = Random::Value() < 0.2f ? 90.0f : 3.0f;
    things.push_back({o, c, Vector2{Random::Range(-speed, speed), Random::Range(-speed, speed)}});
  };
  for (int i = 0; i < 300; ++i) spawn({Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
  // Registers the first crowd; without it the queries before the first Step would have nothing to
  // find.
  scene.Begin();
  auto check = [&](int frame) {
    for (int q = 0; q < 5; ++q) {
      Vector2 center{Random::Range(-2.0f, 12.0f), Random::Range(-2.0f, 20.0f)};
      float radius = Random::Range(0.0f, 2.0f);
      // -1 has all bits set and accepts every layer.
      int mask = Random::Value() < 0.5f ? -1 : Physics2D::LayerMask({1, 2});
      std::vector<Collider2D*> want;
      for (const Thing& th : things) {
        if (!th.collider->isActiveAndEnabled() || !((mask >> th.object->layer) & 1)) continue;
        // The shape is read from the transform at this moment, so the reference follows moves that
        // no Step has seen yet.
        Collider2D::WorldShape s = th.collider->worldShape();
        Placed shape{s.isBox, s.center, s.radius, s.halfSize, false, 0};
        if (Touch(Placed{false, center, radius, {}, false, 0}, shape)) want.push_back(th.collider);
      }
      // Returning from the pool gives a collider a new, higher id while it keeps its place in the
      // list, so the order must be restored by id.
      std::sort(want.begin(), want.end(),
                [](Collider2D* a, Collider2D* b) { return a->registrationId() < b->registrationId(); });
      // A failed ASSERT here leaves only this lambda; the frames after it still run and may report
      // more.
      ASSERT_EQ(scene.physics().OverlapCircleAll(center, radius, mask), want) << "frame " << frame << " query " << q;
    }
  };
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 20) Time::timeScale = 3;
    // Set by hand because the moves happen outside the scene's own update, before Step is called.
    Time::deltaTime = Time::kFrameStep * Time::timeScale;  // this frame's step, as the updates see it
    // Two batches of moves, so queries see some things moved this frame and some not yet.
    for (size_t half = 0; half < 2; ++half) {
      // Takes the even indices first and the odd ones second, so the check after the first pass
      // sees half of the crowd at last frame's places.
      for (size_t i = half; i < things.size(); i += 2) {
        Thing& th = things[i];
        GameObject* o = th.object;
        // One draw decides: below 0.02 teleport, below 0.04 deactivate, below 0.08 bring back if
        // inactive, otherwise an ordinary move. An active object with 0.05 therefore just moves,
        // and inactive ones are moved too.
        float roll = Random::Value();
        if (roll < 0.02f) {
          o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
          // A jump has to be announced for queries to find the collider before the next Step.
          th.collider->ResetSweep();
        } else if (roll < 0.04f) {
          o->SetActive(false);
        } else if (roll < 0.08f && !o->activeSelf()) {
          o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
          o->SetActive(true);
        } else {
          o->transform()->SetPosition(o->transform()->position() + Vector3(th.velocity * Time::deltaTime));
        }
      }
      check(frame);
    }
    // Added after the moves and queried straight away, before any Step has seen it.
    spawn({Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
    check(frame);
    scene.Step(Time::kFrameStep);
  }
}

// The contacts of a brute-force reference: every pair of registered colliders tested along its sweep,
// new pairs delivered in (lower id, higher id) order, lower id first, and a handler that deactivates
// its own object dropping the rest of its pairs. The grid kept between frames must give exactly these
// events while a crowd moves, teleports, is disabled, destroyed and added between frames, and shots
// deactivate themselves when they hit.
class CrowdMember : public Component {
 public:
  CrowdMember(std::vector<std::pair<uint64_t, uint64_t>>* into, bool shot) : out(into), isShot(shot) {}
  void OnTriggerEnter(Collider2D& other) override {
    Collider2D* self = gameObject()->GetComponent<Collider2D>();
    out->emplace_back(self->registrationId(), other.registrationId());
    // Records first and then leaves, so the hit itself is in the list. Shots meeting shots stay
    // active, since only layer 1 holds walkers.
    if (isShot && other.gameObject()->layer == 1) gameObject()->SetActive(false);
  }
  std::vector<std::pair<uint64_t, uint64_t>>* out;
  bool isShot;
};

// Distance from the segment a..b to the box |x| <= h.x, |y| <= h.y, zero when they cross.
float SegmentBoxDistance(Vector2 a, Vector2 b, Vector2 h) {
  // The part of the segment, from 0 to 1, that lies inside the box on the axes looked at so far.
  // Once it is empty the segment misses.
  float t0 = 0, t1 = 1;
  bool crosses = true;
  for (int axis = 0; axis < 2 && crosses; ++axis) {
    float p = axis ? a.y : a.x, d = axis ? b.y - a.y : b.x - a.x, e = axis ? h.y : h.x;
    // With no movement along this axis the division below would be by zero; the point is either
    // within the span for the whole way or never.
    if (d == 0) {
      crosses = p >= -e && p <= e;
      continue;
    }
    // Where the segment enters and leaves the span. From x -2.5 to 2.5 with half size 0.3 that is
    // 2.2 / 5 = 0.44 and 2.8 / 5 = 0.56; moving the other way swaps them.
    float u = (-e - p) / d, v = (e - p) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    crosses = t0 <= t1;
  }
  if (crosses) return 0;
  auto pointBox = [&](Vector2 q) {
    float dx = std::max(std::abs(q.x) - h.x, 0.0f), dy = std::max(std::abs(q.y) - h.y, 0.0f);
    return std::sqrt(dx * dx + dy * dy);
  };
  auto pointSegment = [&](Vector2 q) {
    Vector2 ab = b - a;
    float length = ab.SqrMagnitude();
    // The projection is clamped to the ends of the segment, and a segment of zero length, a pair
    // that did not move relative to each other, counts as the point a.
    float t = length > 0 ? std::clamp(Vector2::Dot(q - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - q).Magnitude();
  };
  // Apart, the nearest points are an end of the segment or a corner of the box.
  float best = std::min(pointBox(a), pointBox(b));
  for (Vector2 corner : {Vector2{h.x, h.y}, Vector2{-h.x, h.y}, Vector2{h.x, -h.y}, Vector2{-h.x, -h.y}})
    best = std::min(best, pointSegment(corner));
  return best;
}

TEST(Physics2DLayout, KeptGridGivesTheBruteForceEventsOverAMovingCrowd) {
  Time::Reset();
  Random::InitState(17);
  Scene scene;
  Physics2D& physics = scene.physics();
  physics.SetLayerCollision(1, 1, false);  // walkers ignore each other, as enemies do
  std::vector<std::pair<uint64_t, uint64_t>> events;
  struct Thing {
    GameObject* object;
    Collider2D* collider;
    Vector2 velocity;  // units per second of scaled time
    bool shot;
    // The reference's own record of the sweep: where the collider was at the last Step it took part
    // in, under which registration.
    uint64_t id = 0;
    bool hasPrevious = false;
    Vector2 previous;
  };
  std::vector<Thing> things;
  auto spawn = [&](bool shot) {
    GameObject* o = scene.CreateObject(shot ? "Shot" : "Walker");
    // Walkers are on layer 1, which ignores itself; shots on layer 2 can meet both walkers and
    // other shots.
    o->layer = shot ? 2 : 1;
    o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
    Collider2D* c;
    if (!shot && Random::Value() < 0.25f) {
      auto* b = o->AddComponent<BoxCollider2D>();
      b->size = {Random::Range(0.1f, 0.8f), Random::Range(0.1f, 0.8f)};
      c = b;
    } else {
      auto* r = o->AddComponent<CircleCollider2D>();
      r->radius = shot ? 0.1f : Random::Range(0.1f, 0.4f);
      c = r;
    }
    // Only shots have bodies, so a pair needs at least one shot.
    c->hasBody = shot;
    // Shots always are triggers, so the walkers without one are still hit.
    c->isTrigger = shot || Random::Value() < 0.8f;
    // Uneven scales make the world size differ from the collider's own, so the reference has to
    // take its sizes from the world shape.
    if (!shot && Random::Value() < 0.2f) o->transform()->localScale = {1.5f, 0.75f, 1};
    o->AddComponent<CrowdMember>(&events, shot);
    float speed = shot ? 14.0f : Random::Range(0.5f, 3.0f);
    float angle = Random::Range(0.0f, 6.2831853f);
    things.push_back({o, c, Vector2{std::cos(angle), std::sin(angle)} * speed, shot, 0, false, {}});
  };
  for (int i = 0; i < 240; ++i) spawn(false);
  for (int i = 0; i < 40; ++i) spawn(true);
  scene.Begin();

  // Pairs of registration ids, not of objects: a collider that went and came back has a new id,
  // and its old pairs can no longer suppress an event.
  std::set<std::pair<uint64_t, uint64_t>> inContact;
  size_t checkedEvents = 0;
  for (int frame = 0; frame < 90; ++frame) {
    if (frame == 45) Time::timeScale = 3;
    // The simulated speed is worked out here since the moves are made by the test, not by an
    // update.
    float dt = Time::kFrameStep * Time::timeScale;
    // The frame's moves and changes, as updates would make them.
    for (size_t i = 0; i < things.size(); ++i) {
      Thing& th = things[i];
      GameObject* o = th.object;
      Collider2D* c = th.collider;
      float roll = Random::Value();
      if (!o->activeSelf()) {
        if (roll < 0.5f) {  // back from the pool: placed, then activated
          // Placed before it is activated, and the new registration starts its sweep here.
          o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
          o->SetActive(true);
        }
        continue;
      }
      if (!c->enabled()) {
        if (roll < 0.3f) c->SetEnabled(true);
        continue;
      }
      if (roll < 0.01f) {
        c->SetEnabled(false);
      } else if (roll < 0.015f && !th.shot) {
        scene.Destroy(o);
        // The next element moves into slot i, so the index steps back to visit it. For i = 0 it
        // wraps around and the loop's increment brings it back to 0, which unsigned arithmetic
        // allows.
        things.erase(things.begin() + static_cast<std::ptrdiff_t>(i--));
      } else if (roll < 0.03f) {
        o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
        c->ResetSweep();
        // The reference has to restart its sweep as the world does. Without an earlier centre
        // under this registration there is nothing to correct, because the sweep begins at the
        // present place anyway.
        if (th.id == c->registrationId() && th.hasPrevious) th.previous = c->worldShape().center;
      } else {
        Vector2 at = o->transform()->position().xy() + th.velocity * dt;
        // Walkers turn back at the map's edge; shots leave it and go back to the pool.
        if (at.x < 0 || at.x > 10 || at.y < 0 || at.y > 18) {
          if (th.shot) {
            o->SetActive(false);
            continue;
          }
          // Only the direction changes; this step is still taken and may end just outside the map,
          // and the next one leads back.
          th.velocity = -th.velocity;
        }
        o->transform()->SetPosition(at);
      }
    }
    // New arrivals keep the crowd from thinning out and enter the grid between two steps.
    for (int k = 0; k < 3; ++k) spawn(Random::Value() < 0.3f);

    // The reference: every pair of registered colliders along their sweeps.
    struct Live {
      uint64_t id;
      size_t thing;
      Collider2D::WorldShape from, to;
    };
    std::vector<Live> live;
    for (size_t i = 0; i < things.size(); ++i) {
      Thing& th = things[i];
      if (!th.collider->isRegistered()) continue;
      uint64_t id = th.collider->registrationId();
      // A new registration has no past, so its sweep starts and ends at the present place.
      if (id != th.id) th.hasPrevious = false;
      th.id = id;
      // Copying the end shape keeps size and kind equal at both ends; only the centre differs
      // along the sweep.
      Collider2D::WorldShape to = th.collider->worldShape(), from = to;
      if (th.hasPrevious) from.center = th.previous;
      live.push_back({id, i, from, to});
    }
    // Event order depends on ids, and the list is in spawn order, which differs once colliders
    // have come back.
    std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.id < b.id; });
    std::vector<std::pair<size_t, size_t>> touching;  // indices into live, lower id first
    for (size_t a = 0; a < live.size(); ++a)
      for (size_t b = a + 1; b < live.size(); ++b) {
        const Live &x = live[a], &y = live[b];
        const Collider2D *cx = things[x.thing].collider, *cy = things[y.thing].collider;
        if (!(cx->hasBody || cy->hasBody) || !(cx->isTrigger || cy->isTrigger)) continue;
        if (!physics.LayersCollide(things[x.thing].object->layer, things[y.thing].object->layer)) continue;
        // Seen from y, only x moves, so two moving shapes become one segment against a shape at
        // the origin. Paths (-2.5, 0) to (2.5, 0) and (0, -2) to (0, 2) give (-2.5, 2) to (2.5,
        // -2), which passes through the origin: they meet.
        Vector2 p0 = x.from.center - y.from.center, p1 = x.to.center - y.to.center;
        float distance, reach;
        if (!x.to.isBox && !y.to.isBox) {
          // A box of zero size is a point, so this is the nearest distance between the two centres
          // during the frame.
          distance = SegmentBoxDistance(p0, p1, {0, 0});
          reach = x.to.radius + y.to.radius;
        } else if (!x.to.isBox) {
          distance = SegmentBoxDistance(p0, p1, y.to.halfSize);
          reach = x.to.radius;
        } else if (!y.to.isBox) {
          // Negated to describe the circle y as seen from the box x.
          distance = SegmentBoxDistance(-p0, -p1, x.to.halfSize);
          reach = y.to.radius;
        } else {
          // Adding the half sizes lets one box shrink to a point, so the boxes touch exactly when
          // the segment crosses the enlarged box, at distance zero.
          distance = SegmentBoxDistance(p0, p1, x.to.halfSize + y.to.halfSize);
          reach = 0;
        }
        if (distance <= reach) touching.emplace_back(a, b);
      }
    std::vector<std::pair<uint64_t, uint64_t>> expected;
    std::set<std::pair<uint64_t, uint64_t>> nowInContact;
    std::set<uint64_t> gone;  // deactivated by its own handler this frame
    for (auto [a, b] : touching) {
      const Live &x = live[a], &y = live[b];
      // Recorded before the skips below: a pair whose events are dropped because a shot has left
      // is still counted as a contact of this frame, as the comparison with contactCount requires.
      nowInContact.emplace(x.id, y.id);
      if (inContact.count({x.id, y.id}) || gone.count(x.id) || gone.count(y.id)) continue;
      expected.emplace_back(x.id, y.id);
      const Thing &tx = things[x.thing], &ty = things[y.thing];
      if (tx.shot && ty.object->layer == 1) {
        // The lower id hears first. A shot on that side leaves at once, so the walker never gets
        // its own event.
        gone.insert(x.id);
        continue;
      }
      expected.emplace_back(y.id, x.id);
      // With the shot on the higher side both events are delivered before it leaves; only its
      // later pairs are dropped.
      if (ty.shot && tx.object->layer == 1) gone.insert(y.id);
    }
    inContact.swap(nowInContact);

    events.clear();
    // The expectation is complete by now, because handlers deactivate shots during the Step and
    // the registrations could not be read afterwards.
    scene.Step(Time::kFrameStep);
    // Compares the exact sequence, so a wrong order fails just like a missing event.
    ASSERT_EQ(events, expected) << "frame " << frame;
    checkedEvents += events.size();
    ASSERT_EQ(physics.contactCount(), inContact.size()) << "frame " << frame;
    for (Live& l : live) {
      Thing& th = things[l.thing];
      // Uses the centres taken before the Step, the places it swept to. Entries of shots that left
      // are harmless, since their next registration has another id.
      th.previous = l.to.center;
      th.hasPrevious = true;
    }
  }
  // Ensures that the matching lists were not mostly empty.
  EXPECT_GT(checkedEvents, 300u) << "the crowd should meet often";
  Time::Reset();
}

TEST(Physics2DLayout, GridSettingsDoNotChangeResults) {
  // Moving bodies (some fast), outliers and a long map-edge box, under very different grids.
  auto run = [](float cellSize, bool farOutlier) {
    Time::Reset();
    // The same seed gives each run the same crowd, so a difference can only come from the cell
    // size or the far outlier.
    Random::InitState(99);
    Scene scene;
    scene.physics().SetCellSize(cellSize);
    std::vector<std::pair<uint64_t, uint64_t>> events;
    std::vector<std::pair<GameObject*, Vector2>> movers;
    for (int i = 0; i < 400; ++i) {
      GameObject* o = scene.CreateObject("C");
      o->transform()->SetPosition(Vector2{Random::Range(0.0f, 10.0f), Random::Range(0.0f, 18.0f)});
      Collider2D* col;
      if (Random::Value() < 0.3f) {
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = {Random::Range(0.1f, 0.5f), Random::Range(0.1f, 0.5f)};
        col = b;
      } else {
        auto* r = o->AddComponent<CircleCollider2D>();
        r->radius = Random::Range(0.05f, 0.3f);
        col = r;
      }
      if (Random::Value() < 0.25f) {
        col->hasBody = true;
        // Per frame and not per second: the fast ones may cross 4 units on an axis in one step.
        float speed = Random::Value() < 0.3f ? 4.0f : 0.1f;  // per frame
        movers.emplace_back(o, Vector2{Random::Range(-speed, speed), Random::Range(-speed, speed)});
      }
      o->AddComponent<PairRecorder>(&events);
    }
    GameObject* edge = scene.CreateObject("OutMap");
    edge->transform()->SetPosition(Vector2{5, 19});
    // Spans x from -15 to 25 and y from 18 to 20, so it covers a great many small cells and
    // touches the upper edge of the map.
    edge->AddComponent<BoxCollider2D>()->size = {40, 2};
    edge->AddComponent<PairRecorder>(&events);
    std::vector<Vector2> outliers{{30, -10}, {-15, 40}};
    // Added last and without a random draw, so the other colliders keep their ids. It is too far
    // away to meet anything, and the results must stay the same although the world's extent grows
    // enormously.
    if (farOutlier) outliers.push_back({1e6f, -2e5f});
    for (Vector2 at : outliers) {
      GameObject* o = scene.CreateObject("Far");
      o->transform()->SetPosition(at);
      o->AddComponent<CircleCollider2D>()->hasBody = true;
      o->AddComponent<PairRecorder>(&events);
    }
    std::vector<std::vector<uint64_t>> queries;
    for (int frame = 0; frame < 6; ++frame) {
      for (auto& [o, v] : movers) o->transform()->SetPosition(o->transform()->position() + Vector3(v));
      // The last point lies on an outlier, so a query far from the crowd is compared as well.
      for (Vector2 at : {Vector2{2, 3}, Vector2{5, 9}, Vector2{8, 16}, Vector2{-15, 40}}) {
        std::vector<uint64_t> ids;
        // Ids are kept because the pointers differ from run to run, while the registration order
        // does not.
        for (Collider2D* hit : scene.physics().OverlapCircleAll(at, 1.5f)) ids.push_back(hit->registrationId());
        queries.push_back(ids);
      }
      // Runs after the queries, so these see positions that the last Step did not know.
      scene.Step(Time::kFrameStep);
    }
    return std::make_pair(events, queries);
  };
  auto reference = run(1.0f, false);
  // Agreement means little if few events happen, so the reference run must have more than 50.
  ASSERT_GT(reference.first.size(), 50u);
  struct Case {
    float cellSize;
    bool farOutlier;
  };
  // From cells much smaller than the colliders to one larger than the whole map; the last case
  // keeps the reference cell size and adds only the far outlier.
  for (Case c : {Case{0.01f, false}, Case{0.3f, false}, Case{7, false}, Case{1000, false}, Case{1, true}}) {
    auto other = run(c.cellSize, c.farOutlier);
    EXPECT_EQ(other.first, reference.first) << "cell " << c.cellSize << " far " << c.farOutlier;
    EXPECT_EQ(other.second, reference.second) << "cell " << c.cellSize << " far " << c.farOutlier;
  }
}

}  // namespace
}  // namespace engine
