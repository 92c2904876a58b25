#include "engine/anim/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kToppleShare = 0.45f;  // of the fall spent toppling; then it lies still while it fades
}  // namespace

void SpriteAnimation::AddClip(Clip clip) {
  clips.push_back(std::move(clip));
  showing = false;  // the shown state may be the one just given a clip
}

bool SpriteAnimation::Prepare() {
  if (!animator) animator = gameObject()->GetComponent<Animator>();
  if (!target) target = gameObject()->GetComponent<SpriteRenderer>();
  if (!animator || !target) return false;
  targetObject = target->gameObject();
  targetTransform = target->transform();
  const Transform* t = targetTransform;
  restPosition = t->localPosition;
  restRotation = t->localRotation;
  restScale = t->localScale;
  restColor = target->color;
  restSprite = target->sprite;
  pictureHeight = target->size.y * std::fabs(restScale.y);
  prepared = true;
  return true;
}

void SpriteAnimation::Restore() { Settle(true); }

void SpriteAnimation::Settle(bool place) {
  showing = false;
  if (!prepared) return;
  Transform* t = targetTransform;
  if (place) t->localPosition = restPosition;
  t->localRotation = restRotation;
  t->localScale = restScale;
  target->color = restColor;
  if (target->sprite != restSprite) target->sprite = restSprite;
  posed = false;
}

void SpriteAnimation::OnDisable() {
  // Leaving the field (despawned or destroyed): whatever moved the picture, this animation or an
  // explosion, a reused object starts from the rest pose.
  if (prepared && scene().IsAlive(targetObject)) Restore();
}

void SpriteAnimation::Update() {
  if (!prepared && !Prepare()) return;
  if (!animator->enabled()) {
    // Whoever disabled the animator may move the picture from where it is seen (an explosion
    // scatters it from there): the place stays, the rest of the pose is undone.
    if (posed) Settle(false);
    return;
  }
  if (!showing || animator->currentStateIndex() != shownStateIndex) {
    shownStateIndex = animator->currentStateIndex();
    Enter(animator->currentState());
  }
  if (clipIndex < 0) return;
  const int frames = clipFrames;
  if (frames <= 1 && clipMotion == Motion::None) return;  // a still picture, set when the state began

  const float t = animator->normalizedTime();
  if (frames > 1) {
    // Held in float before the cast: a time outside 0..1 must not become an index out of range.
    const float at = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) * static_cast<float>(frames) : 0.0f;
    const int frame = std::min(static_cast<int>(at), frames - 1);
    if (frame != shownFrame) {
      shownFrame = frame;
      target->sprite = clips[static_cast<size_t>(clipIndex)].frames[static_cast<size_t>(frame)];
      posed = true;
    }
  }
  if (clipMotion != Motion::None) Pose(clipMotion, t);
}

void SpriteAnimation::Enter(const std::string& state) {
  Restore();
  showing = true;
  shownState = state;
  shownFrame = -1;
  clipIndex = -1;
  clipFrames = 0;
  clipMotion = Motion::None;
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].state == state) {
      clipIndex = static_cast<int>(i);
      break;
    }
  if (clipIndex < 0) return;
  const Clip& c = clips[static_cast<size_t>(clipIndex)];
  clipFrames = static_cast<int>(c.frames.size());
  clipMotion = c.motion;
  if (!c.frames.empty()) {
    shownFrame = 0;
    target->sprite = c.frames[0];
    posed = true;
  }
  const Transform* t = targetTransform;
  facing = t->lossyScale().x < 0 ? -1.0f : 1.0f;
  if (c.motion == Motion::Lunge) {
    // Forward is the given world direction as the parent sees it, else the side the picture faces.
    Vector3 forward{restScale.x < 0 ? -1.0f : 1.0f, 0, 0};
    if (lungeDirection && lungeDirection->xy().SqrMagnitude() > 1e-8f) {
      Vector3 local = *lungeDirection;
      if (const Transform* parent = t->parent()) local = parent->InverseTransformPoint(parent->position() + local);
      local.z = 0;
      if (local.xy().SqrMagnitude() > 1e-8f) forward = local.Normalized();
    }
    lungeStep = forward * (lungeDistance * pictureHeight);
  }
}

void SpriteAnimation::Pose(Motion motion, float t) {
  Transform* tr = targetTransform;
  const float height = pictureHeight;
  switch (motion) {
    case Motion::Walk: {
      // One step per picture: the bob peaks mid-step, the sway leans into each step in turn.
      const float wave = std::sin(2 * kPi * t);
      tr->localPosition = restPosition + Vector3{0, bobHeight * height * std::fabs(wave), 0};
      tr->localRotation = restRotation + swayDegrees * wave;
      break;
    }
    case Motion::Lunge: {
      const float peak = std::sin(kPi * t);
      tr->localPosition = restPosition + lungeStep * peak;
      tr->localScale = restScale * (1 + lungeSwell * peak);
      break;
    }
    case Motion::Fall: {
      const float topple = std::min(1.0f, t / kToppleShare);
      const float angle = fallDegrees * topple * topple;  // toppling speeds up as it goes
      const float radians = angle * kPi / 180;
      const float shrink = 1 - fallShrink * t;
      // It turns about its feet, not its centre: the centre swings backwards and down. The drawn
      // turn ignores mirroring, so a mirrored picture turns the other way to fall backwards too.
      const float feet = height * target->pivot.y;
      const float mirror = restScale.x < 0 ? -1.0f : 1.0f;
      tr->localRotation = restRotation + facing * angle;
      tr->localScale = restScale * shrink;
      tr->localPosition = restPosition + Vector3{-mirror * std::sin(radians) * feet * shrink,
                                                 std::cos(radians) * feet * shrink - feet, 0};
      Color faded = restColor;
      faded.a *= 1 - t * t;
      target->color = faded;
      break;
    }
    case Motion::None:
      break;
  }
  posed = true;
}

}  // namespace engine
