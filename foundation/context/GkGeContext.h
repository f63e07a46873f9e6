#pragma once

#include "foundation/context/GkGeErrorCode.h"
#include "foundation/values/GkGeTol.h"

class GkGeVector3d;

/// Throws `GkError` with `code`; the default error function.
[[noreturn]] void raiseGeError(int code);

/// The kernel's context. The library never changes these; a failure is reported by calling `gErrorFunc`, which by
/// default throws and so never returns. Code that calls it must still be sound if it returns.
struct GkGeContext {
  using ErrorFunction = void (*)(int code);
  using OrthoVectorFunction = GkGeVector3d& (*)(const GkGeVector3d& vector, GkGeVector3d& result);

  static ErrorFunction gErrorFunc;
  /// Writes a unit vector perpendicular to `vector` into `result` and returns it.
  static OrthoVectorFunction gOrthoVector;
  /// The tolerance used wherever a kernel caller passes none, {1e-10, 1e-10}.
  static constinit const GkGeTol gTol;

  /// The default perpendicular: for a vector nearly along z (|x| and |y| of the unit vector below 1/64) the unit
  /// vector along (z, 0, -x), else along (-y, x, 0). A vector of length within `gTol` of zero raises
  /// `kGeInvalidInput`.
  static GkGeVector3d& defaultOrthoVector(const GkGeVector3d& vector, GkGeVector3d& result);
};
