#pragma once
// Shows an Animator's state on a SpriteRenderer: each state may have a clip, a list of pictures
// cycled over the state's length and a motion of the picture's own object (a walking bob, an attack
// lunge, a death fall that shrinks and fades). The picture's place, turn, size, colour and sprite as
// they were when the animation first ran are its rest pose: it goes back to it whenever the state
// changes or this component is disabled (a pooled object leaving the field). When the animator is
// disabled the pose is undone but for the place, and from then on nothing is touched, so that other
// code may move the picture from where it is seen.
//
// Add it after its Animator so that it shows the state of the same frame.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;
class GameObject;
class Transform;
class SpriteRenderer;

class SpriteAnimation : public Component {
 public:
  enum class Motion {
    None,
    Walk,   // two bobs and a sway to each side per cycle
    Lunge,  // a push forward and a swell that peak halfway through the state
    Fall,   // falls over backwards about its feet, shrinking and fading out by the state's end
  };
  struct Clip {
    std::string state;
    std::vector<std::string> frames;  // sprite paths, each an equal share of the state; empty keeps the sprite
    Motion motion = Motion::None;
  };

  Animator* animator = nullptr;       // the object's own when unset
  SpriteRenderer* target = nullptr;   // the object's own when unset; its transform carries the motion
  const Vector3* lungeDirection = nullptr;  // world direction of the lunge; unset or zero: the facing side

  // Sizes of the motions, as fractions of the picture's height and in degrees.
  float bobHeight = 0.04f;
  float swayDegrees = 4;
  float lungeDistance = 0.12f;
  float lungeSwell = 0.15f;  // extra size at the lunge's peak
  float fallDegrees = 90;
  float fallShrink = 0.4f;  // size lost by the end of the fall

  void AddClip(Clip clip);
  // Puts the picture back in its rest pose; the next update shows the current state afresh.
  void Restore();

  void Update() override;
  void OnDisable() override;

 private:
  bool Prepare();
  void Settle(bool place);  // back to the rest pose, with or without the rest place
  void Enter(const std::string& state);
  void Pose(Motion motion, float t);

  std::vector<Clip> clips;
  bool prepared = false;
  GameObject* targetObject = nullptr;  // checked by address before touching a picture that may be gone
  Transform* targetTransform = nullptr;
  bool posed = false;  // something differs from the rest pose

  // The rest pose.
  Vector3 restPosition;
  float restRotation = 0;
  Vector3 restScale = Vector3::one();
  Color restColor;
  std::string restSprite;
  float pictureHeight = 0;  // at rest, in the parent's units

  // The state shown, resolved once when it changes.
  std::string shownState;
  int shownStateIndex = -1;  // the animator's index of shownState, compared each frame
  bool showing = false;
  int clipIndex = -1;  // into clips; -1: the state has none
  // What a frame needs of the shown clip, copied here when the state changes: the clips and their
  // frame lists live on the heap, and a crowd's frame would otherwise fetch them for every enemy.
  int clipFrames = 0;
  Motion clipMotion = Motion::None;
  int shownFrame = -1;
  float facing = 1;   // -1 when the picture shows mirrored: it falls backwards either way
  Vector3 lungeStep;  // push at the lunge's peak, in the parent's units
};

}  // namespace engine
