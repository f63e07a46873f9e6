/*
 * Defines a modifiable tolerance of 1e-11, ten times tighter than `GkGeContext::gTol`.
 */
#include <KvGe/ZqGeContext.h>

ZqGeTol ZqGeContext::gTol{1e-11, 1e-11};
