#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

/// The kit's wide string: text held as wide characters, handed out in UTF-8 where it leaves the library.
class GkString {
 public:
  GkString() = default;
  GkString(const wchar_t* text) : text_(text ? text : L"") {}  // NOLINT(google-explicit-constructor)
  GkString(std::wstring text) : text_(std::move(text)) {}      // NOLINT(google-explicit-constructor)
  /// Reads `utf8` as UTF-8; malformed bytes become U+FFFD.
  static GkString fromUtf8(std::string_view utf8);

  /// printf conventions on wide text, as the C library has them: %ls takes a wide string, %s a narrow one.
  static GkString format(const wchar_t* pattern, ...);
  static GkString formatV(const wchar_t* pattern, std::va_list arguments);

  const wchar_t* c_str() const noexcept { return text_.c_str(); }
  const std::wstring& text() const noexcept { return text_; }
  bool isEmpty() const noexcept { return text_.empty(); }
  std::string toUtf8() const;

  friend bool operator==(const GkString&, const GkString&) = default;

 private:
  std::wstring text_;
};

/// The kit's narrow string, always UTF-8.
class GkAnsiString {
 public:
  GkAnsiString() = default;
  GkAnsiString(const char* text) : text_(text ? text : "") {}  // NOLINT(google-explicit-constructor)
  explicit GkAnsiString(const GkString& wide) : text_(wide.toUtf8()) {}

  const char* c_str() const noexcept { return text_.c_str(); }
  const std::string& text() const noexcept { return text_; }
  friend bool operator==(const GkAnsiString&, const GkAnsiString&) = default;

 private:
  std::string text_;
};
