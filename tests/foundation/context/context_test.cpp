/*
 * Checks how the geometry layer reports errors and how it picks a default perpendicular direction.
 * Failures go through GkGeContext::gErrorFunc, a replaceable function pointer that turns a code
 * into a thrown GkError, and geNotImplemented builds its own report on top of it. Since that
 * pointer is shared by the whole process, a test that swaps it does so through a scope object that
 * puts the old function back. The remaining tests cover the entity names used in reports and the
 * two branches of defaultOrthoVector.
 */
#include "foundation/context/GkGeContext.h"

#include <KvGe/GkError.h>
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/context/GkGeEntityTypeNames.h"
#include "foundation/context/GkGeNotImplemented.h"
#include "foundation/values/GkGeVector3d.h"
#include "support/GeMatchers.h"

TEST(GeEntityTypeName, NamesEveryIdAndNothingElse) {
  EXPECT_EQ(geEntityTypeName(0), GkString(L"kEntity2d"));
  EXPECT_EQ(geEntityTypeName(10), GkString(L"kCircArc2d"));
  EXPECT_EQ(geEntityTypeName(42), GkString(L"kNurbCurve3d"));
  EXPECT_EQ(geEntityTypeName(81), GkString(L"kSpunSurface"));
  EXPECT_EQ(geEntityTypeName(82), GkString(L"???"));
  // Minus one converts to the largest unsigned value, so the lookup has to reject everything above
  // 81 and not only the next id.
  EXPECT_EQ(geEntityTypeName(static_cast<unsigned>(-1)), GkString(L"???"));
}

TEST(ErrorFunction, ThrowsTheKernelErrorWithItsCode) {
  for (int code : {kGeBadParameterRange, kGeInvalidInput, kGeInvalidIndex, kGeSingularMatrix, kGeNotInitialized}) {
    try {
      GkGeContext::gErrorFunc(code);
      // ADD_FAILURE does not leave the test, so the remaining codes are still tried.
      ADD_FAILURE() << "returned for " << code;
    } catch (const GkError& error) {
      EXPECT_EQ(error.code(), code);
      EXPECT_STRNE(error.what(), "Unknown error");
    }
  }
}

TEST(GkError, CopiesShareTheirDescription) {
  const GkError original(kGeSingularMatrix);
  // Starting from a different code makes the assignment below responsible for every value checked.
  GkError copy(kGeInvalidInput);
  copy = original;
  EXPECT_EQ(copy.code(), kGeSingularMatrix);
  EXPECT_STREQ(copy.what(), "Singular matrix");
  EXPECT_EQ(copy.context(), original.context());
  const std::exception& asStandard = copy;
  EXPECT_STREQ(asStandard.what(), "Singular matrix");
}

TEST(NotImplementedReport, NamesTheMethodAndTheMostDerivedType) {
  try {
    geNotImplemented("GkGeCurve2dImpl::explode", ZqGe::kCircArc2d);
    FAIL() << "the report returned";
  } catch (const GkError_GeNotImplemted& error) {
    EXPECT_EQ(error.code(), kGeNotImplemented);
    const auto* context = dynamic_cast<const GkGeNotImplementedAtErrorContext*>(error.context());
    ASSERT_NE(context, nullptr);
    // The stored message keeps its %s placeholder; what() below shows it filled with "Not
    // implemented".
    EXPECT_EQ(context->message(), GkString(L"%s method GkGeCurve2dImpl::explode for Ge type kCircArc2d"));
    EXPECT_STREQ(error.what(), "Not implemented method GkGeCurve2dImpl::explode for Ge type kCircArc2d");
  }
}

namespace {
void returningErrorFunction(int) {}
void otherCodeErrorFunction(int) { throw GkError(kGeInvalidInput); }

// Swaps the global error function for the life of the object. The destructor restores it even when
// FAIL returns early or an exception leaves the block, so later tests see the previous function.
class ErrorFunctionScope {
 public:
  explicit ErrorFunctionScope(GkGeContext::ErrorFunction f) : saved_(GkGeContext::gErrorFunc) {
    GkGeContext::gErrorFunc = f;
  }
  ~ErrorFunctionScope() { GkGeContext::gErrorFunc = saved_; }

 private:
  GkGeContext::ErrorFunction saved_;
};
}  // namespace

TEST(NotImplementedReport, ReturnsWhenTheErrorFunctionReturnsAndPassesOtherCodes) {
  {
    const ErrorFunctionScope scope(&returningErrorFunction);
    EXPECT_NO_THROW(geNotImplemented("GkGeCurve2dImpl::explode", ZqGe::kLine2d));
    // The one-line form then answers the fixed result it is given, and a reference as the very object.
    EXPECT_EQ(geNotImplemented("GkGeCurve2dImpl::length", ZqGe::kLine2d, 0.5), 0.5);
    int object = 3;
    // Comparing addresses proves that the reference form returns the caller's object and not a
    // copy with the same value.
    EXPECT_EQ(&geNotImplemented("GkGeCurve2dImpl::reverseParam", ZqGe::kLine2d, object), &object);
  }
  {
    const ErrorFunctionScope scope(&otherCodeErrorFunction);
    try {
      geNotImplemented("GkGeCurve2dImpl::explode", ZqGe::kLine2d);
      FAIL();
    } catch (const GkError& error) {
      EXPECT_EQ(error.code(), kGeInvalidInput);
      // An exception with another code must come through as it was thrown, not rewrapped as the
      // not-implemented type.
      EXPECT_EQ(dynamic_cast<const GkError_GeNotImplemted*>(&error), nullptr);
    }
  }
}

TEST(DefaultOrthoVector, IsAUnitVectorPerpendicularToItsInput) {
  GkGeVector3d result;
  EXPECT_THAT(GkGeContext::defaultOrthoVector(GkGeVector3d(0, 0, 1), result), IsNear(GkGeVector3d(1, 0, 0), 1e-15));
  EXPECT_THAT(GkGeContext::defaultOrthoVector(GkGeVector3d(1, 0, 0), result), IsNear(GkGeVector3d(0, 1, 0), 1e-15));
  // Nearly along z: (z, 0, -x) of the unit input, made unit again.
  const double n = std::hypot(0.01, 1.0);
  // Here x is 0.01, below the limit of 1/64 = 0.015625, so the input still counts as along z.
  EXPECT_THAT(GkGeContext::defaultOrthoVector(GkGeVector3d(0.01, 0, 1), result),
              IsNear(GkGeVector3d(1 / n, 0, -0.01 / n) * (1 / std::hypot(1 / n, 0.01 / n)), 1e-15));
  // Exactly 1/64 in x no longer counts as along z.
  const double x = 1.0 / 64.0, z = std::sqrt(1 - x * x);
  EXPECT_THAT(GkGeContext::defaultOrthoVector(GkGeVector3d(x, 0, z), result), IsNear(GkGeVector3d(0, 1, 0), 1e-15));
  for (const GkGeVector3d& v : {GkGeVector3d(3, -4, 12), GkGeVector3d(-1e-6, 2e-6, 5e-7), GkGeVector3d(1e8, 1, 1)}) {
    GkGeContext::defaultOrthoVector(v, result);
    EXPECT_NEAR(result.length(), 1.0, 1e-15);
    // Dividing by the length of v makes the bound relative; the inputs range in length from about
    // 2.3e-6 to 1e8.
    EXPECT_NEAR(result.dotProduct(v) / v.length(), 0.0, 1e-15);
  }
  try {
    // No direction is perpendicular to a zero vector, so the call must throw and leave no default
    // answer.
    GkGeContext::defaultOrthoVector(GkGeVector3d(0, 0, 0), result);
    FAIL();
  } catch (const GkError& error) {
    EXPECT_EQ(error.code(), kGeInvalidInput);
  }
}
