#pragma once

// The holder inside every exported 2D entity: the entity-type id and the kernel handle object that does the
// geometry. The exported handles (ZqGeCircArc2d and the rest) own one holder each and reach the kernel through it.
//
// Ownership: the holder owns its kernel object when the id is one of the eight concrete 2D kinds that it can make
// itself (circular arc, elliptical arc, line, segment, ray, polyline, NURBS curve, bound block); for any other id it
// only refers to the object it was given and never destroys it.
//
// Kept as callers know it: an assignment between holders of different ids does nothing, and the accessors reinterpret
// the held object as the class asked for, whatever the id; the kernel's own members then check the object's kind.

#include <KvGe/KvGeExport.h>
#include <KvGe/ZqGe.h>

#include <memory>

class GkGeBoundBlock2d;
class GkGeCircArc2d;
class GkGeCurve2d;
class GkGeEllipArc2d;
class GkGeEntity2d;
class GkGeLine2d;
class GkGeLineSeg2d;
class GkGeLinearEnt2d;
class GkGeNurbCurve2d;
class GkGePolyline2d;
class GkGeRay2d;
class GkGeSplineEnt2d;

class KVGE_API ZqGeEntity2dImp {
 public:
  /// Records `id` and holds `object`, taking it over (see above for when the holder owns it); a null `object` is
  /// replaced by a new default kernel object of the kind `id` names, or stays null for an id the holder cannot make.
  explicit ZqGeEntity2dImp(ZqGe::EntityId id, GkGeEntity2d* object = nullptr);
  /// The same id and a kernel object of its own, made as above and then assigned from `other`'s.
  ZqGeEntity2dImp(const ZqGeEntity2dImp& other);
  /// Destroys the kernel object when the holder owns it.
  virtual ~ZqGeEntity2dImp();

  /// Nothing when `other` is this holder or has another id. Otherwise the kernel object takes `other`'s geometry by
  /// its class's assignment: in place when both objects are of the id's own kind, else as a copy of `other`'s
  /// object. Kernel errors reach the caller.
  ZqGeEntity2dImp& operator=(const ZqGeEntity2dImp& other);

  /// True for the holder itself. Otherwise false when the ids differ, when either holds no object or when the id
  /// is not one of the eight; else both objects are of the same kernel type and equal within the kernel's default
  /// tolerance {1e-10, 1e-10}.
  bool operator==(const ZqGeEntity2dImp& other) const;
  bool operator!=(const ZqGeEntity2dImp& other) const { return !(*this == other); }

  /// The entity-type id given at construction.
  ZqGe::EntityId Type() const noexcept { return id_; }

  /// The held kernel object as a reference of the class named, whatever the id; the holder keeps it. A holder
  /// without an object raises kGeNotInitialized (a GkError with code 255) rather than hand out a null reference.
  GkGeBoundBlock2d& GetGkGeBoundBlock2d() const;
  GkGeCircArc2d& GetGkGeCircArc2d() const;
  GkGeCurve2d& GetGkGeCurve2d() const;
  GkGeEllipArc2d& GetGkGeEllipArc2d() const;
  GkGeLine2d& GetGkGeLine2d() const;
  GkGeLineSeg2d& GetGkGeLineSeg2d() const;
  GkGeLinearEnt2d& GetGkGeLinearEnt2d() const;
  GkGeNurbCurve2d& GetGkGeNurbCurve2d() const;
  GkGePolyline2d& GetGkGePolyline2d() const;
  GkGeRay2d& GetGkGeRay2d() const;
  GkGeSplineEnt2d& GetGkGeSplineEnt2d() const;

  /// True when the holder has an object and it is of kind `kind` or of a kind derived from it (a segment is a
  /// kLinearEnt2d, a polyline is not). Tells whether one of the views above is the object's own class.
  bool HoldsKindOf(ZqGe::EntityId kind) const;

 private:
  /// A new default kernel object of the kind `id` names (caller owns it), or null for any other id.
  static GkGeEntity2d* NewObject(ZqGe::EntityId id);
  /// The held object; a missing one raises kGeNotInitialized.
  GkGeEntity2d& held() const;
  bool ownsObject() const noexcept;

  struct KernelRelease {
    void operator()(GkGeEntity2d* object) const noexcept;
  };

  ZqGe::EntityId id_;
  std::unique_ptr<GkGeEntity2d, KernelRelease> object_;
};
