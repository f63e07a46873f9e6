#pragma once

// The 4x4 matrix of 3D maps of the exported API: sixteen public doubles, row-major, and nothing else.
// entry[r][c] is row r, column c; the translation is column 3 (m03, m13, m23) and the bottom row is the
// homogeneous row that point transformation divides by. The layout is fixed: the kernel's own 3D matrix has
// the same one.
//
// A matrix maps a point p to M * p (ZqGePoint3d::transformBy) and a vector v to the upper-left 3x3 part times
// v. M * N applies N first.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The indices of operator() are not checked; both must lie in 0..3.
// - Identity shortcut: every product whose right operand is within ZqGeContext::gTol.equalVector of the
//   identity in each entry returns the left operand bit for bit, and otherwise, when the left operand is that
//   close, the right operand. A matrix that close to the identity acts as the exact identity.
// - setTranslation(v) replaces the whole matrix by the translation by v, as setToTranslation does.
// - invert(), inverse(), scale() and mirroring(plane) catch every error of the kernel, write one diagnostic
//   line and give a neutral result (the matrix unchanged, 1.0, the identity).
// - Members with fixed results carry KVGE_FIXED_RESULT: det() and norm() (0.0), translation() (the zero
//   vector), the tests isSingular, isScaledOrtho, isUniScaledOrtho and inverse(result, tol) (false), the setters
//   setToAlignCoordSys, setToMirroring, setToPlaneToWorld, setToWorldToPlane and setToProjection (the matrix
//   unchanged), and the factories alignCoordSys, mirroring(point), mirroring(line), planeToWorld,
//   worldToPlane and projection (the identity).

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeMatrix2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector3d.h>

class ZqGeLine3d;
class ZqGePlane;

class KVGE_API ZqGeMatrix3d {
 public:
  /// The identity.
  static const ZqGeMatrix3d kIdentity;

  /// The identity.
  constexpr ZqGeMatrix3d()
      : entry{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}
  constexpr ZqGeMatrix3d(const ZqGeMatrix3d&) = default;
  constexpr ZqGeMatrix3d& operator=(const ZqGeMatrix3d&) = default;

  /// Entry (row, column); not checked, both must lie in 0..3.
  constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  ZqGeMatrix3d& setToIdentity();

  // Products, each with the identity shortcut (see above); the full product covers all four rows.
  /// this * m.
  ZqGeMatrix3d operator*(const ZqGeMatrix3d& m) const;
  /// this := this * m.
  ZqGeMatrix3d& operator*=(const ZqGeMatrix3d& m);
  ZqGeMatrix3d& postMultBy(const ZqGeMatrix3d& m);
  /// this := m * this.
  ZqGeMatrix3d& preMultBy(const ZqGeMatrix3d& m);
  /// this := a * b; either operand may be this matrix.
  ZqGeMatrix3d& setToProduct(const ZqGeMatrix3d& a, const ZqGeMatrix3d& b);

  /// this := the inverse of the affine map: the bottom row is not read and becomes (0, 0, 0, 1). When the
  /// upper-left 3x3 part has a determinant below 1e-300 in magnitude the matrix is unchanged and the line
  /// "ZqGeMatrix3d::invert error" goes to the debug output.
  ZqGeMatrix3d& invert();
  /// A copy passed through invert(); this matrix is unchanged.
  ZqGeMatrix3d inverse() const;
  KVGE_FIXED_RESULT("always false; the result is not written")
  bool inverse(ZqGeMatrix3d& result, double tol) const;

  ZqGeMatrix3d& transposeIt();
  ZqGeMatrix3d transpose() const;

  /// True when every entry is within tol.equalVector of the other's entry.
  bool isEqualTo(const ZqGeMatrix3d& m, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGeMatrix3d& m) const;
  bool operator!=(const ZqGeMatrix3d& m) const;

  KVGE_FIXED_RESULT("always false")
  bool isSingular(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isScaledOrtho(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isUniScaledOrtho(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always 0.0")
  double det() const;
  KVGE_FIXED_RESULT("always 0.0")
  double norm() const;

  /// The whole matrix := translation(v).
  ZqGeMatrix3d& setToTranslation(const ZqGeVector3d& v);
  /// Also the whole matrix := translation(v): the rest of the matrix is not kept.
  ZqGeMatrix3d& setTranslation(const ZqGeVector3d& v);
  KVGE_FIXED_RESULT("always the zero vector")
  ZqGeVector3d translation() const;

  /// Columns 0, 1, 2 := xAxis, yAxis, zAxis, column 3 := origin, bottom row (0, 0, 0, 1): the map from the
  /// frame's coordinates to the world. The axes are taken as they are.
  ZqGeMatrix3d& setCoordSystem(const ZqGePoint3d& origin, const ZqGeVector3d& xAxis, const ZqGeVector3d& yAxis,
                               const ZqGeVector3d& zAxis);
  /// Columns 0, 1, 2 and 3 read back as xAxis, yAxis, zAxis and origin.
  void getCoordSystem(ZqGePoint3d& origin, ZqGeVector3d& xAxis, ZqGeVector3d& yAxis, ZqGeVector3d& zAxis) const;

  /// The whole matrix := rotation(angle, axis, centre); raises as rotation() does.
  ZqGeMatrix3d& setToRotation(double angle, const ZqGeVector3d& axis, const ZqGePoint3d& centre = ZqGePoint3d::kOrigin);
  /// The whole matrix := scaling(factor, centre).
  ZqGeMatrix3d& setToScaling(double factor, const ZqGePoint3d& centre = ZqGePoint3d::kOrigin);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToMirroring(const ZqGePoint3d& point);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToMirroring(const ZqGeLine3d& line);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToMirroring(const ZqGePlane& plane);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToPlaneToWorld(const ZqGeVector3d& normal);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToPlaneToWorld(const ZqGePlane& plane);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToWorldToPlane(const ZqGeVector3d& normal);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToWorldToPlane(const ZqGePlane& plane);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToProjection(const ZqGePlane& projectionPlane, const ZqGeVector3d& projectDirection);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix3d& setToAlignCoordSys(const ZqGePoint3d& fromOrigin, const ZqGeVector3d& fromXAxis,
                                   const ZqGeVector3d& fromYAxis, const ZqGeVector3d& fromZAxis,
                                   const ZqGePoint3d& toOrigin, const ZqGeVector3d& toXAxis,
                                   const ZqGeVector3d& toYAxis, const ZqGeVector3d& toZAxis);

  /// The translation by `v`.
  static ZqGeMatrix3d translation(const ZqGeVector3d& v);
  /// The rotation by `angle` radians about the axis through `centre`, counter-clockwise seen from the tip of
  /// `axis` (which need not be unit). An angle below 1e-10 in magnitude gives the identity whatever the axis.
  /// An angle above 1e10 in magnitude or a zero axis throws GkError (invalid input, code 5).
  static ZqGeMatrix3d rotation(double angle, const ZqGeVector3d& axis,
                               const ZqGePoint3d& centre = ZqGePoint3d::kOrigin);
  /// The uniform scaling by `factor` about `centre`: diagonal (f, f, f, 1), translation centre - f * centre.
  static ZqGeMatrix3d scaling(double factor, const ZqGePoint3d& centre = ZqGePoint3d::kOrigin);
  /// The reflection in the plane. On an error of the kernel the line "Error GkGeMatrix3d::mirroring" goes to the
  /// debug output and the result is the identity. Defined with the exported planes.
  static ZqGeMatrix3d mirroring(const ZqGePlane& plane);
  /// The half-turn about the line through p1 and p2; the identity when the points are within 1e-6 of each
  /// other.
  static ZqGeMatrix3d mirroring(ZqGePoint3d p1, ZqGePoint3d p2);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d mirroring(const ZqGePoint3d& point);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d mirroring(const ZqGeLine3d& line);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d planeToWorld(const ZqGeVector3d& normal);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d planeToWorld(const ZqGePlane& plane);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d worldToPlane(const ZqGeVector3d& normal);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d worldToPlane(const ZqGePlane& plane);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d projection(const ZqGePlane& projectionPlane, const ZqGeVector3d& projectDirection);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix3d alignCoordSys(const ZqGePoint3d& fromOrigin, const ZqGeVector3d& fromXAxis,
                                    const ZqGeVector3d& fromYAxis, const ZqGeVector3d& fromZAxis,
                                    const ZqGePoint3d& toOrigin, const ZqGeVector3d& toXAxis,
                                    const ZqGeVector3d& toYAxis, const ZqGeVector3d& toZAxis);

  /// The largest length of the images of the three unit axes (columns 0, 1, 2): the scale factor of a
  /// similarity. On an error of the kernel the line "ZqGeMatrix3d::scale error" goes to the debug output and
  /// the result is 1.0.
  double scale() const;

  /// The 2D matrix rows (m00, m01, m03), (m10, m11, m13), (0, 0, 1): the map restricted to the XY plane.
  /// Neither out-parameter is written.
  ZqGeMatrix2d convertToLocal(ZqGeVector3d& normal, double& elevation) const;

  double entry[4][4];
};
