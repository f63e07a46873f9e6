#pragma once

// Placing an angle on the turn of an angular range [lo, hi], shared by the 3D arcs, ellipses and the sphere. Each
// placement is arithmetic on whole turns (a ceiling), never a loop, so an angle many turns away costs one step; the
// values must be finite (the curves' setters keep non-finite angles out).

/// `angle` moved by whole turns next to [lo, hi]: raised until it is not below `lo`, then lowered until it is not
/// above `hi`; should that leave it below `lo`, it goes a turn up when the end `hi` is strictly nearer from there.
/// So an angle within the range (on any of its turns) stays in it, and one outside lands beside the nearer end.
double GkGeWrapAngle(double lo, double hi, double angle);

/// `angle` raised by whole turns until it is not below `lo`; unchanged when it is not below already.
double raiseAngleTo(double angle, double lo);

/// `angle` lowered by whole turns until it is not above `hi`; unchanged when it is not above already.
double lowerAngleTo(double angle, double hi);
