#include "platform/GkArray.h"

// Its count starts far from zero and is never changed, so no copy ever frees it.
GkArrayBufferHeader gkEmptyArrayBuffer{{1}, GkArray<double>::kDefaultGrowLength, 0, 0};
