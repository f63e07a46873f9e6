#pragma once

/// The codes that kernel failures carry, through the error function and in `GkError::code()`.
enum GkGeErrorCode : int {
  kGeNotImplemented = 3,
  kGeBadParameterRange = 4,
  kGeInvalidInput = 5,
  kGeOutOfMemory = 9,
  kGeInvalidIndex = 28,
  kGeInvalidNurbsData = 144,
  kGeSingularMatrix = 147,
  kGeNoIntersection = 148,
  kGeNotInitialized = 255,
};
