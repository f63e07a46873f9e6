#include "engine/spline/CNURBSInterceptsCounter.h"

namespace {

// Crossings at or behind the line's start do not count, and two crossings this close are one.
constexpr double kSameCrossing = 1e-9;

}  // namespace

GeoStatus CNURBSInterceptsCounter::Found(double x) {
  if (!(x > kSameCrossing)) return kGeoOk;
  int index = 0;
  return crossings_.AddUnique(x, kSameCrossing, index);
}
