/*
 * Compares scales factor by factor within the base library's epsilon, not the global geometry
 * tolerance; all three factors must agree.
 */
#include <KvGe/ZqGeScale3d.h>

#include "platform/KvBase.h"

constinit const ZqGeScale3d ZqGeScale3d::kIdentity{};

bool ZqGeScale3d::operator==(const ZqGeScale3d& s) const {
  return KvT::IsEqual(sx, s.sx, KvBase::kDblEpsilon) && KvT::IsEqual(sy, s.sy, KvBase::kDblEpsilon) &&
         KvT::IsEqual(sz, s.sz, KvBase::kDblEpsilon);
}

bool ZqGeScale3d::operator!=(const ZqGeScale3d& s) const { return !(*this == s); }
