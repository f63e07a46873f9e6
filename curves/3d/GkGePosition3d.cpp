/*
 * Builds a position handle by allocating the implementation object it forwards to.
 */
#include "curves/3d/GkGePosition3d.h"

GkGePosition3d::GkGePosition3d(const GkGePoint3d& point) : GkGeEntity3d(new GkGePosition3dImpl(point)) {}
