#pragma once

// The kernel's 4x4 matrix of 3D maps. Sixteen doubles, row-major: entry[r][c] is row r, column c; the
// translation is column 3 and the bottom row is the homogeneous row that point transformation divides by. No
// virtual table: the layout equals that of the exported ZqGeMatrix3d, and the two convert by std::bit_cast.
//
// Failures go to GkGeContext::gErrorFunc; with the default error function they throw GkError and nothing is
// written. Where the error function returns, a factory gives the identity and a member leaves this unchanged.

#include "foundation/context/GkGeContext.h"
#include "foundation/values/GkGePoint3d.h"
#include "foundation/values/GkGeVector3d.h"

class GkGeLinearEnt3d;
class GkGePlane;

class GkGeMatrix3d {
 public:
  /// The identity; never written.
  static const GkGeMatrix3d kIdentity;

  /// The identity.
  constexpr GkGeMatrix3d()
      : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}

  /// Entry (row, column); both indices must lie in 0..3 (not checked).
  constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  GkGeMatrix3d& setToIdentity();
  /// this := a * b, the full 4x4 product; either operand may be this matrix.
  GkGeMatrix3d& setToProduct(const GkGeMatrix3d& a, const GkGeMatrix3d& b);
  /// this * m as a new matrix, the full 4x4 product.
  GkGeMatrix3d operator*(const GkGeMatrix3d& m) const;

  /// The determinant of the upper-left 3x3 part (the linear part); the rest is not read.
  double det() const;
  /// True when one of m30, m31, m32 exceeds tol.equalVector in magnitude.
  bool isPerspective(const GkGeTol& tol = GkGeContext::gTol) const;
  /// True when columns 0, 1 and 2 have lengths pairwise within tol.equalVector and are pairwise perpendicular
  /// by GkGeVector3d::isPerpendicularTo with `tol`: a rotation, possibly mirrored, times a uniform scale.
  /// Zero columns count as perpendicular to anything.
  bool isUniScaledOrtho(const GkGeTol& tol = GkGeContext::gTol) const;

  /// The inverse of the affine map; this matrix is unchanged. The bottom row is not read and the result's is
  /// (0, 0, 0, 1). A linear part whose determinant is below 1e-300 in magnitude raises kGeSingularMatrix.
  GkGeMatrix3d inverse() const;
  /// this := inverse(); on failure this matrix is unchanged.
  GkGeMatrix3d& invert();

  /// The map from the frame's coordinates to the world: columns 0, 1, 2 := xAxis, yAxis, zAxis, column 3 :=
  /// origin, bottom row (0, 0, 0, 1). The axes are taken as they are.
  GkGeMatrix3d& setCoordSystem(const GkGePoint3d& origin, const GkGeVector3d& xAxis, const GkGeVector3d& yAxis,
                               const GkGeVector3d& zAxis);
  /// Columns 0, 1, 2 and 3 read back as xAxis, yAxis, zAxis and origin.
  void getCoordSystem(GkGePoint3d& origin, GkGeVector3d& xAxis, GkGeVector3d& yAxis, GkGeVector3d& zAxis) const;

  /// The translation by `v`.
  GkGeMatrix3d& setToTranslation(const GkGeVector3d& v);
  static GkGeMatrix3d translation(const GkGeVector3d& v);

  /// The uniform scaling by `factor` about `centre`: diagonal (f, f, f, 1), column 3 := centre - f * centre.
  GkGeMatrix3d& setToScaling(double factor, const GkGePoint3d& centre = GkGePoint3d::kOrigin);
  static GkGeMatrix3d scaling(double factor, const GkGePoint3d& centre = GkGePoint3d::kOrigin);

  /// The largest length of the images of the three unit axes (the square root of the largest squared length of
  /// columns 0, 1, 2). For a similarity this is its scale factor; the translation does not count.
  double scale() const;

  /// The frame of a plane with the unit normal of `normal` through the origin: columns u, v, n, origin, where n
  /// is `normal` normalised, u is y x n when n lies within 1/64 of the z axis in both x and y, else z x n
  /// (normalised), and v = n x u. A normal no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput.
  GkGeMatrix3d& setToPlaneToWorld(const GkGeVector3d& normal);
  static GkGeMatrix3d planeToWorld(const GkGeVector3d& normal);
  /// The inverse of planeToWorld(normal).
  static GkGeMatrix3d worldToPlane(const GkGeVector3d& normal);

  /// The plane's own frame: columns its unit u axis, the in-plane axis normal x u, its normal, its origin,
  /// bottom row (0, 0, 0, 1). Defined with the planes.
  GkGeMatrix3d& setToPlaneToWorld(const GkGePlane& plane);
  static GkGeMatrix3d planeToWorld(const GkGePlane& plane);
  /// The inverse of planeToWorld(plane); kGeSingularMatrix when that frame is singular. Defined with the planes.
  GkGeMatrix3d& setToWorldToPlane(const GkGePlane& plane);
  static GkGeMatrix3d worldToPlane(const GkGePlane& plane);

  /// The rotation by `angle` radians about the axis through `centre`, counter-clockwise seen from the tip of
  /// `axis` (which need not be unit). An angle below 1e-10 in magnitude gives the identity whatever the axis; an
  /// angle above 1e10 in magnitude or NaN, or an axis no longer than GkGeContext::gTol.equalVector, raises
  /// kGeInvalidInput. An axis within GkGeContext::gTol.equalVector of (0, 0, 1) componentwise gives the exact
  /// rotation about z.
  GkGeMatrix3d& setToRotation(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre = GkGePoint3d::kOrigin);
  static GkGeMatrix3d rotation(double angle, const GkGeVector3d& axis,
                               const GkGePoint3d& centre = GkGePoint3d::kOrigin);

  /// The reflection in the plane through `pointOnPlane` with normal `normal` (need not be unit; normalised
  /// first, and one no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput). Exact for the
  /// coordinate planes through the origin.
  static GkGeMatrix3d mirroringInPlane(const GkGePoint3d& pointOnPlane, const GkGeVector3d& normal);
  /// The reflection in a plane: the kernel's constant XY, YZ and ZX planes (recognised by address) give
  /// diag(1, 1, -1, 1), diag(-1, 1, 1, 1), diag(1, -1, 1, 1) exactly; any other plane mirroringInPlane with its
  /// origin and normal. Defined with the planes.
  static GkGeMatrix3d mirroring(const GkGePlane& plane);
  GkGeMatrix3d& setToMirroring(const GkGePlane& plane);

  /// The half-turn about the line through `pointOnLine` along `direction` (need not be unit; normalised first,
  /// and one no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput): points of the line are fixed
  /// and every other point goes to the far side of the line at the same distance.
  static GkGeMatrix3d halfTurnAboutLine(const GkGePoint3d& pointOnLine, const GkGeVector3d& direction);
  /// The half-turn about a linear entity's whole line: halfTurnAboutLine with its point and direction. Defined
  /// with the 3D linear entities.
  static GkGeMatrix3d mirroring(const GkGeLinearEnt3d& line);

  /// The homogeneous point (x, y, z, 1) through all four rows, x, y and z divided by the fourth result. A zero
  /// fourth result is not tested (infinite or undefined coordinates).
  static GkGePoint3d multiplyPoint(const GkGeMatrix3d& m, const GkGePoint3d& p);
  /// The upper-left 3x3 part times `v`; translation and bottom row are not used.
  static GkGeVector3d multiplyVector(const GkGeMatrix3d& m, const GkGeVector3d& v);

  double entry[4][4];
};
