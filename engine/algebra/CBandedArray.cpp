#include "engine/algebra/CBandedArray.h"

#include <algorithm>

#include "engine/algebra/LuSteps.h"
#include "engine/core/CRealArray.h"
#include "engine/spline/CPointArray.h"

CBandedArray::CBandedArray(int n, int halfBandWidth, GeoStatus& status) {
  if (halfBandWidth >= n) halfBandWidth = n - 1;
  status = AllocateBand(n, halfBandWidth);
  halfBandWidth_ = status == kGeoOk ? halfBandWidth : 0;
}

double* CBandedArray::Element(int i, int j) {
  zero_ = 0.0;
  const int n = Size();
  if (j < i - halfBandWidth_ || j > i + halfBandWidth_ || i < 0 || i >= n) return &zero_;
  const int column = WrapIndex(j);
  if (column < std::max(0, i - halfBandWidth_) || column > std::min(i + halfBandWidth_, n - 1)) return &zero_;
  return &At(i, column);
}

GeoStatus CBandedArray::Factorize() {
  if (factorised_) return kGeoOk;
  const GeoStatus status =
      lu::FactorizeBand([this](int i, int j) -> double& { return At(i, j); }, Size(), halfBandWidth_);
  if (status == kGeoOk) factorised_ = true;
  return status;
}

GeoStatus CBandedArray::Solve(CRealArray& values) {
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  auto b = [&values](int i) -> double& { return values[i]; };
  lu::ForwardBand(a, Size(), halfBandWidth_, b);
  lu::BackwardBand(a, Size(), halfBandWidth_, b);
  return kGeoOk;
}

GeoStatus CBandedArray::SolvePoints(CPointArray& points, int first) {
  auto a = [this](int i, int j) -> double& { return At(i, j); };
  for (unsigned c = 0; c < 3; ++c) {
    auto b = [&points, first, c](int i) -> double& { return points.At(first + i)[c]; };
    lu::ForwardBand(a, Size(), halfBandWidth_, b);
    lu::BackwardBand(a, Size(), halfBandWidth_, b);
  }
  return kGeoOk;
}
