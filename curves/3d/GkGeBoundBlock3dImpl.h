#pragma once

// The kernel's 3D bound block: either an axis-aligned box, held as its minimum and maximum corners, or an oriented
// parallelepiped, held as its centre, three unit edge directions (independent, not necessarily perpendicular) and
// the half length along each. A new block is the empty box (minimum 1e20, maximum -1e20 in every coordinate); an
// empty box stays empty under every transform, and the first point it is extended by becomes the whole box.

#include "foundation/entity/GkGeEntity3dImpl.h"
#include "foundation/pool/GkGeImplPool.h"

class GkGeBoundBlock3dImpl : public GkGeEntity3dImpl {
 public:
  KVGE_POOLED(GkGeBoundBlock3dImpl)

  /// The empty box.
  GkGeBoundBlock3dImpl() = default;
  /// The box with corners `p1` and `p2` (see `set`).
  GkGeBoundBlock3dImpl(const GkGePoint3d& p1, const GkGePoint3d& p2) { set(p1, p2); }
  GkGeBoundBlock3dImpl(const GkGeBoundBlock3dImpl&) = default;
  GkGeBoundBlock3dImpl& operator=(const GkGeBoundBlock3dImpl&) = default;
  ~GkGeBoundBlock3dImpl() override;

  bool isKindOf(ZqGe::EntityId id) const override;
  ZqGe::EntityId type() const override;
  [[nodiscard]] GkGeEntity3dImpl* copy() const override;
  /// Same kind of block, both stored triples equal within tol.equalPoint, the directions componentwise within
  /// tol.equalVector.
  bool isEqualTo(const GkGeEntity3dImpl& other, const GkGeTol& tol) const override;
  /// Maps the block as a parallelepiped (its directions stay unit, its half lengths follow); a result whose edges
  /// all lie along the axes becomes a box again.
  GkGeBoundBlock3dImpl& transformBy(const GkGeMatrix3d& matrix) override;
  GkGeBoundBlock3dImpl& translateBy(const GkGeVector3d& v) override;
  /// Turns the block into a parallelepiped and rotates it; it stays one.
  GkGeBoundBlock3dImpl& rotateBy(double angle, const GkGeVector3d& axis, const GkGePoint3d& centre) override;
  /// Turns the block into a parallelepiped and reflects it; it stays one.
  GkGeBoundBlock3dImpl& mirror(const GkGePlane& plane) override;
  /// Scales about `centre` by `factor`; a negative factor turns the block round its centre image.
  GkGeBoundBlock3dImpl& scaleBy(double factor, const GkGePoint3d& centre) override;

  /// The axis-aligned box that contains the block.
  virtual void getMinMaxPoints(GkGePoint3d& minPoint, GkGePoint3d& maxPoint) const;
  /// A corner and the three edge vectors from it.
  virtual void get(GkGePoint3d& base, GkGeVector3d& side1, GkGeVector3d& side2, GkGeVector3d& side3) const;
  /// The parallelepiped with corner `base` and edges `side1`, `side2`, `side3`. Sides of zero length (within
  /// GkGeContext::gTol) give half length 0 and a made-up unit direction perpendicular to the others; all three of
  /// zero length give the box of `base` alone. Parallel or coplanar sides throw GkError with kGeInvalidInput.
  virtual GkGeBoundBlock3dImpl& set(const GkGePoint3d& base, const GkGeVector3d& side1, const GkGeVector3d& side2,
                                    const GkGeVector3d& side3);
  /// The box with minimum `p1` and maximum `p2`, stored as given (not sorted).
  virtual GkGeBoundBlock3dImpl& set(const GkGePoint3d& p1, const GkGePoint3d& p2);
  /// Grows the block to reach `point`: a box by its coordinates; a parallelepiped along each edge direction, its
  /// far face staying where it was.
  virtual GkGeBoundBlock3dImpl& extend(const GkGePoint3d& point);
  /// Moves every face outwards by `distance` (inwards when negative).
  virtual GkGeBoundBlock3dImpl& swell(double distance);
  /// True when `point` lies in the block or within tol.equalPoint of it (for a parallelepiped, measured along its
  /// edge directions).
  virtual bool contains(const GkGePoint3d& point, const GkGeTol& tol) const;
  /// True when the two blocks are apart by more than the tolerance: for two boxes GkGeContext::gTol.equalPoint in
  /// some coordinate; otherwise tol.equalPoint along some separating axis.
  virtual bool isDisjoint(const GkGeBoundBlock3dImpl& other, const GkGeTol& tol) const;
  virtual bool isBox() const;
  /// Turns the block into a box (the box that contains it) or into a parallelepiped (the same box); returns this.
  virtual GkGeBoundBlock3dImpl& setToBox(bool toBox);

 private:
  // A parallelepiped's centre, unit directions and half lengths; a box gives its own.
  struct Frame {
    GkGePoint3d centre;
    GkGeVector3d directions[3];
    double halfLengths[3];
  };
  Frame frame() const;
  void setFrame(const Frame& frame);
  bool isEmptyBox() const;
  // The coordinates of `v` in the basis of the three directions.
  void coordinates(const GkGeVector3d& v, double (&result)[3]) const;
  // The centre and directions through `matrix`, the lengths left alone: the rotation and the reflection.
  void mapRigidly(const GkGeMatrix3d& matrix);

  bool isBox_ = true;
  GkGePoint3d first_{1e20, 1e20, 1e20};
  GkGePoint3d second_{-1e20, -1e20, -1e20};
  GkGeVector3d directions_[3] = {GkGeVector3d(1, 0, 0), GkGeVector3d(0, 1, 0), GkGeVector3d(0, 0, 1)};
};
