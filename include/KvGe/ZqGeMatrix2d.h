#pragma once

// The 3x3 matrix of 2D affine maps of the exported API: nine public doubles, row-major, and nothing else.
// entry[r][c] is row r, column c; the translation is column 2 (m02, m12) and the bottom row is (0, 0, 1) for
// affine maps. The layout is fixed: the kernel's own 2D matrix has the same one.
//
// A matrix maps a point p to M * p (ZqGePoint2d::transformBy) and a vector v to the linear part times v.
// M * N applies N first.
//
// Behaviour that looks odd but is kept, because callers rely on it:
// - The indices of operator() are not checked; both must lie in 0..2.
// - Identity shortcut: every product whose right operand is within ZqGeContext::gTol.equalVector of the
//   identity in each entry returns the left operand bit for bit, and otherwise, when the left operand is that
//   close, the right operand. A matrix that close to the identity acts as the exact identity.
// - invert() and inverse() apply the adjugate rule to all nine entries without testing the determinant: a
//   singular matrix gives infinite or undefined entries and no error.
// - Members with fixed results carry KVGE_FIXED_RESULT: the matrix tests isSingular, isScaledOrtho,
//   isUniScaledOrtho and isConformal (always false, out-parameters untouched), setToScaling,
//   setToAlignCoordSys and setToMirroring (the matrix unchanged), and the point reflection mirroring(point) and
//   alignCoordSys (the identity). The static scaling() does build the scaling.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGeTol.h>
#include <KvGe/ZqGeVector2d.h>

class ZqGeLine2d;

class KVGE_API ZqGeMatrix2d {
 public:
  /// The identity.
  static const ZqGeMatrix2d kIdentity;

  /// The identity.
  constexpr ZqGeMatrix2d() : entry{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}
  constexpr ZqGeMatrix2d(const ZqGeMatrix2d&) = default;
  constexpr ZqGeMatrix2d& operator=(const ZqGeMatrix2d&) = default;

  /// Entry (row, column); not checked, both must lie in 0..2.
  constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
  constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

  ZqGeMatrix2d& setToIdentity();

  // Products, each with the identity shortcut (see above); the full product covers all three rows.
  /// this * m.
  ZqGeMatrix2d operator*(const ZqGeMatrix2d& m) const;
  /// this := this * m.
  ZqGeMatrix2d& operator*=(const ZqGeMatrix2d& m);
  ZqGeMatrix2d& postMultBy(const ZqGeMatrix2d& m);
  /// this := m * this.
  ZqGeMatrix2d& preMultBy(const ZqGeMatrix2d& m);
  /// this := a * b; either operand may be this matrix.
  ZqGeMatrix2d& setToProduct(const ZqGeMatrix2d& a, const ZqGeMatrix2d& b);

  /// this := its inverse by the adjugate over all nine entries (bottom row included). The determinant is not
  /// tested: a singular matrix gives infinite or undefined entries.
  ZqGeMatrix2d& invert();
  /// An inverted copy, as invert(); this matrix is unchanged.
  ZqGeMatrix2d inverse() const;

  ZqGeMatrix2d& transposeIt();
  ZqGeMatrix2d transpose() const;

  /// True when every entry is within tol.equalVector of the other's entry.
  bool isEqualTo(const ZqGeMatrix2d& m, const ZqGeTol& tol = ZqGeContext::gTol) const;
  /// isEqualTo with ZqGeContext::gTol, read at each call.
  bool operator==(const ZqGeMatrix2d& m) const;
  bool operator!=(const ZqGeMatrix2d& m) const;

  KVGE_FIXED_RESULT("always false")
  bool isSingular(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isScaledOrtho(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false")
  bool isUniScaledOrtho(const ZqGeTol& tol = ZqGeContext::gTol) const;
  KVGE_FIXED_RESULT("always false; the out-parameters are not written")
  bool isConformal(double& scale, double& angle, bool& isMirror, ZqGeVector2d& reflex) const;

  /// The larger of the lengths of columns 0 and 1 (overflow-safe): the scale factor of a similarity.
  double scale() const;

  /// Sets the translation column (m02, m12) to `v`; nothing else changes.
  ZqGeMatrix2d& setTranslation(const ZqGeVector2d& v);
  /// The translation column (m02, m12).
  ZqGeVector2d translation() const;

  /// The identity, then column 0 := xAxis, column 1 := yAxis, column 2 := origin: the map from the frame's
  /// coordinates to the plane. The axes are taken as they are.
  ZqGeMatrix2d& setCoordSystem(const ZqGePoint2d& origin, const ZqGeVector2d& xAxis, const ZqGeVector2d& yAxis);
  /// Columns 0, 1 and 2 read back as xAxis, yAxis and origin.
  void getCoordSystem(ZqGePoint2d& origin, ZqGeVector2d& xAxis, ZqGeVector2d& yAxis) const;

  /// The whole matrix := translation(v).
  ZqGeMatrix2d& setToTranslation(const ZqGeVector2d& v);
  /// The whole matrix := rotation(angle, centre).
  ZqGeMatrix2d& setToRotation(double angle, const ZqGePoint2d& centre = ZqGePoint2d::kOrigin);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix2d& setToScaling(double factor, const ZqGePoint2d& centre = ZqGePoint2d::kOrigin);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix2d& setToMirroring(const ZqGePoint2d& point);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix2d& setToMirroring(const ZqGeLine2d& line);
  KVGE_FIXED_RESULT("the matrix unchanged")
  ZqGeMatrix2d& setToAlignCoordSys(const ZqGePoint2d& fromOrigin, const ZqGeVector2d& fromE0,
                                   const ZqGeVector2d& fromE1, const ZqGePoint2d& toOrigin, const ZqGeVector2d& toE0,
                                   const ZqGeVector2d& toE1);

  /// The translation by `v`.
  static ZqGeMatrix2d translation(const ZqGeVector2d& v);
  /// The counter-clockwise rotation by `angle` radians about `centre`.
  static ZqGeMatrix2d rotation(double angle, const ZqGePoint2d& centre = ZqGePoint2d::kOrigin);
  /// The uniform scaling by `factor` about `centre`.
  static ZqGeMatrix2d scaling(double factor, const ZqGePoint2d& centre = ZqGePoint2d::kOrigin);
  /// The shear about `centre`: (x, y) relative to the centre goes to (x + a y, b x + y).
  static ZqGeMatrix2d shear(double a, double b, const ZqGePoint2d& centre = ZqGePoint2d::kOrigin);
  /// The reflection in the line (its whole carrier line). Defined with the exported lines. A line without a
  /// direction (built from two equal points) throws GkError with code 5 (kGeInvalidInput).
  static ZqGeMatrix2d mirroring(const ZqGeLine2d& line);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix2d mirroring(const ZqGePoint2d& point);
  KVGE_FIXED_RESULT("the identity")
  static ZqGeMatrix2d alignCoordSys(const ZqGePoint2d& fromOrigin, const ZqGeVector2d& fromE0,
                                    const ZqGeVector2d& fromE1, const ZqGePoint2d& toOrigin, const ZqGeVector2d& toE0,
                                    const ZqGeVector2d& toE1);

  double entry[3][3];
};
