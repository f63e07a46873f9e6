#pragma once

// Coordinates of exported points and vectors on the three named coordinate planes. The exported members that take
// a plane (convert2d, angleOnPlane) decide which named plane they were given and leave the arithmetic to these.

#include <KvGe/ZqGePoint2d.h>
#include <KvGe/ZqGePoint3d.h>
#include <KvGe/ZqGeVector2d.h>
#include <KvGe/ZqGeVector3d.h>

/// The coordinate planes that the exported API recognises; any other plane is kOther.
enum class NamedPlane { kXY, kYZ, kZX, kOther };

/// The two coordinates that lie in the plane: (x, y) on XY, (y, z) on YZ, (z, x) on ZX, (x, y) on any other plane.
ZqGePoint2d coordinatesOnNamedPlane(const ZqGePoint3d& p, NamedPlane plane);
ZqGeVector2d coordinatesOnNamedPlane(const ZqGeVector3d& v, NamedPlane plane);

/// The counter-clockwise angle from the x axis, seen from +z, of the vector's projection onto the XY plane, in
/// [0, 2 pi): (1, 0, 1) gives 0 and (0, -1, 5) gives 3 pi / 2. The projection is normalised first, so the answer
/// does not depend on the length; one no longer than 1e-10 gives 0.
double angleOnXYPlane(const ZqGeVector3d& v);
