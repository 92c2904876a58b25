#pragma once
// The game's number rules, one home each: how money and counts are rounded and how a range value of
// the balance data becomes a distance in the world. Every caller uses these, so the rules cannot
// drift apart.

class Numbers {
 public:
  // The nearest whole number, halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Independent
  // of the floating-point rounding mode. NaN and the infinities come back unchanged.
  static double RoundHalfEven(double value);
  // The same rounding as a count: held to int's range, and a value that is no number (NaN, an
  // infinity from a broken line) counts as none.
  static int RoundCount(double value);

  // count + more held to int's range: a counter at its top stays there instead of overflowing.
  static int AddCount(int count, int more);
  // The whole part of value (towards zero) held to low..high; NaN gives low. For every float the
  // game turns into an index or a count, where a cast of a value outside int's range is undefined.
  static int WholeIn(double value, int low, int high);

  // A range value v of the balance data as a world radius: v x 1.35 / 25, in single precision as
  // the world's distances are held.
  static constexpr float RangeToWorld(float value) { return value * 1.35f / 25.0f; }
};
