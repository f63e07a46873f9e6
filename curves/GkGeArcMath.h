#pragma once

// Angle arithmetic shared by the 2D and 3D arcs and ellipses: the sampling step, reduction into one turn, winding an
// angle next to another, and the checks that keep non-finite angles and impossible sample counts out of the loops.
// Nothing here loops over whole turns: every reduction is a floor or a remainder, so huge angles cost no more than
// small ones.

#include "foundation/values/GkGeVector2d.h"

/// The angle step of an arc sampled so that its chords stay within `relativeEps` (the chord deviation divided by the
/// radius) of the curve: 2 acos(1 - e), but at most a quarter of a half turn (pi/4). No tolerance (e <= 0) gives
/// pi/16 (a full circle in 32 steps); a tolerance below 5e-6 gives a thousandth of a turn, since the acos form loses
/// its accuracy there; e >= 2 (the chord may cut the circle anywhere) gives a quarter turn.
double arcStepAngle(double relativeEps);

/// `angle` moved by whole turns into [0, 2 pi); a result that rounds up to 2 pi becomes 0. Non-finite input is
/// returned as it is (callers check with requireFiniteAngles first).
double reduceAngle(double angle);

/// `angle` less its whole turns, exactly and keeping its sign: unchanged within a turn of 0, in (-2 pi, 2 pi)
/// beyond. An arc's start angle is taken so before a parameter is added to it or taken from it, so that a start of
/// any magnitude keeps the digits of the arc's own angles.
double withinOneTurn(double angle);

/// `angle` moved by whole turns to lie within a half turn of `reference` (unchanged when it already does); the
/// number of turns is the rounded distance in turns, so any magnitude takes one step.
double wrapAngleNear(double angle, double reference);

/// How far below a full turn a parameter found by inverting a point is still taken as the start (0): the kernel's
/// point tolerance measured along a circle of `radius`, but never less than the rounding that angle arithmetic
/// around `startAngle` leaves (a few ulps), which decides for large radii.
double fullTurnSnap(double radius, double startAngle);

/// False, after reporting kGeInvalidInput through the error function, when any of the values is NaN or infinite.
/// With the default error function the report throws; a caller that gets false changes nothing.
bool requireFiniteAngles(double a, double b = 0.0);

/// The number of equal steps of at most `step` that cover `span` (its magnitude): ceil(|span| / step), at least 1.
/// A count that is not finite or above 2^18 (a span of hundreds of turns sampled finely) reports kGeInvalidInput
/// and gives 1 should the error function return.
int arcStepCount(double span, double step);

/// The length of the ellipse (a cos t, b sin t) between the angles `from` and `to` (in either order), to a few
/// roundings relative to the length: Gauss-Legendre pieces of at most an eighth of a turn, halved where they do not
/// yet agree. Non-finite angles report kGeInvalidInput (0 should the error function return).
double ellipseArcLength(double majorRadius, double minorRadius, double from, double to);

/// `v` as a unit direction (GkGeVector2d::normal with `tol`), its coordinates first brought within 1 when they are
/// larger, so that a direction whose length overflows keeps its direction; too short raises kGeInvalidInput.
GkGeVector2d unitDirection(const GkGeVector2d& v, const GkGeTol& tol);
