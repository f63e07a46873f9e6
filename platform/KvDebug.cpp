/*
 * Joins an entry's origin and its message into one line and passes it to `kvDiagnostic`. The
 * origin waits in a thread-local string between the two calls, so both must come from the same
 * thread.
 */
#include "platform/KvDebug.h"

#include <string_view>

#include "platform/KvDiagnostics.h"

namespace {
thread_local GkString tOpenEntry;

// With no entry open, the message goes out alone, without a leading space. Clearing the origin
// keeps it from prefixing a later message.
void closeEntry(const GkString& message) {
  GkString line(tOpenEntry.text() + (tOpenEntry.isEmpty() ? L"" : L" ") + message.text());
  tOpenEntry = GkString();
  kvDiagnostic(line.toUtf8());
}
}  // namespace

void KvDebug::OutInfoBegin(const wchar_t* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  tOpenEntry = GkString::formatV(pattern, arguments);
  va_end(arguments);
}

void KvDebug::OutInfoEnd(const wchar_t* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  const GkString message = GkString::formatV(pattern, arguments);
  va_end(arguments);
  closeEntry(message);
}

void KvDebug::OutInfoEndNoFormat(const wchar_t* message) { closeEntry(GkString(message)); }

// Both separators are recognised; a path with neither comes back whole, and null gives an empty
// string.
GkString KvDebug::ProcFilePath(const char* sourceFile) {
  std::string_view path(sourceFile ? sourceFile : "");
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return GkString::fromUtf8(path);
}

KvDebug& Kv::BugObj() {
  static KvDebug debugObject;
  return debugObject;
}
