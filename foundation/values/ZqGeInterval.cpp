/*
 * Default construction gives an interval open at both ends, with its tolerance taken from the
 * global context at that moment.
 */
#include <KvGe/ZqGeContext.h>
#include <KvGe/ZqGeInterval.h>

ZqGeInterval::ZqGeInterval()
    : tolerance_(ZqGeContext::gTol.equalPoint()),
      upperBound_(0.0),
      lowerBound_(0.0),
      isBoundedAbove_(false),
      isBoundedBelow_(false) {}

bool ZqGeInterval::isPeriodicallyOn(double /*period*/, double& /*param*/) const { return false; }
