/*
 * Holds the one shared tolerance object, constant-initialised and read through GetGeoTol.
 */
#include "engine/core/CGeoTol.h"

namespace {

constinit const CGeoTol gGeoTol;

}  // namespace

const CGeoTol& GetGeoTol() { return gGeoTol; }
