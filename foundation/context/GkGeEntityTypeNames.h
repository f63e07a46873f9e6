#pragma once

#include "platform/GkString.h"

/// The number of entity-type ids; ids run from 0 to this less one.
inline constexpr unsigned kGeEntityTypeCount = 82;

/// The name of an entity-type id ("kEntity2d" for 0, "kSpunSurface" for 81); "???" for any other id, a negative id
/// read as unsigned included.
GkString geEntityTypeName(unsigned id);
