#pragma once

#include "platform/GkString.h"

/// The base library's debug object. An entry is opened by `OutInfoBegin` (where it comes from) and closed by
/// `OutInfoEnd` or `OutInfoEndNoFormat` (what happened); the closed entry goes out as one diagnostic line
/// "File:<file>,Line:<line> <message>". Entries are kept per thread, so threads do not mix their entries.
class KvDebug {
 public:
  void OutInfoBegin(const wchar_t* pattern, ...);
  void OutInfoEnd(const wchar_t* pattern, ...);
  void OutInfoEndNoFormat(const wchar_t* message);

  /// The base name of a source file, as wide text ("a/b/ZqGeLine2d.cpp" gives "ZqGeLine2d.cpp").
  static GkString ProcFilePath(const char* sourceFile);
};

namespace Kv {
/// The process's one debug object.
KvDebug& BugObj();
}  // namespace Kv

/// Writes one entry to the debug object: where it comes from and a fixed message.
#define KV_DEBUG_REPORT(message)                                                   \
  do {                                                                             \
    const GkString kvDebugFile = KvDebug::ProcFilePath(__FILE__);                  \
    Kv::BugObj().OutInfoBegin(L"File:%ls,Line:%d", kvDebugFile.c_str(), __LINE__); \
    Kv::BugObj().OutInfoEndNoFormat(message);                                      \
  } while (false)
