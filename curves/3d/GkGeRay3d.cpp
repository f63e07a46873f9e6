/*
 * Each constructor allocates the ray implementation; the two-point form passes p2 - p1 as the
 * direction.
 */
#include "curves/3d/GkGeRay3d.h"

GkGeRay3d::GkGeRay3d() : GkGeLinearEnt3d(new GkGeRay3dImpl) {}

GkGeRay3d::GkGeRay3d(const GkGePoint3d& point, const GkGeVector3d& direction)
    : GkGeLinearEnt3d(new GkGeRay3dImpl(point, direction)) {}

GkGeRay3d::GkGeRay3d(const GkGePoint3d& p1, const GkGePoint3d& p2) : GkGeLinearEnt3d(new GkGeRay3dImpl(p1, p2 - p1)) {}
