/*
 * Defines the three axis constants; constinit makes them ready before any dynamic initialisation
 * in other units runs.
 */
#include <KvGe/ZqGeLine3d.h>

constinit const ZqGeLine3d ZqGeLine3d::kXAxis{};
constinit const ZqGeLine3d ZqGeLine3d::kYAxis{};
constinit const ZqGeLine3d ZqGeLine3d::kZAxis{};

ZqGeLine3d& ZqGeLine3d::set(const ZqGePoint3d&, const ZqGePoint3d&) { return *this; }

ZqGeLine3d& ZqGeLine3d::set(const ZqGePoint3d&, const ZqGeVector3d&) { return *this; }
