#pragma once

// What the 2D and 3D curves share when they answer from samples: the curve's own interval, the length of a run of
// sampled chords, the two-point sampling of a straight curve, and the walk along chords that finds the parameter at
// a length. Templates over the curve and point types, so that one body serves both dimensions.

#include <algorithm>

#include "foundation/values/GkGeInterval.h"
#include "platform/GkArray.h"

namespace curve_chords {

/// The curve's interval, with the tolerance of the intervals the kernel builds.
template <class Curve>
GkGeInterval intervalOf(const Curve& curve) {
  GkGeInterval interval(GkGeInterval::kBoundTolerance);
  curve.getInterval(interval);
  return interval;
}

/// The sum of the distances between consecutive points; 0 for fewer than two.
template <class Point>
double chordLength(const GkArray<Point>& points) {
  double sum = 0.0;
  for (int i = 1; i < points.length(); ++i) sum += points[i].distanceTo(points[i - 1]);
  return sum;
}

/// Appends the points at `from` and at `to`, and the two parameters: the whole sampling of a straight curve.
template <class Curve, class Point>
void appendEnds(const Curve& curve, double from, double to, GkArray<Point>& points, GkArray<double>* parameters) {
  points.append(curve.evalPoint(from));
  points.append(curve.evalPoint(to));
  if (parameters != nullptr) {
    parameters->append(from);
    parameters->append(to);
  }
}

/// The walk of `paramAtLength` along sampled chords, from the sample nearest the datum outwards.
struct ChordWalk {
  bool reached = false;  // some chord took the walked length beyond the length asked for
  double parameter = 0;  // the interpolated parameter when reached
  double walked = 0;     // the whole sampled length otherwise
};

/// Walks the chords from the first sample (`fromFirst`) or from the last one until `length` is passed, and
/// interpolates the parameter linearly on the chord that passes it. Only the samples that have a parameter count.
template <class Point>
ChordWalk walkChords(const GkArray<Point>& points, const GkArray<double>& parameters, double length, bool fromFirst) {
  ChordWalk walk;
  const int count = std::min(points.length(), parameters.length());
  for (int step = 1; step < count; ++step) {
    const int near = fromFirst ? step - 1 : count - step;
    const int far = fromFirst ? step : count - step - 1;
    const double before = walk.walked;
    walk.walked += points[far].distanceTo(points[near]);
    // The total must exceed the length strictly; a chord of no length cannot be interpolated on.
    if (walk.walked > length && walk.walked > before) {
      const double fraction = (length - before) / (walk.walked - before);
      walk.reached = true;
      walk.parameter = parameters[near] + (parameters[far] - parameters[near]) * fraction;
      return walk;
    }
  }
  return walk;
}

}  // namespace curve_chords
