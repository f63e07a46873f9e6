#include <KvGe/GkError.h>
#include <KvGe/ZqGeEntity2dImp.h>

#include "curves/2d/GkGeBoundBlock2d.h"
#include "curves/2d/GkGeCircArc2d.h"
#include "curves/2d/GkGeEllipArc2d.h"
#include "curves/2d/GkGeLine2d.h"
#include "curves/2d/GkGeLineSeg2d.h"
#include "curves/2d/GkGeLinearEnt2d.h"
#include "curves/2d/GkGePolyline2d.h"
#include "curves/2d/GkGeRay2d.h"
#include "curves/2d/GkGeSplineEnt2d.h"
#include "foundation/context/GkGeContext.h"
#include "foundation/entity/GkGeCurve2d.h"
#include "foundation/entity/GkGeEntity2d.h"
#include "nurbs/GkGeNurbCurve2d.h"

namespace {

// The kernel handle class that stands for each id the holder makes and owns. `visitOwnedKind` calls `action` with a
// null pointer of that class, so that one switch serves construction, assignment and release; it answers false for
// the ids the holder neither makes nor owns.
template <class Action>
bool visitOwnedKind(ZqGe::EntityId id, Action&& action) {
  switch (id) {
    case ZqGe::kCircArc2d:
      action(static_cast<GkGeCircArc2d*>(nullptr));
      return true;
    case ZqGe::kEllipArc2d:
      action(static_cast<GkGeEllipArc2d*>(nullptr));
      return true;
    case ZqGe::kLine2d:
      action(static_cast<GkGeLine2d*>(nullptr));
      return true;
    case ZqGe::kLineSeg2d:
      action(static_cast<GkGeLineSeg2d*>(nullptr));
      return true;
    case ZqGe::kRay2d:
      action(static_cast<GkGeRay2d*>(nullptr));
      return true;
    case ZqGe::kPolyline2d:
      action(static_cast<GkGePolyline2d*>(nullptr));
      return true;
    case ZqGe::kNurbCurve2d:
      action(static_cast<GkGeNurbCurve2d*>(nullptr));
      return true;
    case ZqGe::kBoundBlock2d:
      action(static_cast<GkGeBoundBlock2d*>(nullptr));
      return true;
    default:
      return false;
  }
}

}  // namespace

ZqGeEntity2dImp::ZqGeEntity2dImp(ZqGe::EntityId id, GkGeEntity2d* object) : id_(id), object_(object) {
  if (!object_) object_.reset(NewObject(id));
}

ZqGeEntity2dImp::ZqGeEntity2dImp(const ZqGeEntity2dImp& other) : id_(other.id_), object_(NewObject(other.id_)) {
  *this = other;
}

ZqGeEntity2dImp::~ZqGeEntity2dImp() {
  // An object the holder does not own stays with whoever gave it.
  if (!ownsObject()) (void)object_.release();
}

ZqGeEntity2dImp& ZqGeEntity2dImp::operator=(const ZqGeEntity2dImp& other) {
  if (this == &other || id_ != other.id_ || !other.object_) return *this;
  visitOwnedKind(id_, [&]<class Handle>(Handle*) {
    if (!object_) {
      // No object of its own (a kind the holder cannot make): a copy of the other's.
      object_.reset(other.object_->copy());
    } else {
      static_cast<Handle&>(*object_) = static_cast<const Handle&>(*other.object_);
    }
  });
  return *this;
}

bool ZqGeEntity2dImp::operator==(const ZqGeEntity2dImp& other) const {
  if (this == &other) return true;
  if (id_ != other.id_ || !object_ || !other.object_ || !ownsObject()) return false;
  return *object_ == *other.object_;
}

GkGeEntity2d* ZqGeEntity2dImp::NewObject(ZqGe::EntityId id) {
  GkGeEntity2d* object = nullptr;
  visitOwnedKind(id, [&]<class Handle>(Handle*) { object = new Handle; });
  return object;
}

bool ZqGeEntity2dImp::ownsObject() const noexcept {
  return visitOwnedKind(id_, [](auto*) {});
}

bool ZqGeEntity2dImp::HoldsKindOf(ZqGe::EntityId kind) const { return object_ && object_->isKindOf(kind); }

void ZqGeEntity2dImp::KernelRelease::operator()(GkGeEntity2d* object) const noexcept { delete object; }

GkGeEntity2d& ZqGeEntity2dImp::held() const {
  if (!object_) GkGeContext::gErrorFunc(kGeNotInitialized);
  if (!object_) throw GkError(kGeNotInitialized);
  return *object_;
}

// The kernel handles add nothing to their root but members, so each accessor views the held object as the class
// asked for; the kernel's members check the object's kind before they use it.
GkGeBoundBlock2d& ZqGeEntity2dImp::GetGkGeBoundBlock2d() const { return static_cast<GkGeBoundBlock2d&>(held()); }
GkGeCircArc2d& ZqGeEntity2dImp::GetGkGeCircArc2d() const { return static_cast<GkGeCircArc2d&>(held()); }
GkGeCurve2d& ZqGeEntity2dImp::GetGkGeCurve2d() const { return static_cast<GkGeCurve2d&>(held()); }
GkGeEllipArc2d& ZqGeEntity2dImp::GetGkGeEllipArc2d() const { return static_cast<GkGeEllipArc2d&>(held()); }
GkGeLine2d& ZqGeEntity2dImp::GetGkGeLine2d() const { return static_cast<GkGeLine2d&>(held()); }
GkGeLineSeg2d& ZqGeEntity2dImp::GetGkGeLineSeg2d() const { return static_cast<GkGeLineSeg2d&>(held()); }
GkGeLinearEnt2d& ZqGeEntity2dImp::GetGkGeLinearEnt2d() const { return static_cast<GkGeLinearEnt2d&>(held()); }
GkGeNurbCurve2d& ZqGeEntity2dImp::GetGkGeNurbCurve2d() const { return static_cast<GkGeNurbCurve2d&>(held()); }
GkGePolyline2d& ZqGeEntity2dImp::GetGkGePolyline2d() const { return static_cast<GkGePolyline2d&>(held()); }
GkGeRay2d& ZqGeEntity2dImp::GetGkGeRay2d() const { return static_cast<GkGeRay2d&>(held()); }
GkGeSplineEnt2d& ZqGeEntity2dImp::GetGkGeSplineEnt2d() const { return static_cast<GkGeSplineEnt2d&>(held()); }
