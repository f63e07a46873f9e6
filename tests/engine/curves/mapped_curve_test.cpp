#include "engine/curves/CMappedCurve.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "engine/curves/CEllipArc.h"
#include "engine/curves/CLine.h"
#include "engine/solvers/CLinearFunction.h"
#include "support/GeMatchers.h"

namespace {

TEST(CMappedCurve, ParameterRunsThroughTheFunction) {
  // t in [0, 2] maps to s = 1 + t / 2 on the segment from (0, 0, 0) to (4, 0, 0), s in [1, 2].
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(4, 0, 0));
  auto mapped = std::make_unique<CMappedCurve>(&line, new CLinearFunction(0, 2, 1, 2));
  EXPECT_EQ(mapped->TypeCode(), kMappedType);
  EXPECT_DOUBLE_EQ(mapped->StartParam(), 0);
  EXPECT_DOUBLE_EQ(mapped->EndParam(), 2);
  EXPECT_DOUBLE_EQ(mapped->Period(), 0);
  ZqGePoint3d p;
  ZqGeVector3d d;
  ASSERT_EQ(mapped->EvaluateWithTangent(1, p, d), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(6, 0, 0), 1e-15));
  EXPECT_THAT(d, IsNear(ZqGeVector3d(2, 0, 0), 1e-15));  // chain rule: 4 x ds/dt
  // The clone owns a copy of the function: it outlives the original.
  const std::unique_ptr<CCurve> clone(mapped->Clone());
  mapped.reset();
  ASSERT_EQ(clone->Evaluate(2, p), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(8, 0, 0), 1e-15));
  ZqGeVector3d values[2];
  EXPECT_EQ(clone->EvaluateDerivatives(1, 1, values), kGeoInvalid);
}

TEST(CMappedCurve, ArcLengthParameterHasUnitSpeed) {
  // The circle's own reparametrisation goes through a mapped curve whose speed is 1.
  const double radius = 3;
  const CEllipArc arc(ZqGePoint3d(0, 0, 0), ZqGeVector3d(radius, 0, 0), ZqGeVector3d(0, radius, 0), 0,
                      std::numbers::pi);
  CCurve* out = nullptr;
  ASSERT_EQ(arc.Reparametrize(0, std::numbers::pi, out), kGeoOk);
  const std::unique_ptr<CCurve> byLength(out);
  EXPECT_EQ(out->TypeCode(), kMappedType);
  EXPECT_NEAR(out->EndParam() - out->StartParam(), radius * std::numbers::pi, 1e-12);
  ZqGePoint3d p;
  ZqGeVector3d d;
  ASSERT_EQ(out->EvaluateWithTangent(radius * std::numbers::pi / 2, p, d), kGeoOk);
  EXPECT_THAT(p, IsNear(ZqGePoint3d(0, radius, 0), 1e-12));
  EXPECT_NEAR(d.length(), 1.0, 1e-12);
}

TEST(CMappedCurve, NoFunctionMeansNoPoints) {
  const CLine line(ZqGePoint3d(0, 0, 0), ZqGePoint3d(4, 0, 0));
  const CMappedCurve empty(&line, nullptr);
  ZqGePoint3d p;
  EXPECT_EQ(empty.Evaluate(0, p), kGeoInvalid);
}

}  // namespace
