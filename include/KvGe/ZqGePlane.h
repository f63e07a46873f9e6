#pragma once

// The exported plane. A plane is the XY plane until `Init` sets it to one of the three coordinate planes; two planes
// set to coordinate planes compare by which one.

#include <KvGe/ZqGePlanarEnt.h>

class KVGE_API ZqGePlane : public ZqGePlanarEnt {
 public:
  /// The coordinate planes through the origin: XY (normal z), YZ (normal x) and ZX (normal y), each marked as such.
  /// They are set up when the library is loaded.
  static const ZqGePlane& kXYPlane;
  static const ZqGePlane& kYZPlane;
  static const ZqGePlane& kZXPlane;

  /// The XY plane, not marked as a coordinate plane.
  ZqGePlane();
  ZqGePlane(const ZqGePlane& other);
  ~ZqGePlane() override;
  ZqGePlane& operator=(const ZqGePlane& other) = default;

  /// Sets the plane to a coordinate plane and marks it: 0 the XY plane, 1 the YZ plane, 2 the ZX plane; any other
  /// value changes nothing.
  void Init(int which);

 private:
  friend class WqGePlaneConstants;
  struct Unbuilt {};
  // The constant planes before the library is set up: no holder.
  constexpr explicit ZqGePlane(Unbuilt) noexcept {}
};
