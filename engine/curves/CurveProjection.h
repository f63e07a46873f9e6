#pragma once

#include "engine/core/GeoStatus.h"

class CCurve;

/// Snaps the second parameter of a pair onto the first when the two name the same point: with D the derivative
/// at their middle, when |D| |y - x| <= `tolerance` (the chord the pair spans), y becomes x and the answer is true.
/// A failing evaluation answers false. Used to merge the two parameters of a self-crossing that is no crossing.
bool SnapParameterPair(const CCurve& curve, double x, double tolerance, double& y);
