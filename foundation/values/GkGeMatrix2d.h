#pragma once

// The kernel's 3x3 matrix of 2D affine maps. Nine doubles, row-major: entry[r][c] is row r, column c; the
// translation is column 2 and the bottom row is (0, 0, 1) for every matrix the kernel builds. No virtual table:
// the layout equals that of the exported ZqGeMatrix2d, and the two convert by std::bit_cast.
//
// Failures go to GkGeContext::gErrorFunc; with the default error function they throw GkError and nothing is
// written. Where the error function returns, the member gives the identity.

#include "foundation/values/GkGePoint2d.h"
#include "foundation/values/GkGeVector2d.h"

class GkGeLinearEnt2d;

class GkGeMatrix2d {
 public:
  /// The identity; never written.
  static const GkGeMatrix2d kIdentity;

  /// The identity.
  constexpr GkGeMatrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

  /// Entry (row, column); both indices must lie in 0..2 (not checked).
  constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  GkGeMatrix2d& setToIdentity();
  /// this := a * b, the full 3x3 product (bottom rows included); either operand may be this matrix.
  GkGeMatrix2d& setToProduct(const GkGeMatrix2d& a, const GkGeMatrix2d& b);
  /// this * m as a new matrix, the full 3x3 product.
  GkGeMatrix2d operator*(const GkGeMatrix2d& m) const;

  /// The inverse of the affine map; this matrix is unchanged. Only the upper two rows are read and the result's
  /// bottom row is (0, 0, 1). A linear part whose determinant is within 1e-100 of zero raises kGeInvalidInput.
  GkGeMatrix2d inverse() const;

  /// Sets the translation column to `v`; nothing else changes.
  GkGeMatrix2d& setTranslation(const GkGeVector2d& v);
  /// The translation column (m02, m12).
  GkGeVector2d translation() const;

  /// The map from the frame's coordinates to the plane: the identity, then column 0 := xAxis, column 1 := yAxis
  /// and column 2 := origin. The axes are taken as they are (neither normalised nor made perpendicular).
  GkGeMatrix2d& setCoordSystem(const GkGePoint2d& origin, const GkGeVector2d& xAxis, const GkGeVector2d& yAxis);
  /// Columns 0, 1 and 2 read back as xAxis, yAxis and origin.
  void getCoordSystem(GkGePoint2d& origin, GkGeVector2d& xAxis, GkGeVector2d& yAxis) const;

  /// The counter-clockwise rotation by `angle` radians about `centre`.
  GkGeMatrix2d& setToRotation(double angle, const GkGePoint2d& centre);

  /// The largest length of the images of the two unit axes: the larger of the lengths of columns 0 and 1
  /// (overflow-safe). For a similarity this is its scale factor; the translation does not count.
  double scale() const;

  /// The translation by `v`.
  static GkGeMatrix2d translation(const GkGeVector2d& v);
  /// The counter-clockwise rotation by `angle` radians about `centre`.
  static GkGeMatrix2d rotation(double angle, const GkGePoint2d& centre);
  /// The uniform scaling by `factor` about `centre`; a negative factor also turns by a half turn.
  static GkGeMatrix2d scaling(double factor, const GkGePoint2d& centre);

  /// The reflection in the line through `pointOnLine` along `direction`; the direction need not be unit, it is
  /// normalised first, and one no longer than GkGeContext::gTol.equalVector raises kGeInvalidInput. Exact to
  /// rounding for any slope: points of the line are fixed, and the matrix is its own inverse.
  static GkGeMatrix2d mirroringInLine(const GkGePoint2d& pointOnLine, const GkGeVector2d& direction);
  /// The reflection in a linear entity (line, ray or segment taken as its whole line): mirroringInLine with the
  /// entity's point and unit direction. Defined with the 2D linear entities.
  static GkGeMatrix2d mirroring(const GkGeLinearEnt2d& line);

  /// (m00 x + m01 y + m02, m10 x + m11 y + m12): `p` through the affine part; the bottom row is not read.
  static GkGePoint2d multiplyPoint(const GkGeMatrix2d& m, const GkGePoint2d& p);
  /// (m00 x + m01 y, m10 x + m11 y): `v` through the linear part; no translation.
  static GkGeVector2d multiplyVector(const GkGeMatrix2d& m, const GkGeVector2d& v);

  double entry[3][3];
};
