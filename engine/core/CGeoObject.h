#pragma once

/// Root of every engine class: it gives them a common virtual destructor, so that containers such as
/// `CGeoObjectArray` can own objects of any engine class.
class CGeoObject {
 public:
  CGeoObject() = default;
  CGeoObject(const CGeoObject&) = default;
  CGeoObject& operator=(const CGeoObject&) = default;
  virtual ~CGeoObject() = default;
};
