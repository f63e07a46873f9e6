#pragma once

#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector3d.h>

#include "engine/core/CTransform.h"

class CRealArray;

/// Inverts the 3x3 matrix `m` into `out` by the adjugate over the determinant. kGeoNearZero, `out`
/// untouched, when the determinant is below 1e-9 in magnitude; else 0.
GeoStatus Invert3x3(const double (&m)[3][3], double (&out)[3][3]);

/// An affine map x' = matrix * x + translation (the matrix row-major: matrix[i][j] is row i, column j).
///
/// Built from a frame (origin and axes), it maps local coordinates (u, v, w) to origin + u x + v y + w z;
/// callers that want world-to-local coordinates invert it (`Invert`) or use the inverse members.
class CAffine : public CTransform {
 public:
  /// The identity.
  CAffine();
  /// The frame with `origin` and the columns x/|x|, y/|y| and z (normalised when its norm exceeds 1e-6, kept
  /// otherwise; x cross y, not normalised, when `zAxis` is null). A zero x or y axis gives non-finite entries.
  CAffine(const ZqGePoint3d& origin, const ZqGeVector3d& xAxis, const ZqGeVector3d& yAxis, const ZqGeVector3d* zAxis);
  /// A frame whose third axis is `normal` (normalised when its norm exceeds 1e-6), origin 0: local (u, v, w)
  /// maps to u x + v y + w n. For n = +Z within 5e-6 the axes are the world axes; otherwise x lies in the
  /// world XY plane, or in the XZ plane when n is within 1/64 of the z axis. A zero normal gives the identity.
  explicit CAffine(const ZqGeVector3d& normal);
  /// The same, with the normal given as the first three values of an array.
  explicit CAffine(const CRealArray& normal);
  CAffine(const CAffine& other) = default;
  CAffine& operator=(const CAffine& other) = default;
  ~CAffine() override = default;

  /// The matrix becomes the identity; the translation stays.
  void SetIdentity();
  bool IsAffine() const override;
  /// matrix * point + translation; 0.
  GeoStatus TransformPoint(ZqGePoint3d point, ZqGePoint3d& out) const override;
  /// matrix * vector; 0.
  GeoStatus TransformVector(ZqGeVector3d vector, ZqGeVector3d& out) const override;
  /// This becomes the inverse of `other` (which may be this object). kGeoNearZero, this unchanged, when
  /// other's matrix is singular (determinant below 1e-9 in magnitude).
  GeoStatus Invert(const CAffine& other);
  /// inverse(matrix) * (point - translation), the local coordinates of a world point. kGeoNearZero, `out`
  /// untouched, for a singular matrix.
  GeoStatus InverseTransformPoint(const ZqGePoint3d& point, ZqGePoint3d& out) const;
  /// inverse(matrix) * vector. kGeoNearZero, `out` untouched, for a singular matrix.
  GeoStatus InverseTransformVector(const ZqGeVector3d& vector, ZqGeVector3d& out) const;

  const double (&Matrix() const)[3][3] { return matrix_; }
  double Element(int row, int column) const { return matrix_[row][column]; }
  void SetElement(int row, int column, double value) { matrix_[row][column] = value; }
  const ZqGePoint3d& Translation() const { return translation_; }
  void SetTranslation(const ZqGePoint3d& translation) { translation_ = translation; }
  /// Column `j` of the matrix (the image of local axis j).
  ZqGeVector3d Column(int j) const { return {matrix_[0][j], matrix_[1][j], matrix_[2][j]}; }

 private:
  void SetFrame(const ZqGePoint3d& origin, const ZqGeVector3d& x, const ZqGeVector3d& y, const ZqGeVector3d& z);
  void SetFrameAroundNormal(ZqGeVector3d normal);

  double matrix_[3][3];
  ZqGePoint3d translation_;
};
