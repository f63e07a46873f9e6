#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Receives every diagnostic line of the library, in UTF-8, without a line break at its end.
using KvDiagnosticSink = void (*)(std::string_view line);

/// Replaces the sink and returns the previous one; null restores the default, which writes each line to standard
/// error. Safe to call from any thread.
KvDiagnosticSink kvSetDiagnosticSink(KvDiagnosticSink sink) noexcept;

/// Sends one line to the sink.
void kvDiagnostic(std::string_view line) noexcept;

/// The system's debug output: one line of text.
void kvDebugOutput(std::string_view text) noexcept;

/// Collects the diagnostic lines written while it lives, from every thread. Captures do not nest.
class ScopedDiagnosticCapture {
 public:
  ScopedDiagnosticCapture();
  ~ScopedDiagnosticCapture();
  ScopedDiagnosticCapture(const ScopedDiagnosticCapture&) = delete;
  ScopedDiagnosticCapture& operator=(const ScopedDiagnosticCapture&) = delete;

  std::vector<std::string> lines() const;

 private:
  KvDiagnosticSink previous_;
};
