#pragma once

// Everything a caller can read of an exported spline, for the allocation tests and the spline fuzz program to tell
// "as it was" from "changed".

#include <KvGe/KvGe.h>

#include <vector>

// Everything a caller can read of a spline: its definition and its fit data, as plain numbers.
inline std::vector<double> stateOf(const ZqGeNurbCurve2d& curve) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZqArray<double> knots, weights;
  ZqArray<ZqGePoint2d> controlPoints, fitPoints;
  double knotTolerance = 0;
  curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights, knotTolerance);
  ZqGeTol fitTolerance;
  bool tangentsDefined = false;
  ZqGeVector2d startTangent, endTangent;
  const bool hasFit = curve.getFitData(fitPoints, fitTolerance, tangentsDefined, startTangent, endTangent);
  std::vector<double> state = {double(degree),
                               double(rational),
                               double(periodic),
                               knotTolerance,
                               double(hasFit),
                               fitTolerance.equalPoint(),
                               double(tangentsDefined),
                               startTangent.x,
                               startTangent.y,
                               endTangent.x,
                               endTangent.y};
  for (double k : knots) state.push_back(k);
  for (const ZqGePoint2d& p : controlPoints) state.insert(state.end(), {p.x, p.y});
  for (double w : weights) state.push_back(w);
  for (const ZqGePoint2d& p : fitPoints) state.insert(state.end(), {p.x, p.y});
  return state;
}
