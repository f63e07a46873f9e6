/*
 * Converts text between wide characters and UTF-8 and builds wide strings from printf patterns.
 * Decoding and encoding both put U+FFFD in place of what they cannot represent, so bad input gives
 * a visible mark and not an error. Formatting with variable arguments goes through `formatV`,
 * which retries with larger buffers.
 */
#include "platform/GkString.h"

#include <cwchar>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The lead byte's high bits give the sequence length and each later byte carries six bits: U+20AC
// becomes E2 82 AC. Surrogates and values above U+10FFFF are replaced first.
void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

GkString GkString::fromUtf8(std::string_view utf8) {
  std::wstring text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The count of continuation bytes comes from the lead byte's top bits; -1 marks a byte that
    // cannot start a sequence.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0 && i + extra < utf8.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    text += static_cast<wchar_t>(valid ? c : kReplacement);
    // After a malformed sequence only one byte is skipped, so the bytes E2 41 give U+FFFD and then
    // "A".
    i += valid ? extra + 1 : 1;
  }
  return GkString(std::move(text));
}

GkString GkString::format(const wchar_t* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  GkString result = formatV(pattern, arguments);
  va_end(arguments);
  return result;
}

GkString GkString::formatV(const wchar_t* pattern, std::va_list arguments) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    std::va_list copy;
    // Each attempt uses up its argument list, so a retry needs a fresh copy.
    va_copy(copy, arguments);
    const int written = std::vswprintf(buffer.data(), buffer.size(), pattern, copy);
    va_end(copy);
    if (written >= 0 && static_cast<std::size_t>(written) < buffer.size()) return GkString(std::wstring(buffer.data()));
    // vswprintf reports only failure, never the size it needs: grow until it fits, within reason.
    if (buffer.size() >= (std::size_t{1} << 20)) return GkString(std::wstring(pattern));
    // The sizes run 256, 1024, 4096 and so on to 1048576; a failure at that last size returns the
    // pattern unformatted.
    buffer.resize(buffer.size() * 4);
  }
}

std::string GkString::toUtf8() const {
  std::string out;
  out.reserve(text_.size());
  for (wchar_t c : text_) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}
